// The staff benefit claim listings, the flexi benefit workbook and the
// clinic claim report by cost centre: the services on both engines, and
// the "Medical Report" dialog offscreen through its widgets.

#include "common/files/excel_writer.h"
#include "module/reports/claim_report.h"
#include "module/reports/clinic_report.h"
#include "module/reports/forms/TFormMedRpt.h"
#include "module/reports/forms/report_openers.h"
#include "platform/report/layout.h"
#include "setup_forms_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

// Throws on a malformed literal, so a typing error in a test amount cannot pass as some other
// value.
Money M(const char* s) { return Money::parseOrThrow(QString::fromLatin1(s)); }

// The fixture puts staff, claim codes and claims into the tables, and the tests run the report
// services on them, reading the result either as prepared rows through column() or as printed
// texts through report::layout(). The clinic report also leaves its figures in the work table
// P_HIST3, which workRows() reads back. Two employees, E1 and E2, exist from the start, and
// params() builds a listing request that covers them for March 2024.
class ClaimReportTest : public SetupFormsTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since the tables and staff below need the database it sets
        // up.
        SetupFormsTest::SetUp();
        createTables({"MEDICAL", "MEDRPTSEL", "ALLOWNCE", "COSTCTR", "P_HIST3"});
        staff("E1", "ADAM LIM");
        staff("E2", "BETTY GOH");
    }
    // Adds the employee and then completes the record with a department and a termination date; a
    // null date leaves it empty. The EMPSERV row ties the employee to a user, by default U1, the
    // one params() reports for.
    void staff(const char* empNo, const char* name, QDate terminated = QDate(), const char* user = "U1")
    {
        employee(empNo, name, QDate(2010, 1, 1));
        run("UPDATE EMPLOYEE SET TERMINATION_DATE = :T, DEPARTMENT_CODE = 'ADM' WHERE EMP_NO = :E",
            {{QStringLiteral("T"), terminated}, {QStringLiteral("E"), QLatin1String(empNo)}});
        run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)",
            {{QStringLiteral("E"), QLatin1String(empNo)}, {QStringLiteral("U"), QLatin1String(user)}});
    }
    // SELECTED in CODE is the company's own tick. A user's ticks are stored apart from it, see
    // TicksAreKeptPerUser.
    void medCode(const char* code, const char* description, bool ticked)
    {
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC], SELECTED) VALUES ('MED', :K, :D, :S)",
            {{QStringLiteral("K"), QLatin1String(code)},
             {QStringLiteral("D"), QLatin1String(description)},
             {QStringLiteral("S"), QLatin1String(ticked ? "T" : "N")}});
    }
    // Tests fill the first members by position and set the others by name, so a new member belongs
    // at the end: one put in between would shift the values of existing tests.
    struct Claim {
        const char* emp;
        const char* code;
        const char* period;
        const char* amount;
        qint64 recNo = 0;
        bool approved = true;
        const char* status = "";
        const char* clinic = "";
        const char* costCentre = "";
        const char* sector = "Com";
        const char* employee = "0";
        const char* subCode = "";
        QDate visit = QDate(2024, 3, 5);
    };
    // The amount is stored as both the employer's amount and the claimed amount, and the visit
    // date also serves as the claim date. All claims share the allowance code MEDA.
    void claim(const Claim& c)
    {
        // Claims without a record number are numbered from 1001. The counter lives on across
        // tests, so a test that checks record numbers must pass its own.
        static qint64 serial = 1000;
        run("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, PERIOD_TO_TRANSFER, EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT, "
            "CLAIM_AMOUNT, DATE_SERIALNUM, CLAIM_APPROVED, STATUS, HOSP_CLINIC, COST_CENTRE, SECTOR_CODE, VISIT_DATE, "
            "MEDICAL_DATE, ALLW_DED_CODE, SUBCODE) "
            "VALUES (:E, :C, :P, :A, :EE, :A, :N, :AP, :S, :H, :CC, :SEC, :V, :V, 'MEDA', :SUB)",
            {{QStringLiteral("E"), QLatin1String(c.emp)},
             {QStringLiteral("C"), QLatin1String(c.code)},
             {QStringLiteral("P"), QLatin1String(c.period)},
             {QStringLiteral("A"), M(c.amount)},
             {QStringLiteral("EE"), M(c.employee)},
             {QStringLiteral("N"), c.recNo ? c.recNo : ++serial},
             {QStringLiteral("AP"), c.approved},
             {QStringLiteral("S"), QLatin1String(c.status)},
             {QStringLiteral("H"), QLatin1String(c.clinic)},
             {QStringLiteral("CC"), QLatin1String(c.costCentre)},
             {QStringLiteral("SEC"), QLatin1String(c.sector)},
             {QStringLiteral("V"), c.visit},
             {QStringLiteral("SUB"), QLatin1String(c.subCode)}});
    }
    // The employee range E1 to E9 also covers staff a test adds later. The titles pair with the
    // codes by position, so C2 as the second code is headed "C2 desc".
    ClaimListingParams params(const QStringList& codes)
    {
        ClaimListingParams p;
        p.userId = QStringLiteral("U1");
        p.blockYear = 2024;
        p.period = p.period2 = QStringLiteral("202403");
        p.fromEmp = QStringLiteral("E1");
        p.toEmp = QStringLiteral("E9");
        p.codes = codes;
        for (const QString& c : codes)
            p.codeTitles << c + QStringLiteral(" desc");
        return p;
    }
    // Gives one text per work row of U1, such as "CC1|E1|RAFF|0.33|3.33|3.66". Sorting by employee
    // and cost centre keeps the result independent of the order in which the rows were written.
    QStringList workRows()
    {
        db::Query q(db(), QStringLiteral("SELECT DEPT_CODE, EMP_CODE, COL_DESC2, COL_VAL1, COL_VAL2, COL_VAL3 FROM P_HIST3 "
                                         "WHERE USERID = 'U1' ORDER BY EMP_CODE, DEPT_CODE"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.text(QStringLiteral("DEPT_CODE")), q.text(QStringLiteral("EMP_CODE")),
                               q.text(QStringLiteral("COL_DESC2")), q.money(QStringLiteral("COL_VAL1")).toString(2),
                               q.money(QStringLiteral("COL_VAL2")).toString(2),
                               q.money(QStringLiteral("COL_VAL3")).toString(2)}
                       .join(QLatin1Char('|'));
        return out;
    }
    // An empty cell gives "-", which keeps it apart from an amount of 0.00. Money is shown with
    // two decimals and other values as their text.
    static QStringList column(const report::PreparedReport& r, const char* field)
    {
        const int i = int(r.fields.indexOf(QString::fromLatin1(field)));
        QStringList out;
        for (const auto& row : r.rows)
            out << (row[i].isNull()                               ? QStringLiteral("-")
                    : row[i].kind() == db::Value::Kind::Money ? row[i].asMoney().toString(2)
                                                              : row[i].asString());
        return out;
    }
};

TEST_P(ClaimReportTest, RecordNumberIsTheMonthAbbreviationAndSixDigits)
{
    struct Case {
        const char* period;
        qint64 recNo;
        // The number is padded to six digits, 123 becoming 000123, but a longer one is kept whole:
        // 1234567 is not cut.
        const char* text;
    } cases[] = {{"200108", 123, "Aug000123"}, {"200112", 999999, "Dec999999"}, {"200101", 1234567, "Jan1234567"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClaimRecordNumberText(QLatin1String(c.period), c.recNo), QLatin1String(c.text)) << c.period;
}

TEST_P(ClaimReportTest, SixTickedCodesWithMaxFiveDropTheSixth)
{
    for (const char* c : {"C1", "C2", "C3", "C4", "C5", "C6"})
        medCode(c, c, true);
    medCode("C7", "C7", false);
    const QList<ClaimCodeTick> ticks = ClaimCodeTicks(db(), QStringLiteral("U1"));
    const QStringList five = TakenClaimCodes(ticks, 5);
    EXPECT_EQ(five, (QStringList{"C1", "C2", "C3", "C4", "C5"}));
    // The limit is ten, but C7 is not ticked, so six codes remain.
    EXPECT_EQ(TakenClaimCodes(ticks, 10).size(), 6);

    claim({"E1", "C2", "202403", "12.50", 123});
    // This claim belongs to the sixth code, so its 40.00 must appear neither as a row nor in the
    // grand total.
    claim({"E1", "C6", "202403", "40.00", 124});
    claim({"E2", "C5", "202403", "7.25", 125});
    ClaimListingParams p = params(TakenClaimCodes(ticks, 10));   // the listing itself keeps five
    const report::PreparedReport r = BenefitListing(db(), p);
    EXPECT_EQ(column(r, "RECNO"), (QStringList{"Mar000123", "Mar000125"}));
    // Column names count from 0: CODE1 is the second code, C2, and CODE4 the fifth, C5. A code the
    // claim does not have stays empty and is not zero.
    EXPECT_EQ(column(r, "CODE1"), (QStringList{"12.50", "-"}));
    EXPECT_EQ(column(r, "CODE4"), (QStringList{"-", "7.25"}));
    EXPECT_EQ(column(r, "ROWTOTAL"), (QStringList{"12.50", "7.25"}));

    const report::Document doc = report::layout(r);
    EXPECT_EQ(doc.textsOf(QStringLiteral("codeHead4")), QStringList{QStringLiteral("C5 desc")});
    // 12.50 + 7.25; with the dropped claim it would be 59.75.
    EXPECT_EQ(doc.textsOf(QStringLiteral("grandTotal")), QStringList{QStringLiteral("19.75")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")),
              QStringList{QStringLiteral("STAFF BENEFIT CLAIM RECORD LISTING FOR THE PAYROLL MONTH OF MARCH  2024")});
}

TEST_P(ClaimReportTest, TenCodeListingAndBatchNumbers)
{
    QStringList codes;
    for (int i = 1; i <= 11; ++i)
        codes << QStringLiteral("C%1").arg(i);
    claim({"E2", "C7", "202403", "70.00", 7});
    claim({"E1", "C10", "202403", "10.00", 10});
    claim({"E1", "C11", "202403", "11.00", 11});   // the eleventh code: not listed
    claim({"E1", "C1", "202403", "1.00", 1});
    // Each batch number is made from the record number, so the second half of the test can tell
    // which claim a batch number stands for.
    run("UPDATE MEDICAL SET MEDICAL_NO = 'B' || CAST(DATE_SERIALNUM AS VARCHAR(10))");
    ClaimListingParams p = params(codes);
    p.tenCodes = true;
    const report::PreparedReport r = BenefitListing(db(), p);
    // By name, then claim date (one date here: as entered): ADAM's two
    // claims, then BETTY's.
    EXPECT_EQ(column(r, "EMPCODE"), (QStringList{"E1", "E1", "E2"}));
    // CODE9 is the tenth code, the last one this layout holds.
    EXPECT_EQ(column(r, "CODE9"), (QStringList{"10.00", "-", "-"}));
    EXPECT_EQ(column(r, "TOTAL"), (QStringList{"10.00", "1.00", "70.00"}));
    const report::Document doc = report::layout(r);
    // 10.00 + 1.00 + 70.00. The claim of the eleventh code would have made it 92.00.
    EXPECT_EQ(doc.textsOf(QStringLiteral("grandTotal10")), QStringList{QStringLiteral("81.00")});
    // E1's 11.00 is 10.00 plus 1.00; the claim that was left out only happens to have the same
    // amount.
    EXPECT_EQ(doc.textsOf(QStringLiteral("empTotal10")), (QStringList{"11.00", "70.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("codeHead9")), QStringList{QStringLiteral("C10 desc")});

    // Batch numbers in place of record numbers, sorted by them.
    p.tenCodes = false;
    p.showBatch = true;
    p.codes = {QStringLiteral("C1"), QStringLiteral("C7")};
    const report::PreparedReport b = BenefitListing(db(), p);
    // With C10 no longer asked for, one claim of each employee is left.
    EXPECT_EQ(column(b, "RECNO"), (QStringList{"B1", "B7"}));
    EXPECT_EQ(report::layout(b).textsOf(QStringLiteral("recHead")), QStringList{QStringLiteral("Batch")});
}

TEST_P(ClaimReportTest, StatusEntryAndResignedConditions)
{
    // The two dates lie on either side of 1 January 2024, the first day of the block year that
    // params() sets.
    staff("E3", "CARL ONG", QDate(2023, 12, 31));
    staff("E4", "DORA NG", QDate(2024, 1, 1));
    claim({"E1", "C1", "202403", "1.00", 1});
    claim({"E2", "C1", "", "2.00", 2, false, ""});
    claim({"E2", "C1", "202403", "3.00", 3, false, "0"});
    claim({"E1", "C1", "202403", "4.00", 4, false, "5"});
    claim({"E3", "C1", "202403", "5.00", 5});
    claim({"E4", "C1", "202403", "6.00", 6});
    // A batch number is what marks a claim as entered through e-claim. Record 6 is the only one
    // that has it, so it drops out for MainProgram and is the only one left for EClaim.
    run("UPDATE MEDICAL SET MEDICAL_NO = 'B77' WHERE DATE_SERIALNUM = 6");
    struct Case {
        ClaimStatus status;
        ClaimEntry entry;
        bool exclude;
        QStringList recNos;
    } cases[] = {
        // Resigned before the login year's first day: out; on it: in.
        {ClaimStatus::Approved, ClaimEntry::Both, true, {"Mar000001", "Mar000006"}},
        {ClaimStatus::Approved, ClaimEntry::Both, false, {"Mar000001", "Mar000005", "Mar000006"}},
        {ClaimStatus::Approved, ClaimEntry::MainProgram, true, {"Mar000001"}},
        {ClaimStatus::Approved, ClaimEntry::EClaim, true, {"Mar000006"}},
        // Pending also takes claims without a transfer period.
        {ClaimStatus::Pending, ClaimEntry::Both, true, {"Mar000001", "Mar000002", "Mar000003", "Mar000006"}},
        {ClaimStatus::Verified, ClaimEntry::Both, true, {"Mar000004"}},
        // Not approved, of the period: the claim without a period is out.
        {ClaimStatus::NotApproved, ClaimEntry::Both, true, {"Mar000003", "Mar000004"}},
    };
    for (const Case& c : cases) {
        ClaimListingParams p = params({QStringLiteral("C1")});
        p.status = c.status;
        p.entry = c.entry;
        p.excludeResigned = c.exclude;
        // The enum values are printed on failure, since the cases carry no name of their own.
        EXPECT_EQ(column(BenefitListing(db(), p), "RECNO"), c.recNos) << int(c.status) << int(c.entry) << c.exclude;
    }
}

TEST_P(ClaimReportTest, NoTickedCodeListsNothingAndSaysSo)
{
    claim({"E1", "C1", "202403", "1.00", 1});
    try {
        BenefitListing(db(), params({}));
        // FAIL records a failure and returns without throwing, so the handler below cannot swallow
        // it.
        FAIL() << "listed without a ticked code";
    } catch (const InputError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QLatin1String(NoClaimCodeTickedMessage));
    }
    EXPECT_THROW(FlexiBenefitClaims(db(), params({})), InputError);
}

TEST_P(ClaimReportTest, TicksAreKeptPerUser)
{
    medCode("C1", "Outpatient", true);
    medCode("C2", "Dental", false);
    // U1 has saved nothing yet, so these ticks come from the company's: C1 on, C2 off. The two are
    // then swapped, which makes the user's choice differ from the company's in both codes.
    QList<ClaimCodeTick> ticks = ClaimCodeTicks(db(), QStringLiteral("U1"));
    ASSERT_EQ(ticks.size(), 2);
    ticks[0].ticked = false;
    ticks[1].ticked = true;
    SaveClaimCodeTicks(db(), QStringLiteral("U1"), ticks);
    // A limit of 0 does not mean that no code is taken; the ticked one is still returned.
    EXPECT_EQ(TakenClaimCodes(ClaimCodeTicks(db(), QStringLiteral("U1")), 0), QStringList{QStringLiteral("C2")});
    // Another user still starts from the company's ticks, which are untouched.
    EXPECT_EQ(TakenClaimCodes(ClaimCodeTicks(db(), QStringLiteral("U2")), 0), QStringList{QStringLiteral("C1")});
    // Read directly from CODE, to show that the save did not write the user's choice there.
    EXPECT_EQ(scalar("SELECT SELECTED FROM CODE WHERE CODE = 'C1'").asString(), QStringLiteral("T"));
}

TEST_P(ClaimReportTest, FlexiWorkbookHasTheHeaderAndATotalRowPerEmployeeAndCode)
{
    code("DEP", "ADM", "Administration");
    run("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2024', 'MEDA', 'Medical benefit')");
    // One claim is entered twice with a changed period, amount and number, giving E1 two claims of
    // the same code and sub type that must be added up in one total row.
    Claim a{"E1", "C1", "202402", "10.50", 1};
    a.subCode = "GP";
    claim(a);
    a.period = "202403";
    a.amount = "4.25";
    a.recNo = 2;
    claim(a);
    Claim b{"E2", "C2", "202403", "3.00", 3};
    b.subCode = "DEN";
    claim(b);
    claim({"E2", "C1", "202404", "9.99", 4});   // after the second period
    ClaimListingParams p = params({QStringLiteral("C1"), QStringLiteral("C2")});
    // Only the start moves, so the range runs from 202402 to 202403. Three of the four claims fall
    // within it.
    p.period = QStringLiteral("202402");
    const QList<FlexiClaim> claims = FlexiBenefitClaims(db(), p);
    ASSERT_EQ(claims.size(), 3);

    QTemporaryDir dir;
    // The date goes into the name as day, month and two-digit year: 9 March 2024 gives 090324.
    const QString path = FlexiWorkbookFileName(dir.path(), QDate(2024, 3, 9));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Flexi Benefit Report_090324.xls")));
    common::ExcelWriter writer(prompt_);
    WriteFlexiWorkbook(writer, claims, path);
    EXPECT_TRUE(QFileInfo::exists(path));
    const sheet::Sheet* s = writer.workbook().sheet(QStringLiteral("MyWS"));
    ASSERT_TRUE(s);
    QStringList head;
    for (const char* ref : {"A1", "B1", "C1", "D1", "E1", "F1", "G1"})
        head << s->value(QString::fromLatin1(ref)).toText();
    EXPECT_EQ(head, (QStringList{"Employee No", "Employee Name", "Department", "Allowance Deduction Description",
                                 "Sub Claim Type", "Claimable Amount", "Payroll Period"}));
    // Joins columns A to G of one sheet row. Rows count from 1 here and row 1 is the heading, so
    // the data starts at 2.
    auto rowText = [&](int row) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << s->value(QString(QChar('A' + c)) + QString::number(row)).toText();
        return cells.join(QLatin1Char('|'));
    };
    EXPECT_EQ(rowText(2), QStringLiteral("E1|ADAM LIM|Administration|Medical benefit|GP|10.50|202402"));
    EXPECT_EQ(rowText(3), QStringLiteral("E1|ADAM LIM|Administration|Medical benefit|GP|4.25|202403"));
    // 10.50 + 4.25 = 14.75. The total row repeats the employee's columns, names the claim code in
    // place of the sub type and has no period, since it may span several.
    EXPECT_EQ(rowText(4), QStringLiteral("E1|ADAM LIM|Administration|Medical benefit|TOTAL_C1|14.75|"));
    EXPECT_EQ(rowText(5), QStringLiteral("E2|BETTY GOH|Administration|Medical benefit|DEN|3.00|202403"));
    EXPECT_EQ(rowText(6), QStringLiteral("E2|BETTY GOH|Administration|Medical benefit|TOTAL_C2|3.00|"));
    // Nothing follows the last employee's total, so the workbook has no grand total row.
    EXPECT_TRUE(s->value(QStringLiteral("A7")).isEmpty());
    EXPECT_TRUE(prompt_.texts().isEmpty());

    // The printed flexi report: one sub-claim total per employee and type.
    const report::Document doc = report::layout(FlexiBenefitReport(claims));
    // The amounts match the workbook's, but the printed report labels its totals by sub type,
    // TOTAL_GP, where the workbook uses the claim code, TOTAL_C1.
    EXPECT_EQ(doc.textsOf(QStringLiteral("subTotal")), (QStringList{"14.75", "3.00"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("subTotalLabel")), (QStringList{"TOTAL_GP", "TOTAL_DEN"}));
}

// ---- the clinic claim report ----

TEST_P(ClaimReportTest, PortionsAlwaysAddUpToTheAmount)
{
    struct Case {
        const char* amount;
        QList<double> percents;
        QStringList portions;
    } cases[] = {
        {"10.00", {50, 40}, {"5.00", "5.00"}},
        {"10.00", {33.33, 33.33, 33.34}, {"3.33", "3.33", "3.34"}},
        {"0.05", {50, 50}, {"0.03", "0.02"}},
        {"7.00", {100}, {"7.00"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (Money m : SplitByAllocation(M(c.amount), c.percents))
            got << m.toString(2);
        EXPECT_EQ(got, c.portions) << c.amount;
    }
}

TEST_P(ClaimReportTest, ClinicReportSpreadsClaimsWithoutACostCentreOverTheAllocation)
{
    code("HOS", "RAFF", "Raffles Clinic");
    code("CST", "CC1", "Finance");
    // The shares add up to 100 but do not divide 10.00 evenly, so the odd cent has to show up at
    // CC3.
    run("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, [PERCENT]) VALUES "
        "('E1', '202403', 'CC1', 33.33), ('E1', '202403', 'CC2', 33.33), ('E1', '202403', 'CC3', 33.34)");
    Claim a{"E1", "C1", "202403", "10.00", 1};
    a.clinic = "RAFF";
    // The employee's part is split on its own, 1.00 into 0.33, 0.33 and 0.34, and each centre's
    // total is the sum of its two parts.
    a.employee = "1.00";
    claim(a);
    // Two clinics on one visit, pay item and centre: one row, the first clinic.
    Claim b{"E2", "C1", "202403", "2.00", 2};
    // This claim names its own cost centre, so no allocation is needed for E2.
    b.clinic = "AAA";
    b.costCentre = "CC1";
    claim(b);
    b.clinic = "ZZZ";
    b.amount = "3.00";
    b.recNo = 3;
    claim(b);
    Claim other{"E2", "C1", "202403", "50.00", 4};
    // The sector differs from the fixture's default "Com", which keeps this claim out while only
    // company doctors are asked for.
    other.sector = "OUT";
    other.costCentre = "CC1";
    claim(other);
    // Rows of another user stay.
    run("INSERT INTO P_HIST3 (USERID, DEPT_CODE, ID) VALUES ('U2', 'X', 1)");

    ClinicReportParams p;
    p.period = QStringLiteral("202403");
    p.userId = QStringLiteral("U1");
    p.fromEmp = QStringLiteral("E1");
    p.toEmp = QStringLiteral("E9");
    p.companyHeading = QStringLiteral("DEMO PTE LTD");
    const auto rep = ClinicClaimReport(db(), prompt_, progress_, p);
    ASSERT_TRUE(rep);
    // For CC1, 0.33 + 3.33 = 3.66. E2's two claims, 2.00 and 3.00, make the single row of 5.00
    // under clinic AAA.
    EXPECT_EQ(workRows(), (QStringList{"CC1|E1|RAFF|0.33|3.33|3.66", "CC2|E1|RAFF|0.33|3.33|3.66",
                                       "CC3|E1|RAFF|0.34|3.34|3.68", "CC1|E2|AAA|0.00|5.00|5.00"}));
    // P_HIST3 is shared between users, so a run may replace only the rows of the user it runs for.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST3 WHERE USERID = 'U2'"), 1);
    const report::Document doc = report::layout(*rep);
    // E1's claim gives 10.00 + 1.00 = 11.00 and E2's two give 5.00.
    EXPECT_EQ(doc.textsOf(QStringLiteral("grandTotal3")), QStringList{QStringLiteral("16.00")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("CLINIC_HEAD")),
              (QStringList{QStringLiteral("AAA"), QStringLiteral("RAFF (Raffles Clinic )")}));
    EXPECT_TRUE(doc.pages.first().contains(QStringLiteral("CLIAM REPORT FOR THE PERIOD OF 202403")));

    // "All" also takes the other sector; the summary sums by item and centre.
    p.companyDoctorOnly = false;
    p.detailed = false;
    const auto all = ClinicClaimReport(db(), prompt_, progress_, p);
    ASSERT_TRUE(all);
    // The 50.00 from the other sector comes on top of the 16.00 above.
    EXPECT_EQ(report::layout(*all).textsOf(QStringLiteral("grandTotal3")), QStringList{QStringLiteral("66.00")});
    // All claims have the same pay item, so one row is left for each of the centres CC1, CC2 and
    // CC3; CC1 now holds amounts of both employees.
    EXPECT_EQ(all->rows.size(), 3);
}

TEST_P(ClaimReportTest, MissingAllocationIsToldAndACancelledRunPrintsNothing)
{
    claim({"E1", "C1", "202403", "10.00", 1});
    ClinicReportParams p;
    p.period = QStringLiteral("202403");
    p.userId = QStringLiteral("U1");
    p.fromEmp = QStringLiteral("E1");
    p.toEmp = QStringLiteral("E9");
    // The run still returns a report although its only claim could not be placed at any centre:
    // the user is told, and the work table stays empty.
    ASSERT_TRUE(ClinicClaimReport(db(), prompt_, progress_, p));
    EXPECT_EQ(prompt_.texts(), QStringList(2, QStringLiteral("Undefined Cost Centre allocation. Employee # E1")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HIST3"), 0);

    // Stands for the result of an earlier run. A cancelled run must leave it as it is, so old rows
    // may not be lost before the new run is complete.
    run("INSERT INTO P_HIST3 (USERID, DEPT_CODE, ID) VALUES ('U1', 'OLD', 1)");
    // With a cost centre of its own this claim could be reported, so an empty outcome below is due
    // to the cancelling and not to a lack of data.
    Claim c{"E2", "C1", "202403", "4.00", 2};
    c.costCentre = "CC1";
    claim(c);
    // Asks to stop at the very first step.
    ui::CountingProgress stop(0);
    EXPECT_FALSE(ClinicClaimReport(db(), prompt_, stop, p));
    EXPECT_TRUE(stop.ended());
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT USERID, DEPT_CODE FROM P_HIST3")),
              QStringList{QStringLiteral("USERID=U1;DEPT_CODE=OLD")});
}

// ---- the dialog ----

class MedRptFormTest : public ClaimReportTest {
protected:
    // Opens the dialog through the same opener the program uses, lets the test work on the form
    // and then clicks BitBtn1. The option decides what the dialog offers: "0" the claim listings,
    // "1" the clinic report.
    template <class Work>
    void open(const char* option, Work work)
    {
        ModuleContext& ctx = context(QStringLiteral("CLAIMRPT"));
        ctx.request.option1 = QLatin1String(option);
        ctx.request.companyName = QStringLiteral("DEMO PTE LTD");
        // The checks sit inside a callback. Without this flag a dialog that never opened would let
        // the test pass with nothing checked.
        bool shown = false;
        OpenClaimReport(ctx, [&](QDialog& d) {
            shown = true;
            // The cast to a reference throws if the opener hands over another form, so the test
            // fails there and does not go on with a null pointer.
            auto& form = dynamic_cast<TFormMedRpt&>(d);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Medical Report"));
            // Has to be set before work() runs, because the tests click the print button in there.
            form.setViewer([&](const report::Document& doc) { docs_.append(doc); });
            form.show();
            work(form);
            form.BitBtn1->click();
        });
        EXPECT_TRUE(shown);
    }
    void tick(TFormMedRpt& form, int row, bool on)
    {
        // Column 0 of the grid holds the check box; the rows follow the claim codes in order.
        form.wwDBGrid1->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    QList<report::Document> docs_;
};

TEST_P(MedRptFormTest, ListingFromTheDialogWithTheUsersTicks)
{
    // Both codes start without the company's tick, so whatever gets listed comes from the user's
    // tick in the grid.
    medCode("C1", "Outpatient", false);
    medCode("C2", "Dental", false);
    claim({"E1", "C1", "202403", "12.00", 123});
    claim({"E2", "C2", "202403", "8.00", 124});
    open("0", [&](TFormMedRpt& form) {
        EXPECT_EQ(form.wwDBComboBox1->currentText(), QStringLiteral("202403"));
        EXPECT_EQ(form.wwDBComboBox1->count(), 12);
        // The employee range opens on the first and last employee, so a user who changes nothing
        // gets everybody.
        EXPECT_EQ(form.wwDBLookupCombo1->currentData().toString(), QStringLiteral("E1"));
        EXPECT_EQ(form.wwDBLookupCombo2->currentData().toString(), QStringLiteral("E2"));
        EXPECT_FALSE(form.wwCbFileType->isVisible());
        EXPECT_TRUE(form.CheckBoxTerm->isVisible());
        // Nothing ticked: nothing listed, and the user is told.
        form.Button1->click();
        EXPECT_TRUE(docs_.isEmpty());
        EXPECT_EQ(prompt_.last(), QLatin1String(NoClaimCodeTickedMessage));

        // Row 1 is C2, the Dental code.
        tick(form, 1, true);
        form.Button1->click();
    });
    // The button was clicked twice, but the first click was refused for want of a tick, so there
    // is one document.
    ASSERT_EQ(docs_.size(), 1);
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("RECNO")), QStringList{QStringLiteral("Mar000124")});
    // The only ticked code moves up to the first column, although it is the second in the grid.
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("codeHead0")), QStringList{QStringLiteral("Dental")});
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("company")), QStringList{QStringLiteral("DEMO PTE LTD")});
    EXPECT_EQ(TakenClaimCodes(ClaimCodeTicks(db(), QStringLiteral("U1")), 0), QStringList{QStringLiteral("C2")});
    // Printing saved the tick for U1, as the line above shows, and left the company's ticks alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'MED' AND SELECTED = 'T'"), 0);
}

TEST_P(MedRptFormTest, ClinicOptionShowsItsOwnChoicesAndPrintsTheClinicReport)
{
    // Left unticked on purpose: the claim listing would refuse this, while the clinic report must
    // print.
    medCode("C1", "Outpatient", false);
    Claim c{"E1", "C1", "202403", "10.00", 1};
    c.costCentre = "CC1";
    c.clinic = "RAFF";
    claim(c);
    open("1", [&](TFormMedRpt& form) {
        // The choices that belong to the claim listing are hidden, and the sort box is reused for
        // the choice of doctor, hence its changed label.
        EXPECT_FALSE(form.wwDBComboBoxAppr->isVisible());
        EXPECT_FALSE(form.CheckBoxBatch->isVisible());
        EXPECT_FALSE(form.wwDBComboBoxType->isVisible());
        EXPECT_FALSE(form.CheckBoxTerm->isVisible());
        EXPECT_TRUE(form.CheckBoxDetail->isVisible());
        EXPECT_EQ(form.LabelSort->text(), QStringLiteral("Option"));
        EXPECT_EQ(form.wwDBComboBoxSort->currentText(), QStringLiteral("Company Doctor"));
        EXPECT_FALSE(form.wwDBComboBoxPrint->isEnabled());
        // No tick: the clinic report takes every claim code.
        form.Button1->click();
    });
    ASSERT_EQ(docs_.size(), 1);
    EXPECT_EQ(docs_[0].caption, QStringLiteral("Claim Report"));
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("grandTotal3")), QStringList{QStringLiteral("10.00")});
}

TEST_P(MedRptFormTest, FlexiWorkbookFromTheDialog)
{
    medCode("C1", "Outpatient", true);
    claim({"E1", "C1", "202403", "12.00", 1});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flexi.xls"));
    QString opened;
    open("0", [&](TFormMedRpt& form) {
        // The path and the opening of the finished file are replaced by the test's own functions,
        // so the run needs no user to choose a file and starts no other program.
        form.setWorkbookPath([&] { return path; });
        form.setOpenWorkbook([&](const QString& p) { opened = p; });
        // The file type and the second period show only once the flexi report is chosen, so this
        // comes before the file type is set.
        form.wwCbFlexi->setChecked(true);
        EXPECT_TRUE(form.wwCbFileType->isVisible());
        EXPECT_TRUE(form.wwCbPrintPeriod2->isVisible());
        // The second entry writes a workbook in place of a printed report, which is why docs_
        // stays empty at the end.
        form.wwCbFileType->setCurrentIndex(1);
        form.Button1->click();
    });
    EXPECT_EQ(opened, path);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(prompt_.last(), QStringLiteral("PROCESS COMPLETED."));
    EXPECT_TRUE(docs_.isEmpty());
}

VELTO_DB_TEST_SUITE(ClaimReportTest);
// The form tests need an instantiation of their own. Inheriting from ClaimReportTest shares its
// helpers but neither its tests nor its instantiation.
VELTO_DB_TEST_SUITE(MedRptFormTest);

} // namespace
} // namespace velto::test
