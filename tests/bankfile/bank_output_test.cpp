// What reaches the bank's file, or stops it: a disk that fills leaves no
// file and counts no cycle, and values a text layout cannot carry stop the
// run naming the employee and the field.
#include "bank_fixture.h"

#include "bankfile/bank_catalogue.h"
#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_run.h"
#include "bankfile/field_codes.h"
#include "bankfile/tables_notice.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

const QByteArray CRLF("\r\n");

class BankOutputTest : public BankDbTest {
protected:
    void SetUp() override
    {
        registerBankNoticeTables();
        BankDbTest::SetUp();
        createTables({"CYCLE", "AUDITDET", "AUDITDTL", "EMAILPROFILE", "CUSTOM"});
        db::Query::run(db(), QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE, FLAG) VALUES ('202612', 'M', 'Y')"));
        addCompany();
        addBic(QStringLiteral("7171"), QStringLiteral("DBSSSGSGXXX"));
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("100.00"));
        addEmployee(QStringLiteral("E002"), QStringLiteral("LIM MEI LING"));
        addAccount(QStringLiteral("E002"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("123456789"), true);
        addPay(QStringLiteral("E002"), QStringLiteral("234.56"));
    }

    void addFixedTemplate(const QString& c)
    {
        addTemplate(c);
        addField(c, "H10", "FIX", 1, 3, "HDR");
        addField(c, "D10", "AC#", 1, 10);
        addField(c, "D11", "NAM", 11, 22);
        addField(c, "D12", "PAY", 23, 32);
        addField(c, "F10", "FIX", 1, 3, "END");
    }

    BankRunResult run(const BankExportParams& p)
    {
        ui::CountingProgress progress;
        return BankExportRun(db(), p, prompt_, progress).run();
    }

    // The export as the form runs it when the cycle lock is in force; the error text, if any.
    QString guardedRun(const BankExportParams& p)
    {
        BankCycleLock lock(db(), QStringLiteral("202612"));
        try {
            lock.processWithCycleLock(QStringLiteral("M"), [&] { return run(p); }, prompt_, [] {});
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    qint64 cycleCount()
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT RUN_CYCLE FROM CYCLE WHERE PERIOD = '202612' AND CYCLE = 'M'"))
            .asInt();
    }

    QStringList files(const QString& dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString valueError(const BankExportParams& p)
    {
        try {
            run(p);
        } catch (const BankValueError& e) {
            return e.message();
        } catch (const Error& e) {
            return QStringLiteral("other error: ") + e.message();
        }
        return QStringLiteral("no stop");
    }

    void setName(const QString& empNo, const QString& name)
    {
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET EMP_NAME = :N WHERE EMP_NO = :E"), {{"N", name}, {"E", empNo}});
    }

    ui::ScriptedPrompt prompt_;
};

const QByteArray kFixedFile = "HDR" + CRLF + "0012000123TAN AH KOW  0000010000" + CRLF + "123456789 LIM MEI LING0000023456"
    + CRLF + "END" + CRLF;

TEST_P(BankOutputTest, AFullDiskLeavesNoFileAndCountsNoCycle)
{
    addFixedTemplate(QStringLiteral("TST"));
    BankExportParams p = params(QStringLiteral("TST"));
    const QString expected = QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(" Filename ") + p.fileName;
    for (const qint64 room : {qint64(0), qint64(40), qint64(kFixedFile.size() - 1)}) {
        DiskRoom left{room};
        p.diskRoom = &left;
        EXPECT_EQ(guardedRun(p), expected) << "room " << room;
        EXPECT_TRUE(files(dir_.path()).isEmpty()) << "room " << room;
        EXPECT_EQ(cycleCount(), 0) << "room " << room;
        EXPECT_FALSE(prompt_.wasShown(QStringLiteral("1st Bank File is generated!")));
    }
    DiskRoom enough{kFixedFile.size()};
    p.diskRoom = &enough;
    EXPECT_EQ(guardedRun(p), QString());
    EXPECT_EQ(readFile(p.fileName), kFixedFile);
    EXPECT_EQ(cycleCount(), 1);
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("1st Bank File is generated!")));
}

// The disk fills while the details are written (the lines go out in blocks
// of 64 KB): the system's reason is the message, no account is blamed.
TEST_P(BankOutputTest, ADiskThatFillsAmidTheDetailsBlamesNoAccount)
{
    const QString c = QStringLiteral("WIDE");
    addTemplate(c);
    addField(c, "D10", "AC#", 1, 10);
    addField(c, "D11", "FIX", 11, 40000, "X");
    BankExportParams p = params(c);
    DiskRoom left{1000};
    p.diskRoom = &left;
    EXPECT_EQ(guardedRun(p), QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(" Filename ") + p.fileName);
    EXPECT_TRUE(files(dir_.path()).isEmpty());
    EXPECT_EQ(cycleCount(), 0);
}

TEST_P(BankOutputTest, TheThreeStdFilesGoTogetherOrNotAtAll)
{
    const QString c = QStringLiteral("STD");
    addTemplate(c);
    addField(c, "H10", "FIX", 1, 3, "HDR");
    addField(c, "D10", "AC#", 1, 10);
    addField(c, "F10", "FIX", 1, 3, "END");
    BankExportParams p = params(c);
    // Room for the header file and part of the detail file.
    DiskRoom left{5 + 6};
    p.diskRoom = &left;
    EXPECT_THROW(run(p), FileWriteError);
    EXPECT_TRUE(files(dir_.path()).isEmpty()) << files(dir_.path()).join(QLatin1Char(' ')).toStdString();
}

// A real disk that fills: a small private tmpfs, where the system allows a mount.
TEST_P(BankOutputTest, ARealFullDiskLeavesNoFile)
{
    addFixedTemplate(QStringLiteral("TST"));
    const QString disk = dir_.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    const QByteArray mountPoint = QFile::encodeName(disk);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "a private tmpfs cannot be mounted here: " << std::strerror(errno);
    }
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount(at.constData()); }
    } unmount{mountPoint};
    {
        // Fill the disk to its last byte.
        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'x');
        while (filler.write(block) > 0) {}
    }
    BankExportParams p = params(QStringLiteral("TST"));
    p.fileName = QDir(disk).filePath(QStringLiteral("DBS.TXT"));
    EXPECT_EQ(guardedRun(p), QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(" Filename ") + p.fileName);
    EXPECT_EQ(files(disk), QStringList{QStringLiteral("filler")});
    EXPECT_EQ(cycleCount(), 0);
    EXPECT_FALSE(prompt_.wasShown(QStringLiteral("1st Bank File is generated!")));
}

TEST_P(BankOutputTest, ValuesATextLayoutCannotCarryStopTheFile)
{
    addFixedTemplate(QStringLiteral("TST"));
    const QString nam = QStringLiteral("Employee# E002 field D11 (NAM): ");
    const struct {
        QString name;
        QString fault;
    } cases[] = {
        {QStringLiteral("LIM\nMEI"), QStringLiteral("the value holds a line feed")},
        {QStringLiteral("LIM\rMEI"), QStringLiteral("the value holds a carriage return")},
        {QStringLiteral("LIM\tMEI"), QStringLiteral("the value holds a tab")},
        {QStringLiteral("LIM\x01MEI"), QStringLiteral("the value holds the control character U+0001")},
        {QStringLiteral("LIM MEI \u6797"), QStringLiteral("the value holds \"\u6797\" (U+6797), which the file's code page cannot carry")},
    };
    for (const auto& c : cases) {
        setName(QStringLiteral("E002"), c.name);
        EXPECT_EQ(valueError(params(QStringLiteral("TST"))), nam + c.fault);
        EXPECT_TRUE(files(dir_.path()).isEmpty());
    }
    // Windows-1252 carries these: the file is written with their bytes.
    setName(QStringLiteral("E002"), QStringLiteral("L\u00C9ON \u20AC"));
    ASSERT_TRUE(run(params(QStringLiteral("TST"))).written);
    EXPECT_EQ(readFile(dir_.filePath(QStringLiteral("bank.txt"))),
              "HDR" + CRLF + "0012000123TAN AH KOW  0000010000" + CRLF + "123456789 L\xC9ON \x80      0000023456" + CRLF
                  + "END" + CRLF);
}

TEST_P(BankOutputTest, TheDelimiterOfBblAndHkshbFlIsNotAValue)
{
    const QString bbl = QStringLiteral("BBL");
    addTemplate(bbl);
    addField(bbl, "D10", "EPC", 1, 6, "", "", ",");
    addField(bbl, "D11", "NAM", 7, 26, "", "", ",");
    addField(bbl, "D12", "PAY", 27, 38, "X");
    setName(QStringLiteral("E001"), QStringLiteral("TAN, AH KOW"));
    EXPECT_EQ(valueError(params(bbl)), QStringLiteral("Employee# E001 field D11 (NAM): the value holds its delimiter \",\""));
    EXPECT_TRUE(files(dir_.path()).isEmpty());

    const QString fl = QStringLiteral("HKSHB-FL");
    addTemplate(fl);
    addField(fl, "D10", "EPC", 1, 6);
    addField(fl, "D11", "AC#", 7, 26);
    db::Query::run(db(), QStringLiteral("UPDATE EMP_BNK SET BANK_AC_NO = '12,345' WHERE EMP_CODE = 'E002'"));
    EXPECT_EQ(valueError(params(fl)), QStringLiteral("Employee# E002 field D11 (AC#): the value holds its delimiter \",\""));
    EXPECT_TRUE(files(dir_.path()).isEmpty());
}

TEST_P(BankOutputTest, TheBuiltInStd7Writes)
{
    const BankCatalogueTemplate* t = FindBankCatalogueTemplate(QStringLiteral("STD7"));
    ASSERT_NE(t, nullptr);
    addTemplate(QStringLiteral("STD7"));
    for (const BankCatalogueField& f : BankCatalogueFields(*t))
        addField(QStringLiteral("STD7"), QString::fromUtf8(f.fieldType), QString::fromUtf8(f.formulaCode), f.colFrom,
                 f.colTo, QString::fromUtf8(f.value), QString::fromUtf8(f.format), QString::fromUtf8(f.delimiter),
                 QString::fromUtf8(f.trimFunction), QString::fromUtf8(f.desc));
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET NETT_WAGE = 2345.67, BANKAMT = 2345.67 WHERE EMPCODE = 'E002'"));
    const BankRunResult r = run(params(QStringLiteral("STD7")));
    ASSERT_TRUE(r.written);
    // Each row's text and delimiter in FIELDTYPE order; the constants
    // ("BA,", ",SG", ",,0,,...") are cut to their widths ("O," to "O").
    auto detail = [](const QByteArray& account, const QByteArray& amount) {
        return "P,PAY,BA,,,,SG,SIN,0720123456,28/12/2026,,,,,,7171,081,," + account + ",,,0,,,,,,,0,0,,,0,0,0,4,SGD," + amount
            + ",C,,,,,,,,,O," + CRLF;
    };
    EXPECT_EQ(readFile(dir_.filePath(QStringLiteral("bank.txt"))),
              "H,P" + CRLF + detail("0012000123", "100.00") + detail("123456789", "2345.67") + "T,000000002,2445.67" + CRLF);
}

// The logon chooses the company's own code, which keeps no row of its own
// among the company codes: the company's name heads the file, unasked.
TEST_P(BankOutputTest, TheCompanyOfTheLogonHeadsTheFileWithoutARowOfItsOwn)
{
    createTables({"PAYPARA2"});
    const QString c = QStringLiteral("TSTC");
    addTemplate(c);
    addField(c, "H10", "COM", 1, 20);
    addField(c, "D10", "AC#", 1, 10);
    BankExportParams p = params(c);
    p.companyCode = QStringLiteral("VELTO");
    ASSERT_TRUE(run(p).written);
    EXPECT_EQ(prompt_.texts(), QStringList());
    EXPECT_EQ(readFile(p.fileName), "VELTO DEMO PTE LTD  " + CRLF + "0012000123" + CRLF + "123456789 " + CRLF);
}

// Entries and names that would take the file out of the reports folder are
// refused before anything is written: a default with "..", a reference
// that the name takes in.
TEST_P(BankOutputTest, NamesThatClimbOutOfTheReportsFolderAreRefused)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString reports = root.filePath(QStringLiteral("REPORTS"));
    addFixedTemplate(QStringLiteral("TST"));
    addFixedTemplate(QStringLiteral("HSBC_TIS"));
    auto attempt = [&](BankExportParams p) {
        p.reportsFolder = reports;
        p.reportsCompany = QStringLiteral("VELTO DEMO PTE LTD");
        try {
            run(p);
        } catch (const InputError& e) {
            return e.message();
        }
        return QStringLiteral("written");
    };
    BankExportParams p = params(QStringLiteral("TST"));
    p.fileName = QStringLiteral("A:\\..\\..\\..\\escape.txt");
    EXPECT_EQ(attempt(p), QStringLiteral("Invalid report file name: A:\\..\\..\\..\\escape.txt"));
    p = params(QStringLiteral("HSBC_TIS"));
    p.fileName = reports + QStringLiteral("/VELTO DEMO PTE LTD/202612/AAAA_BBBB_PAYROLL_YYYYMMDD.CSV");
    p.particulars = QStringLiteral("../../../../escape");
    EXPECT_TRUE(attempt(p).startsWith(QStringLiteral("Invalid report file name: "))) << attempt(p).toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("escape_VELTO_PAYROLL_20261228.CSV"))));
    // A name of its own goes to the period folder.
    p = params(QStringLiteral("TST"));
    p.fileName = QStringLiteral("A:\\DBS.TXT");
    EXPECT_EQ(attempt(p), QStringLiteral("written"));
    EXPECT_EQ(readFile(reports + QStringLiteral("/VELTO DEMO PTE LTD/202612/DBS.TXT")), kFixedFile);
}

VELTO_DB_TEST_SUITE(BankOutputTest);

// A bank file name of a default, a setting or the form: on a drive of the
// original platform or relative, it goes into the company's period folder;
// a path of this system lands where it points; one that climbs with ".."
// (or names a company folder that is none) is refused.
TEST(BankOutputName, NamesStayInsideTheirFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Named by the settings, not made yet.
    const QString reports = root.filePath(QStringLiteral("REPORTS"));
    const QString period = reports + QStringLiteral("/VELTO DEMO/202612/");
    const struct {
        QString name, expected;
    } cases[] = {
        {QStringLiteral("A:\\DBS.TXT"), period + QStringLiteral("DBS.TXT")},
        {QStringLiteral("a:\\Ibg.txt"), period + QStringLiteral("Ibg.txt")},
        {QStringLiteral("C:\\BANK\\SGDOWD.dat"), period + QStringLiteral("BANK/SGDOWD.dat")},
        {root.filePath(QStringLiteral("Typed/Bank.TXT")), root.filePath(QStringLiteral("Typed/Bank.TXT"))},
        {QStringLiteral("relative/Dec.txt"), period + QStringLiteral("relative/Dec.txt")},
        {QStringLiteral("D:\\H\\hash\\IN\\OCBCPN.TXT"), period + QStringLiteral("H/hash/IN/OCBCPN.TXT")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportFolderName(c.name, reports, QStringLiteral("VELTO DEMO"), QStringLiteral("202612")), c.expected)
            << c.name.toStdString();
    EXPECT_TRUE(QDir(period + QStringLiteral("BANK")).exists());
    EXPECT_TRUE(QDir(period + QStringLiteral("relative")).exists());
    // No reports folder in the settings: the name is left for the user to change.
    EXPECT_EQ(ReportFolderName(QStringLiteral("A:\\DBS.TXT"), QString(), QStringLiteral("VELTO DEMO"), QStringLiteral("202612")),
              QStringLiteral("A:\\DBS.TXT"));

    const struct {
        QString name, company;
    } refused[] = {
        {QStringLiteral("A:\\..\\..\\..\\escape.txt"), QStringLiteral("VELTO DEMO")},
        {QStringLiteral("../../escape.txt"), QStringLiteral("VELTO DEMO")},
        {QStringLiteral("BANK/../../../escape.txt"), QStringLiteral("VELTO DEMO")},
        {root.filePath(QStringLiteral("REPORTS/../../escape.txt")), QStringLiteral("VELTO DEMO")},
        {QStringLiteral("C:\\OUT\\..\\..\\escape.txt"), QStringLiteral("VELTO DEMO")},
        {QStringLiteral("A:\\"), QStringLiteral("VELTO DEMO")},
        {QStringLiteral("A:\\DBS.TXT"), QStringLiteral("..")},
        {QStringLiteral("A:\\DBS.TXT"), QString()},
    };
    for (const auto& r : refused) {
        EXPECT_THROW(ReportFolderName(r.name, reports, r.company, QStringLiteral("202612")), InputError)
            << r.name.toStdString() << " " << r.company.toStdString();
        if (r.name.contains(QStringLiteral("..")))
            EXPECT_THROW(ReportFolderName(r.name, QString(), r.company, QStringLiteral("202612")), InputError)
                << r.name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFileInfo::exists(reports + QStringLiteral("/202612")));
}

} // namespace
} // namespace velto::test
