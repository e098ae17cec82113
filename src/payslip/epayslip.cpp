#include "payslip/epayslip.h"

#include "payslip/pdf_encryption.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
// The library asks its users to say which of its pointer interfaces they use.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <sodium.h>

#include <exception>

namespace velto::payslip {

QByteArray EncryptPayslipPdf(const QByteArray& pdf, const QString& userPassword)
{
    if (userPassword.isEmpty())
        throw velto::Error(QStringLiteral("An e-payslip needs a password."));
    if (sodium_init() < 0)
        throw velto::Error(QStringLiteral("The encryption library cannot be started."));
    unsigned char ownerBytes[24];
    randombytes_buf(ownerBytes, sizeof ownerBytes);
    const QByteArray owner = QByteArray(reinterpret_cast<const char*>(ownerBytes), sizeof ownerBytes).toBase64();
    const QByteArray user = userPassword.toUtf8();
    // Our own documents are enciphered where they stand; any other shape
    // goes through the library's full rewrite.
    if (std::optional<QByteArray> plain = EncryptPlainPdf(pdf, user, owner))
        return *std::move(plain);
    try {
        QPDF doc;
        doc.processMemoryFile("payslip.pdf", pdf.constData(), size_t(pdf.size()));
        QPDFWriter w(doc);
        w.setOutputMemory();
        // The same permissions as the plain writer's (printing and
        // accessibility only).
        w.setR6EncryptionParameters(user.constData(), owner.constData(), true, false, false, false, false, false,
                                    qpdf_r3p_full, true);
        w.write();
        const std::shared_ptr<Buffer> out = w.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception& e) {
        throw velto::Error(QStringLiteral("The e-payslip document cannot be encrypted: ") + QString::fromUtf8(e.what()));
    }
}

QString EPayslipCycleOf(const PayslipRunOptions& options)
{
    switch (options.runKind) {
    case PayslipRunKind::MidMonth: return QStringLiteral("M");
    case PayslipRunKind::SpecialPeriod: return QStringLiteral("S");
    case PayslipRunKind::BonusPeriod: return QStringLiteral("B");
    case PayslipRunKind::FirstClaim: return QStringLiteral("C");
    case PayslipRunKind::SecondClaim: return QStringLiteral("D");
    default: return QStringLiteral("E");
    }
}

QString EPayslipFolder(const QString& root, const QString& period)
{
    return QDir(root).filePath(QStringLiteral("EPAYSLIP/") + period);
}

EPayslipResult DeliverEPayslips(const PayslipContext& ctx, const EPayslipRunParams& params,
                                const common::SecretSeal& seal, PayslipPdfMaker& pdf, MailProfileSource& profiles,
                                mail::MailSender& sender, ui::Progress& progress)
{
    db::Database& db = ctx.database();
    EPayslipResult result;
    if (!QDir().mkpath(params.folder))
        throw velto::Error(QStringLiteral("The folder %1 cannot be made.").arg(params.folder));
    const std::optional<mail::MailProfile> profile = profiles.profile(QStringLiteral("PAYSLIP"));

    common::SqlFilter f;
    f.append(ctx.filters.employeeFilter);
    f.append(ctx.filters.queryProfileFilter);
    db::Query q(db, QStringLiteral("SELECT TPAYSLIP.EMPCODE, TPAYSLIP.PAYSLIP, EMPLOYEE.EMP_NAME, EMPLOYEE.E_PASS, "
                                   "EMPLOYEE.EMAIL_AC_NO FROM TPAYSLIP JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = TPAYSLIP.EMPCODE "
                                   "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :EP_USER "
                                   "WHERE TPAYSLIP.PERIOD = :EP_P AND TPAYSLIP.CYCLE = :EP_C")
                        + f.sql + QStringLiteral(" ORDER BY TPAYSLIP.EMPCODE"));
    q.bind(QStringLiteral("EP_USER"), ctx.user.userId)
        .bind(QStringLiteral("EP_P"), ctx.period.editPeriod)
        .bind(QStringLiteral("EP_C"), params.cycle);
    f.bindTo(q);
    struct Row { QString empNo, name, text, sealed, email; };
    QList<Row> rows;
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("EMP_NAME")), q.text(QStringLiteral("PAYSLIP")),
                     q.text(QStringLiteral("E_PASS")), q.text(QStringLiteral("EMAIL_AC_NO")).trimmed()});
    q.close();
    db::Query nett(db, QStringLiteral("SELECT SUM(NETT_WAGE) FROM P_HTRX WHERE PERIOD = :P AND EMPCODE = :E AND CYCLE = :C"));
    // The mailing record keeps the password's sealed copy, never the clear.
    const bool keepMailRecord = db.tableExists(QStringLiteral("EMAIL_PASS"));
    const auto recordMail = [&](const QString& empNo, const QString& name, const QString& sealed) {
        if (!keepMailRecord)
            return;
        db::Query::run(db, QStringLiteral("DELETE FROM EMAIL_PASS WHERE EMP_NO = :E AND PERIOD = :P"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), ctx.period.editPeriod}});
        db::Query::run(db, QStringLiteral("INSERT INTO EMAIL_PASS (EMP_NO, PERIOD, E_PASS, STATUS, SENDDATE, EMP_NAME) "
                                          "VALUES (:E, :P, :S, 'SENT', :D, :N)"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), ctx.period.editPeriod},
                        {QStringLiteral("S"), common::SecretSeal::isSealed(sealed) ? sealed : seal.seal(sealed)},
                        {QStringLiteral("D"), QDate::currentDate()}, {QStringLiteral("N"), name.left(40)}});
    };

    progress.start(int(rows.size()), QStringLiteral("E-Payslip"));
    for (const Row& r : rows) {
        progress.setText(QStringLiteral("E-Payslip : ") + r.empNo);
        // One employee's document or mail failing is his alone: the run
        // lists it and goes on with the next employee.
        try {
            const QString password = seal.open(r.sealed);
            if (password.isEmpty()) {
                result.skipped.append(r.empNo);
            } else {
                EPayslipDocument doc{r.empNo, r.name, ctx.period.editPeriod, params.cycle, r.text, Money()};
                nett.bind(QStringLiteral("P"), ctx.period.editPeriod)
                    .bind(QStringLiteral("E"), r.empNo)
                    .bind(QStringLiteral("C"), params.cycle);
                nett.open();
                doc.nettWage = nett.value(0).asMoney();
                nett.close();
                const QByteArray encrypted = EncryptPayslipPdf(pdf.makePdf(doc), password);
                const QString path = QDir(params.folder).filePath(EPayslipFileName(r.empNo, doc.period, doc.cycle));
                WriteFileSafely(path, encrypted, params.diskRoom);
                ++result.documents;
                result.files.append(path);
                if (profile && !r.email.isEmpty()) {
                    mail::MailMessage m;
                    m.to = QStringList{r.email};
                    m.subject = QStringLiteral("Payslip ") + doc.period;
                    m.body = QStringLiteral("Dear %1,\n\nYour payslip for %2 is attached. It opens with your e-payslip "
                                            "password.\n")
                                 .arg(r.name, doc.period);
                    m.attachments.append({QFileInfo(path).fileName(), encrypted, QStringLiteral("application/pdf")});
                    sender.send(*profile, m);
                    ++result.mailed;
                    recordMail(r.empNo, r.name, r.sealed);
                }
            }
        } catch (const velto::Error& e) {
            result.failed.append(r.empNo + QStringLiteral(": ") + e.message());
        }
        if (!progress.step())
            break;
    }
    progress.end();
    return result;
}

QString EPayslipFileName(const QString& empNo, const QString& period, const QString& cycle)
{
    QString safe;
    for (QChar c : empNo)
        safe.append(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_'));
    return safe + QLatin1Char('_') + period + cycle + QStringLiteral(".pdf");
}

} // namespace velto::payslip
