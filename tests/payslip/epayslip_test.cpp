// E-payslip documents: the PDF opens only with the employee's password and
// shows the payslip and the nett wage; the mail carries it to the
// employee's address.

#include "slip_fixture.h"

#include "payslip/epayslip.h"
#include "payslip/forms/payslip_report_output.h"
#include "payslip/pdf_encryption.h"
#include "platform/safe_file.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <cerrno>
#include <cstring>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

using namespace velto;
using namespace velto::test;

namespace {

class RecordingSender : public mail::MailSender {
public:
    void send(const mail::MailProfile& profile, const mail::MailMessage& message) override
    {
        if (failFor.contains(message.to.value(0)))
            throw velto::Error(QStringLiteral("550 mailbox unavailable"));
        profiles.append(profile);
        messages.append(message);
    }
    QList<mail::MailProfile> profiles;
    QList<mail::MailMessage> messages;
    QStringList failFor;
};

class FixedProfiles : public payslip::MailProfileSource {
public:
    std::optional<mail::MailProfile> profile(const QString& name) override
    {
        if (!present || name != QLatin1String("PAYSLIP"))
            return std::nullopt;
        mail::MailProfile p;
        p.host = QStringLiteral("127.0.0.1");
        p.fromAddress = QStringLiteral("payroll@example.test");
        return p;
    }
    bool present = true;
};

// pdftotext of a file, with a user password or none; nullopt when it
// refuses the file.
std::optional<QString> slipPdfText(const QString& path, const QString& password = QString())
{
    QStringList args;
    if (!password.isNull())
        args << QStringLiteral("-upw") << password;
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

class EPayslipTest : public SlipDbTest {
protected:
    common::SecretSeal seal{QByteArray(common::SecretSeal::KeyBytes, '\x42')};
    RecordingSender sender;
    FixedProfiles profiles;
    payslip::ReportPayslipPdfMaker pdf;
    QTemporaryDir dir;

    void addPayslip(const QString& emp, const QString& text)
    {
        run(QStringLiteral("INSERT INTO TPAYSLIP (EMPCODE, PERIOD, CYCLE, USERID, PAYSLIP) VALUES (:E, '202604', 'E', 'U1', :T)"),
            {{QStringLiteral("E"), emp}, {QStringLiteral("T"), text}});
    }
    void setPassword(const QString& emp, const QString& clear)
    {
        run(QStringLiteral("UPDATE EMPLOYEE SET E_PASS = :P WHERE EMP_NO = :E"),
            {{QStringLiteral("P"), seal.seal(clear)}, {QStringLiteral("E"), emp}});
    }
    payslip::EPayslipResult deliver()
    {
        ui::CountingProgress progress;
        const payslip::PayslipContext ctx = context();
        return payslip::DeliverEPayslips(ctx, {payslip::EPayslipFolder(dir.path(), period), QStringLiteral("E")}, seal,
                                         pdf, profiles, sender, progress);
    }
};

TEST_P(EPayslipTest, PdfOpensOnlyWithThePasswordAndIsMailed)
{
    addEmployee("E1", "Alice Tan");
    addPayRecord("E1", "E", slipM("3000.00"), slipM("600.00"));
    setPassword("E1", QStringLiteral("567D05Mar1990"));
    addPayslip("E1", QStringLiteral("PAYSLIP FOR APRIL 2026\nBASIC PAY 3,000.00\nEMPLOYEE CPF 600.00"));

    const payslip::EPayslipResult r = deliver();
    EXPECT_EQ(r.documents, 1);
    EXPECT_EQ(r.mailed, 1);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(QLatin1Char(';')).toStdString();
    ASSERT_EQ(r.files.size(), 1);
    EXPECT_EQ(r.files.first(), dir.filePath(QStringLiteral("EPAYSLIP/202604/E1_202604E.pdf")));

    EXPECT_FALSE(slipPdfText(r.files.first()).has_value());
    EXPECT_FALSE(slipPdfText(r.files.first(), QStringLiteral("S1234567D")).has_value());
    const std::optional<QString> text = slipPdfText(r.files.first(), QStringLiteral("567D05Mar1990"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("BASIC PAY 3,000.00")));
    EXPECT_TRUE(text->contains(QStringLiteral("Nett wage")));
    EXPECT_TRUE(text->contains(QStringLiteral("2,400.00")));

    ASSERT_EQ(sender.messages.size(), 1);
    const mail::MailMessage& m = sender.messages.first();
    EXPECT_EQ(m.to, QStringList{QStringLiteral("e1@example.test")});
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.first().fileName, QStringLiteral("E1_202604E.pdf"));
    EXPECT_EQ(m.attachments.first().mimeType, QStringLiteral("application/pdf"));
    QFile saved(r.files.first());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.attachments.first().data, saved.readAll());
    EXPECT_FALSE(m.body.contains(QStringLiteral("567D05Mar1990")));

    // The mailing record keeps the sealed copy only.
    const QString copy = db::Query::scalar(db(), QStringLiteral("SELECT E_PASS FROM EMAIL_PASS WHERE EMP_NO = 'E1'")).asString();
    EXPECT_TRUE(common::SecretSeal::isSealed(copy));
    EXPECT_EQ(seal.open(copy), QStringLiteral("567D05Mar1990"));
}

TEST_P(EPayslipTest, EmployeesWithoutPasswordOrWithAFailedMailAreListedAndTheRunGoesOn)
{
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    addEmployee("E3", "Carol");
    for (const char* e : {"E1", "E2", "E3"}) {
        addPayRecord(e, "E", slipM("1000.00"), Money());
        addPayslip(e, QStringLiteral("PAYSLIP ") + e);
    }
    setPassword("E1", QStringLiteral("pw-one"));
    setPassword("E3", QStringLiteral("pw-three"));
    sender.failFor << QStringLiteral("e1@example.test");
    const payslip::EPayslipResult r = deliver();
    EXPECT_EQ(r.skipped, QStringList{QStringLiteral("E2")});
    EXPECT_EQ(r.failed, QStringList{QStringLiteral("E1: 550 mailbox unavailable")});
    EXPECT_EQ(r.documents, 2);
    EXPECT_EQ(r.mailed, 1);
    ASSERT_EQ(sender.messages.size(), 1);
    EXPECT_EQ(sender.messages.first().to, QStringList{QStringLiteral("e3@example.test")});

    // Without the "PAYSLIP" profile the documents are only saved.
    sender.failFor.clear();
    sender.messages.clear();
    profiles.present = false;
    const payslip::EPayslipResult saved = deliver();
    EXPECT_EQ(saved.documents, 2);
    EXPECT_EQ(saved.mailed, 0);
    EXPECT_TRUE(sender.messages.isEmpty());
}

// A disk that fills leaves no half document: the employee is listed with
// the system's reason, and nothing of his is mailed.
TEST_P(EPayslipTest, AFullDiskLeavesNoDocumentAndListsTheEmployee)
{
    addEmployee("E1", "Alice Tan");
    addPayRecord("E1", "E", slipM("3000.00"), slipM("600.00"));
    setPassword("E1", QStringLiteral("pw-one"));
    addPayslip("E1", QStringLiteral("PAYSLIP FOR APRIL 2026"));
    const QString folder = payslip::EPayslipFolder(dir.path(), period);
    QDir().mkpath(folder);
    DiskRoom room{100};
    ui::CountingProgress progress;
    const payslip::EPayslipResult r =
        payslip::DeliverEPayslips(context(), {folder, QStringLiteral("E"), &room}, seal, pdf, profiles, sender, progress);
    const QString path = QDir(folder).filePath(QStringLiteral("E1_202604E.pdf"));
    EXPECT_EQ(r.failed, QStringList{QStringLiteral("E1: ") + QString::fromLocal8Bit(std::strerror(ENOSPC))
                                    + QStringLiteral(" Filename ") + path});
    EXPECT_EQ(r.documents, 0);
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_TRUE(sender.messages.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(EPayslipEncryption, RefusesAnEmptyPasswordAndABrokenPdf)
{
    EXPECT_THROW(payslip::EncryptPayslipPdf(QByteArray("%PDF-1.4"), QString()), velto::Error);
    EXPECT_THROW(payslip::EncryptPayslipPdf(QByteArray("not a pdf"), QStringLiteral("x")), velto::Error);
}

// A document as the report layer writes it: a title that needs escapes
// in a literal string, text on several pages.
QByteArray plainTestPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Payslip (Tan) \\ April: \u674e"));
        writer.setCreator(QStringLiteral("VELTO Payroll"));
        QPainter p(&writer);
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                writer.newPage();
            p.drawText(200, 200, QStringLiteral("PAGE %1 BASIC PAY 3,000.00").arg(page + 1));
            p.drawLine(200, 300, 1200, 300);
        }
    }
    return buffer.data();
}

QByteArray qpdfRewrite(const QByteArray& pdf, bool objectStreams)
{
    QPDF doc;
    doc.processMemoryFile("in.pdf", pdf.constData(), size_t(pdf.size()));
    QPDFWriter w(doc);
    w.setOutputMemory();
    if (objectStreams)
        w.setObjectStreamMode(qpdf_o_generate);
    w.write();
    const auto out = w.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

// Every object of the clear document reads back alike from the encrypted
// one, apart from the stream lengths and the catalog's extension entry.
void expectSameObjects(QPDF& clear, QPDF& encrypted)
{
    for (QPDFObjectHandle o : clear.getAllObjects()) {
        QPDFObjectHandle e = encrypted.getObjectByObjGen(o.getObjGen());
        SCOPED_TRACE(o.getObjGen().unparse(' '));
        if (o.isStream()) {
            ASSERT_TRUE(e.isStream());
            EXPECT_EQ(e.getRawStreamData()->getSize(), o.getRawStreamData()->getSize());
            EXPECT_EQ(e.getStreamData(qpdf_dl_generalized)->getSize(), o.getStreamData(qpdf_dl_generalized)->getSize());
            const auto a = o.getRawStreamData(), b = e.getRawStreamData();
            EXPECT_EQ(0, std::memcmp(a->getBuffer(), b->getBuffer(), std::min(a->getSize(), b->getSize())));
            QPDFObjectHandle od = o.getDict().shallowCopy(), ed = e.getDict().shallowCopy();
            od.removeKey("/Length");
            ed.removeKey("/Length");
            EXPECT_EQ(ed.unparseResolved(), od.unparseResolved());
        } else if (o.getObjGen() == clear.getRoot().getObjGen()) {
            QPDFObjectHandle ed = e.shallowCopy();
            EXPECT_EQ(ed.getKey("/Extensions").getKey("/ADBE").getKey("/ExtensionLevel").getIntValue(), 8);
            ed.removeKey("/Extensions");
            EXPECT_EQ(ed.unparseResolved(), o.unparseResolved());
        } else if (!o.isInteger()) { // the clear stream lengths stay unread
            EXPECT_EQ(e.unparseResolved(), o.unparseResolved());
        }
    }
}

// Opens the encrypted document with the password: AES-256 of revision 6
// with the e-payslip's permissions.
void openAes256(QPDF& opened, const QByteArray& encrypted, const char* password)
{
    opened.processMemoryFile("encrypted.pdf", encrypted.constData(), size_t(encrypted.size()), password);
    int r = 0, perms = 0;
    ASSERT_TRUE(opened.isEncrypted(r, perms));
    EXPECT_EQ(r, 6);
    EXPECT_EQ(perms, payslip::EPayslipPdfPermissions);
}

TEST(EPayslipEncryption, OurDocumentIsEncipheredWhereItStandsAndReadsBackWhole)
{
    payslip::ReportPayslipPdfMaker maker;
    const QByteArray report = maker.makePdf({QStringLiteral("E1"), QStringLiteral("Alice (Tan)"), QStringLiteral("202604"),
                                             QStringLiteral("E"), QStringLiteral("BASIC PAY 3,000.00\nCPF (EE) 600.00"),
                                             Money::fromUnits(2400)});
    for (const QByteArray& pdf : {plainTestPdf(), report}) {
        const QByteArray encrypted = payslip::EncryptPayslipPdf(pdf, QStringLiteral("567D(05)Mar\\1990"));
        // Enciphered in place: the clear texts are gone, the size moves by
        // little more than the vectors and padding.
        EXPECT_FALSE(encrypted.contains("BASIC PAY"));
        EXPECT_FALSE(encrypted.contains("VELTO"));
        EXPECT_TRUE(encrypted.startsWith("%PDF-1.7"));
        EXPECT_LT(encrypted.size(), pdf.size() + 4096);

        QPDF clear;
        clear.processMemoryFile("clear.pdf", pdf.constData(), size_t(pdf.size()));
        QPDF opened;
        openAes256(opened, encrypted, "567D(05)Mar\\1990");
        EXPECT_TRUE(opened.userPasswordMatched());
        EXPECT_FALSE(opened.ownerPasswordMatched());
        expectSameObjects(clear, opened);
        EXPECT_EQ(opened.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(),
                  clear.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value());
        EXPECT_FALSE(opened.anyWarnings());

        QPDF wrong;
        EXPECT_THROW(wrong.processMemoryFile("encrypted.pdf", encrypted.constData(), size_t(encrypted.size()), "567D05Mar1990"),
                     QPDFExc);
    }
    // A document of another shape (object streams) goes through the full
    // rewrite and gets the same protection.
    const QByteArray other = qpdfRewrite(plainTestPdf(), true);
    const QByteArray encrypted = payslip::EncryptPayslipPdf(other, QStringLiteral("pw"));
    QPDF opened;
    openAes256(opened, encrypted, "pw");
    QPDF clear;
    clear.processMemoryFile("clear.pdf", other.constData(), size_t(other.size()));
    EXPECT_EQ(opened.getAllPages().size(), clear.getAllPages().size());
}

VELTO_DB_TEST_SUITE(EPayslipTest);

} // namespace
