// The CPF EDI contribution file, compared byte for byte with files built here
// from the Board's line layout (columns counted from 1, CRLF after each line).

#include "cpf/cpf_edi_line_file.h"
#include "platform/safe_file.h"
#include "cpf_edi_test_support.h"

#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using velto::test::CpfEdiCompany;
using velto::test::CpfEdiEmployee;
using velto::test::CpfEdiPay;

namespace cpf_edi_line_file_test {

QString q(const char* s) { return QString::fromLatin1(s); }
QByteArray b(int n) { return QByteArray(n, ' '); }
// A text left-aligned in its columns with trailing blanks.
QByteArray f(const char* text, int width)
{
    QByteArray t(text);
    return t + b(width - int(t.size()));
}

// One expected line: its parts in column order; the parts must fill the
// line's width exactly, which checks the hand count of every blank run.
QByteArray line(std::initializer_list<QByteArray> parts, int width = 255)
{
    QByteArray l;
    for (const QByteArray& p : parts)
        l += p;
    EXPECT_EQ(l.size(), width) << l.constData();
    return l + "\r\n";
}

QByteArray moa(const char* code, const char* amount) { return line({"MOA  ", code, f(amount, 15), b(232)}); }
QByteArray qty(const char* code, const char* n) { return line({"QTY  ", code, f(n, 5), b(242)}); }
QByteArray employee(const char* account, const char* name)
{
    return line({"NAD  ", "PE", " ", f(account, 9), b(32), f(name, 66), b(140)});
}

QByteArray header(const char* created = "20260405")
{
    return line({"UNB  ", b(151), "CPFPAY", b(93)}) + line({"UNH  ", b(14), "CPFPAY", "20 ", b(227)}) +
           line({"BGM  ", "450", b(247)}) + line({"DTM  ", "137", created, b(239)}) +
           line({"DTM  ", "335", "202603", b(239)}, 253);
}

QByteArray employer(const char* number = "200012345MAB001")
{
    return line({"NAD  ", "BG ", number, b(26), f("VELTO TRADING PTE LTD", 35), b(171)});
}

QByteArray cnt(const char* amount) { return line({"CNT  ", "128", f(amount, 15), b(232)}); }
QByteArray res() { return line({"RES  ", "ZZ", b(248)}); }

class CpfEdiLineFileTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        company = std::make_unique<CpfEdiCompany>(db());
        params = {};
        params.period = q("202603");
        params.today = QDate(2026, 4, 5);
        params.adviceCode = q("01");
        params.outputPath = dir.filePath(q("CPFLINE.TXT"));
    }

    cpf::CpfEdiContext context() const
    {
        cpf::CpfEdiContext c;
        c.userId = q("MASTER");
        c.year = q("2026");
        return c;
    }

    cpf::CpfEdiResult write(int stopAfter = -1)
    {
        ui::CountingProgress progress(stopAfter);
        cpf::CpfEdiLineFile writer(db(), context(), prompt, progress);
        return writer.write(params);
    }

    QByteArray fileBytes() const
    {
        QFile file(params.outputPath);
        if (!file.open(QIODevice::ReadOnly))
            return "(no file)";
        return file.readAll();
    }

    // The ordinary month: an employee of each status the file treats apart,
    // fund deductions of every code, a levy payer and one with voluntary CPF.
    void addOrdinaryMonth()
    {
        CpfEdiCompany& c = *company;
        c.addEmployee({"A001", "Tan Ah Kow (Manager)", "S1234567D"});
        c.addPay("A001", {.total = "1480", .employee = "-620", .employer = "860", .ow = "4000", .sdf = "2.25"});
        c.addFund("A001", "MOSQ", "-5");
        c.addFund("A001", "CDAC", "-2");
        c.addFund("A001", "COMC", "-1");
        // Hired in the month: the second group.
        c.addEmployee({"A002", "Lim Mei Ling@Jenny", "T0123456A", "CLASS1", QDate(2026, 3, 10)});
        c.addPay("A002", {.total = "370", .employee = "-170", .employer = "200", .ow = "1000", .aw = "-50", .sdf = "1"});
        c.addFund("A002", "SINDA", "-3");
        // Left on the 20th, last paid then: status "Z" with its leaving date.
        c.addEmployee({"A003", "Kumar s/o Raju", "S7654321B", "CLASS1", QDate(2018, 5, 1), QDate(2026, 3, 20),
                       QDate(2026, 3, 20), "L"});
        c.addPay("A003", {.total = "555.50", .employee = "-255.50", .employer = "300", .ow = "1500", .aw = "800", .sdf = "4.50"});
        c.addFund("A003", "EUCF", "-1");
        // No CPF in a class without CPF: left out.
        c.addEmployee({"A004", "No Cpf Worker", "S2222222C", "NONCLS"});
        c.addPay("A004", {});
        // A class the levy table does not know: left out, with a notice.
        c.addEmployee({"A005", "Unknown Class", "S3333333E", "BOGUS"});
        c.addPay("A005", {.total = "100", .employee = "-40", .employer = "60"});
        // The levy payer: his levy is in the summary, he is not in the file.
        c.addEmployee({"A006", "Foreign Worker", "", "FWLCLS"});
        c.addPay("A006", {.fwl = "300", .sdf = "5"});
        // Voluntary CPF of 100.00 on top of 900.00.
        c.addEmployee({"A007", "Wong Siew Mei", "S4444444F"});
        c.addPay("A007", {.total = "1000", .employee = "-400", .employer = "600", .ow = "3000", .volEr = "100"});
        // Gone since January and still with CPF: written, with a notice.
        c.addEmployee({"A008", "Ong Boon Huat", "S5555555G", "CLASS1", QDate(2019, 2, 1), QDate(2026, 1, 15),
                       QDate(2026, 1, 15), "L"});
        c.addPay("A008", {.total = "200", .employee = "-80", .employer = "120", .ow = "500"});
        params.cpfInterest = test::m("10.50");
        params.fwlInterest = test::m("2.25");
        params.additionalFwl = test::m("50");
    }

    QTemporaryDir dir;
    std::unique_ptr<CpfEdiCompany> company;
    cpf::CpfSubmissionParams params;
    ui::ScriptedPrompt prompt;
};

TEST_P(CpfEdiLineFileTest, APeriodWithoutEmployeesHasTheEnvelopeAndZeroes)
{
    const cpf::CpfEdiResult r = write();
    const QByteArray expected = header() + moa("AV1", "0") + employer() + line({"RFF  ", "ALL", "01", b(245)}) +
                                qty("MUS", "0") + qty("SHA", "0") + qty("SIN", "0") + qty("CDA", "0") + qty("ECF", "0") +
                                cnt("0.00") + res();
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(r.path, params.outputPath);
    EXPECT_EQ(r.employeeLines, 0);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

TEST_P(CpfEdiLineFileTest, DateIdentifierDecidesTheCreationDate)
{
    struct Case {
        const char* identifier;
        QByteArray line;
    };
    const Case cases[] = {
        {"137", line({"DTM  ", "137", "20260405", b(239)})},
        {"335", line({"DTM  ", "335", "202604", b(2), b(239)})},
        // Another identifier writes no date; the blanks keep their count.
        {"102", line({"DTM  ", "102", b(239)}, 247)},
    };
    for (const Case& c : cases) {
        params.dateIdentifier = q(c.identifier);
        params.adviceCode.clear();
        write();
        const QList<QByteArray> lines = fileBytes().split('\n');
        ASSERT_GT(lines.size(), 4) << c.identifier;
        EXPECT_EQ(lines[3] + '\n', c.line) << c.identifier;
    }
}

TEST_P(CpfEdiLineFileTest, OrdinaryMonthMatchesTheGoldenFile)
{
    addOrdinaryMonth();
    const cpf::CpfEdiResult r = write();

    const QByteArray expected =
        header() + moa("AV1", "3606") + moa("AV3", "1.00") + moa("AV4", "12.00") + moa("AV5", "5.00") +
        moa("AV7", "350.00") + moa("AV8", "2.25") + moa("AV9", "10.50") + moa("AVA", "3.00") + moa("AVE", "2.00") +
        moa("AVG", "1.00") + employer() + line({"RFF  ", "ALL", "01", b(245)}) + qty("MUS", "1") + qty("SHA", "1") +
        qty("SIN", "1") + qty("CDA", "1") + qty("ECF", "1")
        // First group, by status of service then CPF account.
        + moa("AV2", "1480") + moa("AV6", "5.00") + moa("AVC", "4000.00") + moa("AVF", "2.00") +
        employee("S1234567D", "Tan Ah Kow ") + moa("AV2", "900") + moa("AVC", "3000.00") +
        employee("S4444444F", "Wong Siew Mei") + moa("AV2", "200") + moa("AVC", "500.00") +
        employee("S5555555G", "Ong Boon Huat") + moa("AV2", "556") + moa("AVC", "1500.00") + moa("AVD", "800.00") +
        moa("AVH", "1.00") + employee("S7654321B", "Kumar s/o Raju") + line({"DTM  ", "337", "20260320", b(239)}) +
        cnt("3992.25")
        // Second group: the month's new employee, name first.
        + employee("T0123456A", "Lim Mei Ling") + moa("AV2", "370") + moa("AVB", "3.00") + moa("AVC", "1000.00") + res();
    EXPECT_EQ(fileBytes(), expected);

    EXPECT_EQ(r.summaryCpfTotal, test::m("3605.50"));
    EXPECT_EQ(r.employeeCpfTotal, test::m("3505.50"));
    EXPECT_EQ(r.runningTotal, test::m("3992.25"));
    EXPECT_EQ(r.employeeLines, 5);
    const QStringList texts = prompt.texts();
    ASSERT_EQ(texts.size(), 5) << texts.join(q("|")).toStdString();
    EXPECT_EQ(texts[0], q("Invalid Fund Levy BOGUS Employee# A005"));
    EXPECT_EQ(texts[1], q("Termination Date 15/01/2026 Employee# A008 CPF Contribution not Zero!"));
    EXPECT_EQ(texts[2], q("Invalid Fund Levy BOGUS Employee# A005"));
    EXPECT_EQ(texts[3], q("Invalid amount NAV1 3605.50 NAV2 3505.50"));
    EXPECT_TRUE(texts[4].startsWith(q("There is an Employee's termination date not within current month\r\n")));
}

TEST_P(CpfEdiLineFileTest, SummaryChoicesChangeTheSummaryLines)
{
    addOrdinaryMonth();
    struct Case {
        const char* name;
        Money factor;
        bool excludeFwl;
        QByteArray summary;
        const char* sha;
        const char* cnt;
    };
    const Case cases[] = {
        // No Community Chest: no AV3 and no contributors counted.
        {"factor 0", Money(), false,
         moa("AV1", "3606") + moa("AV4", "12.00") + moa("AV5", "5.00") + moa("AV7", "350.00") + moa("AV8", "2.25") +
             moa("AV9", "10.50") + moa("AVA", "3.00") + moa("AVE", "2.00") + moa("AVG", "1.00"),
         "0", "3991.25"},
        // The levy paid apart: neither the levy nor the additional levy.
        {"levy excluded", Money::fromUnits(1), true,
         moa("AV1", "3606") + moa("AV3", "1.00") + moa("AV4", "12.00") + moa("AV5", "5.00") + moa("AV8", "2.25") +
             moa("AV9", "10.50") + moa("AVA", "3.00") + moa("AVE", "2.00") + moa("AVG", "1.00"),
         "1", "3642.25"},
    };
    for (const Case& c : cases) {
        params.communityChestFactor = c.factor;
        params.excludeFwl = c.excludeFwl;
        write();
        const QByteArray bytes = fileBytes();
        const QByteArray head = header();
        EXPECT_EQ(bytes.mid(head.size(), c.summary.size()), c.summary) << c.name;
        EXPECT_TRUE(bytes.contains(qty("SHA", c.sha))) << c.name;
        EXPECT_TRUE(bytes.contains(cnt(c.cnt))) << c.name;
    }
}

TEST_P(CpfEdiLineFileTest, MsoFileTakesEveryClassFirstAndFiltersTheNewcomers)
{
    CpfEdiCompany& c = *company;
    c.addEmployee({.no = "M001", .name = "Muhd Ali", .account = "S1111111A", .fundClass = "T"});
    c.addPay("M001", {.total = "800", .employee = "-300", .employer = "500", .ow = "4000", .mso = 25});
    // No MSO amount in a class without CPF: written all the same in the
    // unfiltered first walk.
    c.addEmployee({.no = "M002", .name = "Siti Aminah", .account = "S2222222B", .levy = "NONCLS", .fundClass = "A"});
    c.addPay("M002", {.ow = "2000"});
    // The same as a new employee: the filtered second walk leaves him out.
    c.addEmployee({.no = "M003", .name = "Ahmad Noor", .account = "S3333333C", .levy = "NONCLS",
                   .hired = QDate(2026, 3, 2), .fundClass = "A"});
    c.addPay("M003", {.ow = "1800"});
    // Not an MSO member.
    c.addEmployee({.no = "M004", .name = "John Lee", .account = "S4444444D"});
    c.addPay("M004", {.total = "500", .employee = "-200", .employer = "300", .ow = "2500", .mso = 9});
    params.kind = q("MSO");
    params.cpfInterest = test::m("1.20");
    const cpf::CpfEdiResult r = write();

    const QByteArray expected = header() + moa("AV1", "25") + moa("AV9", "1.20") + employer("200012345MSO001") +
                                line({"RFF  ", "ALL", "01", b(245)}) + moa("AV2", "25") + moa("AVC", "4000.00") +
                                employee("S1111111A", "Muhd Ali") + moa("AV2", "0") + moa("AVC", "2000.00") +
                                employee("S2222222B", "Siti Aminah") + cnt("26.20") + res();
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(r.employeeLines, 2);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

TEST_P(CpfEdiLineFileTest, VoluntaryFileWritesOnlyVoluntaryContributors)
{
    CpfEdiCompany& c = *company;
    c.addEmployee({"V001", "Chua Kim Seng", "S1010101A"});
    c.addPay("V001", {.total = "1000", .employee = "-400", .employer = "600", .ow = "5000", .aw = "1000",
                      .volEr = "100", .volEe = "20"});
    c.addEmployee({"V002", "Goh Hui Min", "S2020202B"});
    c.addPay("V002", {.total = "700", .employee = "-300", .employer = "400", .ow = "3500"});
    params.kind = q("VOL");
    params.adviceCode.clear();
    write();

    // The voluntary number is short: its first six characters and its
    // eighth, right-aligned in seven columns.
    const QByteArray expected = header() + moa("AV1", "120") +
                                line({"NAD  ", "BG ", "123456X", b(34), f("VELTO TRADING PTE LTD", 35), b(171)}) +
                                moa("AV2", "120") + moa("AVC", "5000.00") + moa("AVD", "1000.00") +
                                employee("S1010101A", "Chua Kim Seng") + cnt("120.00") + res();
    EXPECT_EQ(fileBytes(), expected);
}

TEST_P(CpfEdiLineFileTest, StoppedRunsLeaveNoFile)
{
    DiskRoom room;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"CSN of 15 only after trimming",
         [&] { company->company().setCompanyParameter(q("CFUND_NO"), q(" 200012345MAB001")); },
         q(" 200012345MAB00 CPF Submission Number (CSN) must be 15 digits!")},
        {"ordinary wages wider than the field",
         [&] {
             company->addEmployee({"W001", "Wide Wage", "S9999999Z"});
             // Eleven runs of the month, each as large as a row holds.
             company->addPay("W001", {.total = "100", .employee = "-40", .employer = "60", .ow = "99999999999.99"});
             for (const char* cycle : {"M", "B", "S", "C", "D", "1", "2", "3", "4", "5"})
                 company->addPay("W001", {.ow = "99999999999.99", .cycle = cycle});
         },
         q("Employee# W001 amount AVC 1099999999999.89 is wider than its 15 columns")},
        {"levy below zero",
         [&] {
             company->addEmployee({"W002", "Levy Payer", "", "FWLCLS"});
             company->addPay("W002", {.fwl = "10"});
             params.additionalFwl = test::m("-20");
         },
         q("The levy amount AV7 -10.00 is negative: the additional FWL is more than the period's levy")},
        {"name the file cannot carry",
         [&] {
             company->addEmployee({"W003", "Zo\xc3\xab Tan", "S8888888Y"});
             company->addPay("W003", {.total = "100", .employee = "-40", .employer = "60", .ow = "500"});
         },
         q("Employee# W003 holds a character the CPF file cannot carry")},
        {"account longer than its field",
         [&] {
             company->addEmployee({"W004", "Long Account", "S12345678901"});
             company->addPay("W004", {.total = "100", .employee = "-40", .employer = "60", .ow = "500"});
         },
         q("Employee# W004 CPF account S12345678901 is longer than its 9 characters")},
        {"no account",
         [&] {
             company->addEmployee({"W005", "No Account", ""});
             company->addPay("W005", {.total = "100", .employee = "-40", .employer = "60", .ow = "500"});
         },
         q("Employee# W005 has no CPF account number")},
        {"disk full",
         [&] {
             addOrdinaryMonth();
             params.diskRoom = &room;
         },
         QString::fromLocal8Bit(std::strerror(ENOSPC)) + q(" Filename ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        room.bytesLeft = 1000;   // a few lines of the file, not all of them
        c.arrange();
        try {
            write();
            ADD_FAILURE() << "the run went on";
        } catch (const cpf::CpfFileError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(q("The CPF file was not written."))) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(params.outputPath));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << QDir(dir.path()).entryList().join(q(",")).toStdString();
    }
}

TEST_P(CpfEdiLineFileTest, CancelledFirstWalkStillEndsTheFile)
{
    addOrdinaryMonth();
    write(0);
    const QByteArray bytes = fileBytes();
    EXPECT_FALSE(bytes.contains(employee("S1234567D", "Tan Ah Kow ")));
    EXPECT_TRUE(bytes.endsWith(cnt("3992.25") + employee("T0123456A", "Lim Mei Ling") + moa("AV2", "370") +
                               moa("AVB", "3.00") + moa("AVC", "1000.00") + res()));
}

TEST_P(CpfEdiLineFileTest, TheFileNeverWritesPayRecords)
{
    // Hired and gone in February: his status asks for zero records of
    // March, which the file must not write.
    company->addEmployee({"S001", "Short Stay", "S6666666H", "CLASS1", QDate(2026, 2, 2), QDate(2026, 2, 20),
                          QDate(2026, 2, 20), "L"});
    company->addPay("S001", {.total = "100", .employee = "-40", .employer = "60", .ow = "500"}, "202602");
    company->addPay("S001", {}, "202603");
    const auto count = [&](const char* table) {
        return db::Query::scalar(db(), q("SELECT COUNT(*) FROM ") + q(table)).asInt();
    };
    const qint64 headers = count("P_HTRX"), ytd = count("YTDEMPL");
    write();
    EXPECT_EQ(count("P_HTRX"), headers);
    EXPECT_EQ(count("YTDEMPL"), ytd);
    EXPECT_FALSE(fileBytes().contains("S6666666H"));
}

TEST(CpfEdiRules, CaptionAndNewAccountReminder)
{
    EXPECT_EQ(cpf::CpfEdiDialogCaption(QString()), q("CPF Line Dialog"));
    EXPECT_EQ(cpf::CpfEdiDialogCaption(q("MSO")), q("CPFLINE Dialog for MSO/PMBS"));
    EXPECT_EQ(cpf::CpfEdiDialogCaption(q("VOL")), q("CPFLINE Dialog for Voluntary"));
    EXPECT_FALSE(cpf::CpfEdiNeedsNewAccountReminder(q(" 200012345MAB001 "), QDate(2026, 1, 1)));
    EXPECT_TRUE(cpf::CpfEdiNeedsNewAccountReminder(q("1234567X"), QDate(2009, 1, 1)));
    EXPECT_FALSE(cpf::CpfEdiNeedsNewAccountReminder(q("1234567X"), QDate(2008, 12, 31)));
}

VELTO_DB_TEST_SUITE(CpfEdiLineFileTest);

} // namespace cpf_edi_line_file_test
