// The MT100-style transfer file of format "ABW", byte for byte.
#include "support/qt_print.h"
#include "bank_fixture.h"
#include "bank_xml_support.h"

#include "bankfile/bank_mt100.h"
#include "bankfile/bank_run.h"
#include "bankfile/bank_writer_steps.h"
#include "bankfile/field_codes.h"
#include "platform/db/query.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

using namespace velto;
using namespace velto::bankfile;

namespace velto::test {
namespace {

class BankMt100Test : public BankDbTest {
protected:
    void SetUp() override
    {
        BankDbTest::SetUp();
        addCompany();
        db::Query::run(db(), QStringLiteral("UPDATE PAYPARA1 SET CADDR2 = :A"),
                       {{"A", QStringLiteral("#05-01 Tower#2 Long Street Name Here 99")}});
        addTemplate(QStringLiteral("ABW"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '081', "
                                            "'DBS BANK LTD')"));
        addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"));
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET ADDR1 = 'Blk 1 #02-03', ADDR2 = 'Street' WHERE EMP_NO = 'E001'"));
        addAccount(QStringLiteral("E001"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000123"), true);
        addPay(QStringLiteral("E001"), QStringLiteral("1234.56"));
        addEmployee(QStringLiteral("E002"), QStringLiteral("LIM MEI LING"));
        addAccount(QStringLiteral("E002"), QStringLiteral("7339"), QStringLiteral("501"), QStringLiteral("123456789"), true);
        addPay(QStringLiteral("E002"), QStringLiteral("100.00"));
        screen_.entries.folder = dir_.path();
        screen_.entries.releaseDate = QDate(2026, 12, 20);
        screen_.entries.valueDate = QDate(2026, 12, 28);
        screen_.entries.batchNo = QStringLiteral("07");
        screen_.entries.fileDesc = QStringLiteral("DEC PAY");
        screen_.entries.benefInfo = QStringLiteral("REF");
        screen_.entries.chargesTo = QStringLiteral("OUR");
    }
    BankRunResult runAbw(DiskRoom* room = nullptr)
    {
        BankWriterSteps writers(db(), prompt_, progress_, screen_, nullptr);
        writers.setToday(QDate(2026, 12, 18));
        WriterRunSteps steps(writers);
        BankExportParams p = params(QStringLiteral("ABW"));
        p.diskRoom = room;
        BankExportRun run(db(), p, prompt_, progress_, &steps);
        BankRunResult r = run.run();
        afterFiles_ = steps.afterFiles;
        listed_ = steps.listed;
        return r;
    }

    ScriptedPelkoScreen screen_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    QStringList afterFiles_, listed_;
};

QByteArray mtMessage(const QByteArray& amount, const QByteArray& bank, const QByteArray& bankName,
                     const QByteArray& account, const QByteArray& name, const QByteArray& addr1, const QByteArray& addr2)
{
    const QByteArray lines[] = {"FROM:/DD-0720123456",
                                " 1 Marina Way",
                                "  05-01 Tower 2 Long Street Name Her",
                                " ",
                                "TO: /NA-081",
                                " BANK OF AMERICA",
                                " SINGAPORE",
                                "DATE:261220",
                                "::100 CUSTOMER TRANSFER",
                                "PLEASE PAY",
                                ":15 TEST KEY:",
                                ":20 SENDERS REF:1234567890123456",
                                ":30 VALUE DATE:261228",
                                ":32 AMOUNT:",
                                "SGD " + amount,
                                ":50 ORIGINATOR:",
                                "VELTO DEMO PTE LTD",
                                "1 Marina Way",
                                ":57D PAY THRU:/SC-" + bank,
                                bankName,
                                "SINGAPORE",
                                ":59 BENEFICIARY:/DD-" + account,
                                name,
                                addr1,
                                addr2,
                                "",
                                ":70 BENEF INFO:",
                                "         REF",
                                ":71 CHARGES TO:OUR",
                                ":72 RECEIVER INFO:",
                                "/PAYROL/",
                                "*ENDMSG*"};
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

TEST_P(BankMt100Test, GoldenFileWithTrailerTotals)
{
    const BankRunResult r = runAbw();
    const QString path = dir_.filePath(QStringLiteral("PAYR0322.001"));
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.files, QStringList{path});
    EXPECT_EQ(screen_.asked, 1);
    // No listing and no tool after this format.
    EXPECT_TRUE(afterFiles_.isEmpty());
    EXPECT_TRUE(listed_.isEmpty());
    const QByteArray expected = "PAYR0322.001 121826 07 DEC PAY \r\n*ENDMSG*\r\n"
        + mtMessage("1,234.56", "7171081", "DBS BANK LTD", "0012000123", "TAN AH KOW", "Blk 1  02-03", "Street")
        + mtMessage("100.00", "7339501", "NO SUCH BANK SETUP", "123456789", "LIM MEI LING", "", "")
        + "*ENDFILE* 000002 0000000000133456 \r\n";
    EXPECT_EQ(readFile(path), expected);
}

TEST_P(BankMt100Test, ShortFileNameGetsLeadingFsAndLongBenefInfoIsCut)
{
    screen_.entries.fileName = QStringLiteral("SAL0107.TXT");
    screen_.entries.benefInfo = QStringLiteral("ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(runAbw().written);
    const QByteArray file = readFile(dir_.filePath(QStringLiteral("SAL0107.TXT")));
    EXPECT_TRUE(file.startsWith("FSAL0107.TXT 121826 07 DEC PAY \r\n*ENDMSG*\r\n")) << file.left(60).constData();
    EXPECT_EQ(file.count(":70 BENEF INFO:\r\nABCDEFGHIJKL\r\n"), 2);
}

TEST_P(BankMt100Test, MissingFolderIsDriveNotReadyAndNothingWritten)
{
    screen_.entries.folder = dir_.filePath(QStringLiteral("no-such-drive"));
    const BankRunResult r = runAbw();
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_TRUE(prompt_.wasShown(QStringLiteral("Drive Not Ready"))) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("no-such-drive/PAYR0322.001"))));
}

// The file or nothing: a full disk, or a value that would break the
// message's lines, leaves no file behind.
TEST_P(BankMt100Test, AFullDiskOrAValueTheFileCannotCarryLeavesNoFile)
{
    const QString path = dir_.filePath(QStringLiteral("PAYR0322.001"));
    DiskRoom room{200};
    try {
        runAbw(&room);
        ADD_FAILURE() << "a file larger than the disk was written";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.message(), QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(" Filename ") + path);
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const struct {
        const char* column;
        QString value;
        const char* message;
    } cases[] = {
        {"EMP_NAME", QStringLiteral("LIM\nMEI LING"), "Employee# E002 field EMP_NAME: the value holds a line feed"},
        {"ADDR3", QStringLiteral("Blk\t9"), "Employee# E002 field ADDR3: the value holds a tab"},
        {"EMP_NAME", QStringLiteral("LIM \u6797"),
         "Employee# E002 field EMP_NAME: the value holds \"\u6797\" (U+6797), which the file's code page cannot carry"},
    };
    for (const auto& c : cases) {
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET EMP_NAME = 'LIM MEI LING', ADDR3 = ''"));
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET %1 = :V WHERE EMP_NO = 'E002'").arg(QLatin1String(c.column)),
                       {{"V", c.value}});
        try {
            runAbw();
            ADD_FAILURE() << c.message;
        } catch (const BankValueError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.message;
    }
}

// Each payee's message names the bank of his own branch, also when payees
// of one bank come one after another and only some of its branches are set
// up.
TEST_P(BankMt100Test, EachMessageNamesTheBankOfItsOwnBranch)
{
    addEmployee(QStringLiteral("E003"), QStringLiteral("ONG BEE HWA"));
    addAccount(QStringLiteral("E003"), QStringLiteral("7171"), QStringLiteral("999"), QStringLiteral("0012000999"), true);
    addPay(QStringLiteral("E003"), QStringLiteral("10.00"));
    addEmployee(QStringLiteral("E004"), QStringLiteral("RAJ KUMAR"));
    addAccount(QStringLiteral("E004"), QStringLiteral("7171"), QStringLiteral("081"), QStringLiteral("0012000444"), true);
    addPay(QStringLiteral("E004"), QStringLiteral("20.00"));
    ASSERT_TRUE(runAbw().written);
    const QByteArray file = readFile(dir_.filePath(QStringLiteral("PAYR0322.001")));
    // Bank, branch and account, in the order of the file.
    QStringList paidThrough;
    for (const QByteArray& through : file.split('\n'))
        if (through.startsWith(":57D PAY THRU:"))
            paidThrough << QString::fromLatin1(through.trimmed());
    int at = 0;
    QStringList banks;
    while ((at = int(file.indexOf(":57D PAY THRU:", at))) >= 0) {
        const qsizetype nameStart = file.indexOf("\r\n", at) + 2;
        banks << QString::fromLatin1(file.mid(nameStart, file.indexOf("\r\n", nameStart) - nameStart));
        at = int(nameStart);
    }
    EXPECT_EQ(paidThrough, (QStringList{":57D PAY THRU:/SC-7171081", ":57D PAY THRU:/SC-7171081", ":57D PAY THRU:/SC-7171999",
                                        ":57D PAY THRU:/SC-7339501"}));
    EXPECT_EQ(banks, (QStringList{"DBS BANK LTD", "DBS BANK LTD", "NO SUCH BANK SETUP", "NO SUCH BANK SETUP"}));
    EXPECT_TRUE(file.contains(":59 BENEFICIARY:/DD-0012000444\r\nRAJ KUMAR\r\n")) << file.constData();
    EXPECT_TRUE(file.contains(":59 BENEFICIARY:/DD-0012000999\r\nONG BEE HWA\r\n")) << file.constData();
}

VELTO_DB_TEST_SUITE(BankMt100Test);

} // namespace
} // namespace velto::test
