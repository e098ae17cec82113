// The leave entitlement reports of the HR criteria dialog, on both
// engines: the leave year each record is matched with (set-up, scheme,
// anniversary, budget flag), the ledger figures of the login month, the
// leave approved in advance, the month-by-month leave taken, the sort
// orders, the employee and leave-code tests, and the dialog's entitlement
// mode handing its format to the run.

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "reports/leave/forms/leave_entitlement_commands.h"
#include "reports/leave/leave_entitlement_report.h"
#include "reports/leave/tables.h"
#include "setup/tables.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace velto::reports;

QString q(const char* t) { return QString::fromLatin1(t); }
// Quarter days and four-decimal accruals such as 1.1667 stay exact decimals when read from text; a
// bad literal throws.
Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

TEST(LeaveEntitlementRules, LeaveYearOfARecord)
{
    // Set-up rows: a calendar year, and a year from April.
    const EntitlementSetup calendar{q("2024"), q("F"), 2024, 1};
    // The fields are the leave year's label, the proration method, and the year and month in which
    // the set-up's leave year starts.
    const EntitlementSetup april{q("2024"), q("F"), 2024, 4};
    const EntitlementSetup anniversaryA{q("2024"), q("A"), 2024, 1};
    const EntitlementSetup anniversaryZ{q("2024"), q("Z"), 2024, 1};
    // The two labels are separate because they can differ: one names the entitlement year and the
    // other the ledger year. The month is the login month's two-digit place in the leave year, or
    // "0" when it falls outside the twelve months.
    struct Case {
        const char* what;
        const EntitlementSetup* setup;
        bool byScheme;
        const char* period;
        const char* code;
        const char* flag;
        QDate start;
        const char* label;
        const char* ledgerLabel;
        int startYear, startMonth;
        const char* month;
    };
    // Service from November 2019 puts March 2024 in the year begun in November 2023, as its fifth
    // month. Service from November 2024 has not begun by then, so the month is "0", as it is for
    // January 2025 in the calendar year 2024. Service from March 2015 makes February 2024 month 12
    // of the year begun in March 2023. Under method A, sick leave keeps the set-up's label 2024,
    // yet its ledger is read under 2023.
    const Case cases[] = {
        {"anniversary A, served from Nov 2019", &anniversaryA, false, "202403", "ANNU", "", QDate(2019, 11, 15), "2023",
         "2023", 2023, 11, "05"},
        {"anniversary A, served from Nov 2024", &anniversaryA, false, "202403", "ANNU", "", QDate(2024, 11, 15), "2024",
         "2024", 2024, 11, "0"},
        {"anniversary A, sick leave keeps the set-up's year", &anniversaryA, false, "202403", "SICK", "",
         QDate(2019, 11, 15), "2024", "2023", 2023, 11, "05"},
        {"set-up year from January", &calendar, false, "202403", "ANNU", "", QDate(2019, 11, 15), "2024", "2024", 2024, 1,
         "03"},
        {"a login month past the twelve", &calendar, false, "202501", "ANNU", "",
         QDate(2019, 1, 1), "2024", "2024", 2024, 1, "0"},
        {"budget A follows the anniversary", &calendar, false, "202403", "SICK", "A", QDate(2019, 11, 15), "2023", "2023",
         2023, 11, "05"},
        {"budget C, April leave year: the calendar year", &april, false, "202406", "SICK", "C", QDate(2019, 11, 15),
         "2024", "2024", 2024, 1, "06"},
        {"by scheme: budget C over an anniversary method", &anniversaryA, true, "202406", "SICK", "C",
         QDate(2019, 11, 15), "2024", "2024", 2024, 1, "06"},
        {"by scheme: method Z, served from March 2015", &anniversaryZ, true, "202402", "SICK", "", QDate(2015, 3, 1),
         "2023", "2023", 2023, 3, "12"},
        {"by scheme: April set-up", &april, true, "202406", "ANNU", "", QDate(2015, 3, 1), "2024", "2024", 2024, 4, "03"},
    };
    for (const Case& c : cases) {
        const RecordLeaveInput in{q(c.period), q(c.code), q(c.flag), c.start};
        // Both functions take the same input, so one table covers the set-up route and the scheme
        // route; byScheme picks between them.
        const RecordLeaveYear y = c.byScheme ? SchemeRecordYear(*c.setup, in) : EntitlementRecordYear(*c.setup, in);
        EXPECT_EQ(y.label, q(c.label)) << c.what;
        EXPECT_EQ(y.ledgerLabel, q(c.ledgerLabel)) << c.what;
        EXPECT_EQ(y.startYear, c.startYear) << c.what;
        EXPECT_EQ(y.startMonth, c.startMonth) << c.what;
        EXPECT_EQ(y.monthNo, q(c.month)) << c.what;
    }
    // Without a service date there is no anniversary to count from, and the login period's own
    // year is used.
    EXPECT_EQ(AnniversaryLabel(q("202403"), QDate()), q("2024"));
}

TEST(LeaveEntitlementRules, AdvanceApprovedAndMonthlyTaken)
{
    // Leave approved in advance is the year-end taken figure less the login month's: 5.0 - 3.5 =
    // 1.5.
    const Money advance = AdvanceApproved(m("3.5"), m("5.0"));
    EXPECT_EQ(advance.toString(4), q("1.5000"));
    EXPECT_EQ(BalanceAfterAdvance(m("10"), m("2"), m("3.5"), advance).toString(4), q("7.0000"));   // 10 + 2 - 5.0
    EXPECT_EQ(AdvanceApproved(Money(), m("5")).toString(2), q("5.00"));   // no month row: the whole year's

    const auto texts = [](const std::array<Money, 12>& a) {
        QStringList l;
        for (const Money& x : a) l << x.toString(2);
        return l;
    };
    const QString label = q("2024");
    // Ledger figures of leave taken are running totals, so a month's own leave is the difference
    // from the row before: 1.0, then 1.0 - 1.0 = 0, then 3.5 - 1.0 = 2.5. Months without a row
    // stay at zero.
    EXPECT_EQ(texts(MonthlyTaken({{label, q("01"), m("1.0")}, {label, q("02"), m("1.0")}, {label, q("03"), m("3.5")}}, label)),
              QStringList({q("1.00"), q("0.00"), q("2.50"), q("0.00"), q("0.00"), q("0.00"), q("0.00"), q("0.00"),
                           q("0.00"), q("0.00"), q("0.00"), q("0.00")}));
    // A missing month: 0, and the next month counts from the row before.
    const auto gap = MonthlyTaken({{label, q("01"), m("1.0")}, {label, q("03"), m("2.0")}}, label);
    EXPECT_EQ(gap[1].toString(2), q("0.00"));
    // March counts from January because February has no row: 2.0 - 1.0 = 1.0.
    EXPECT_EQ(gap[2].toString(2), q("1.00"));
    // Rows of another calendar year in the same leave year are not months
    // of the label, but they are the row before.
    const auto carried = MonthlyTaken({{q("2023"), q("12"), m("4")}, {label, q("01"), m("5")}}, label);
    // January takes December 2023 as its row before: 5 - 4 = 1.
    EXPECT_EQ(carried[0].toString(2), q("1.00"));
    // The December row belongs to 2023, so it fills no slot of the 2024 label.
    EXPECT_EQ(carried[11].toString(2), q("0.00"));
}

TEST(LeaveEntitlementRules, SortChoices)
{
    struct Case {
        const char* choice;
        EntitlementLayout layout;
        const char* caption;
        const char* order;
    };
    // The order depends on the choice alone, but the caption also depends on the layout: BY
    // SECTION+NAME has the same ORDER BY twice with two captions. Trailing blanks are part of the
    // captions and are compared too.
    const Case cases[] = {
        {"BY EMPLOYEE CODE", EntitlementLayout::Entitlement, "Sorted by : Employee code",
         " ORDER BY EMPLOYEE.EMP_NO, EMPENT.LEAVE_CODE"},
        {"BY NAME", EntitlementLayout::TakenDetail, "Sorted by : Employee Name ",
         " ORDER BY EMPLOYEE.EMP_NAME, EMPENT.LEAVE_CODE"},
        {"BY DEPARTMENT+EMPCODE", EntitlementLayout::SchemeLedger, "Sorted by : Department+Employee#+Leave Code ",
         " ORDER BY EMPSERV.DEPARTMENT, EMPLOYEE.EMP_NO, EMPENT.LEAVE_CODE"},
        {"BY DEPARTMENT+NAME", EntitlementLayout::Entitlement, "Sorted by : Department+Name ",
         " ORDER BY EMPSERV.DEPARTMENT, EMPLOYEE.EMP_NAME, EMPENT.LEAVE_CODE"},
        {"BY SECTION+EMPCODE", EntitlementLayout::Entitlement, "Sorted by : Section_Employee#",
         " ORDER BY EMPLOYEE.SECTION_CODE, EMPLOYEE.EMP_NO, EMPENT.LEAVE_CODE"},
        {"BY SECTION+NAME", EntitlementLayout::TakenDetail, "Sorted by : Section+Name ",
         " ORDER BY EMPLOYEE.SECTION_CODE, EMPLOYEE.EMP_NAME, EMPENT.LEAVE_CODE"},
        {"BY SECTION+NAME", EntitlementLayout::SchemeLedger, "Sorted by : Section+Name+Leave Code",
         " ORDER BY EMPLOYEE.SECTION_CODE, EMPLOYEE.EMP_NAME, EMPENT.LEAVE_CODE"},
        {"BY ANYTHING; DROP TABLE EMPENT", EntitlementLayout::Entitlement, "", ""},
    };
    for (const Case& c : cases) {
        const EntitlementSort sort = EntitlementSortOf(q(c.choice), c.layout);
        EXPECT_EQ(sort.caption, q(c.caption)) << c.choice;
        // The leave code column is an argument, since the same sort serves reports over EMPENT
        // and, as the check after the loop shows, over the work table WKLEAVE.
        EXPECT_EQ(EntitlementOrderBy(sort, q("EMPENT.LEAVE_CODE")), q(c.order)) << c.choice;
    }
    EXPECT_EQ(EntitlementOrderBy(EntitlementSortOf(q("BY NAME"), EntitlementLayout::Entitlement), q("WKLEAVE.LEAVE_CODE")),
              q(" ORDER BY EMPLOYEE.EMP_NAME, WKLEAVE.LEAVE_CODE"));
}

// Sets up a company with wide default criteria and offers helpers that write one record at a time.
// The criteria member keeps its values between runs inside a test, so each test changes just the
// fields it is about.
class LeaveEntitlementReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        reports::registerLeaveReportTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "LEAVESET", "EMPENT", "EMP_LVTX", "LEAV_TRX", "EMPLIEU", "LIEUTRX1",
                      "ALLOCATE", "ALLOCATE_OLD", "PGRP_TRX", "PGRP_HDR", "CUSTOM", "WKLEAVE"});
        ctx.userId = q("HR1");
        ctx.loginPeriod = q("202403");
        ctx.companyName = q("ACME PTE LTD");
        // Every code used here has a description, so the reports print texts such as Finance and
        // not D1.
        for (const auto& [cat, code, desc] :
             {std::tuple{"LEA", "ANNU", "Annual Leave"}, std::tuple{"LEA", "SICK", "Sick Leave"},
              std::tuple{"LEA", "XMAS", "Festive"}, std::tuple{"DEP", "D1", "Finance"}, std::tuple{"DEP", "D2", "Sales"},
              std::tuple{"SEC", "S1", "Payables"}, std::tuple{"SEC", "S2", "Retail"}})
            db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                           {{q("C"), q(cat)}, {q("K"), q(code)}, {q("D"), q(desc)}});
        // The default leave year is the calendar year 2024 with method F, which makes the login
        // period 202403 its month 03.
        leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F");
        // The range ANNU to XMAS takes in SICK as well, since codes are compared as text.
        c.codes = {q("ANNU"), q("XMAS")};
        c.employees = {q("E1"), q("E9")};
        c.departments = {q("D1"), q("D9")};
        // In the entitlement reports this field carries the sort choice, whereas the balance
        // report uses it for the text of a grouping.
        c.group1Text = q("BY EMPLOYEE CODE");
        c.mode = q("ENTITLE");
    }
    // The row carries no scheme, so it serves employees who have no leave year of their own.
    void leaveYear(const char* period, QDate start, QDate end, const char* method)
    {
        db::Query::run(db(), q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) "
                               "VALUES (:P, :S, :E, :M, 'L')"),
                       {{q("P"), q(period)}, {q("S"), start}, {q("E"), end}, {q("M"), q(method)}});
    }
    // An employee needs two rows: EMPLOYEE holds the section and the dates, EMPSERV the user and
    // the department. Left out, the termination date is Qt's null date and the user is the one
    // logged in. The length of service is fixed at 4.5 years.
    void employee(const char* emp, const char* name, const char* dept, const char* section, QDate hired,
                  QDate terminated = QDate(), const char* user = "HR1")
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SECTION_CODE, HIRED_DATE, TERMINATION_DATE) "
                               "VALUES (:E, :N, :S, :H, :T)"),
                       {{q("E"), q(emp)}, {q("N"), q(name)}, {q("S"), q(section)}, {q("H"), hired},
                        {q("T"), db::Value(terminated)}});
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT, LEN_OF_SVS_YRS) VALUES (:E, :U, :D, 4.5)"),
                       {{q("E"), q(emp)}, {q("U"), q(user)}, {q("D"), q(dept)}});
    }
    // The column names mislead here: the forfeited days are stored in [CURRENT], as a negative
    // figure, and the adjustment in AVAIL.
    void entitlement(const char* emp, const char* fin, const char* code, const char* full, const char* bf,
                     const char* forfeit, const char* adjust)
    {
        db::Query::run(db(), q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                               "VALUES (:E, :F, :C, :U, :B, :K, :A)"),
                       {{q("E"), q(emp)}, {q("F"), q(fin)}, {q("C"), q(code)}, {q("U"), m(full)}, {q("B"), m(bf)},
                        {q("K"), m(forfeit)}, {q("A"), m(adjust)}});
    }
    // The month is the place within the leave year, not the calendar month: in an April year,
    // month 11 is February. The leave taken is a running total up to that month. Left out, the
    // calendar year equals the leave year's label, and the description is made from the month,
    // such as Month 03.
    void ledger(const char* emp, const char* fin, const char* code, const char* month, const char* total,
                const char* entitle, const char* take, const char* balance, const char* year = nullptr)
    {
        db::Query::run(db(), q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], [DESC], ENTITLE_DAY, "
                               "TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE) VALUES (:F, :E, :C, :Y, :M, :D, 1.1667, :T, 0, "
                               ":N, :K, :B)"),
                       {{q("F"), q(fin)}, {q("E"), q(emp)}, {q("C"), q(code)}, {q("Y"), q(year ? year : fin)},
                        {q("M"), q(month)}, {q("D"), q("Month ") + q(month)}, {q("T"), m(total)}, {q("N"), m(entitle)},
                        {q("K"), m(take)}, {q("B"), m(balance)}});
    }
    // Sets the format in the shared criteria, so it stays set after the call. A missing report is
    // recorded with ADD_FAILURE because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    report::Document run(int format)
    {
        c.formatIndex = format;
        ui::CountingProgress progress;
        const auto prepared = RunEntitlementReport(db(), ctx, c, prompt, progress);
        if (!prepared) {
            ADD_FAILURE() << "no report for format " << format;
            return {};
        }
        return report::layout(*prepared);
    }
    LeaveReportContext ctx;
    ReportCriteria c;
    ui::ScriptedPrompt prompt;
};

TEST_P(LeaveEntitlementReportTest, BalanceWithLeaveApprovedInAdvance)
{
    employee("E1", "Alice", "D1", "S1", QDate(2019, 11, 15));
    employee("E2", "Bob", "D2", "S2", QDate(2020, 2, 1));
    entitlement("E1", "2024", "ANNU", "14", "2", "0", "0");
    entitlement("E2", "2024", "ANNU", "14", "1.5", "0", "0");
    entitlement("E1", "2023", "ANNU", "14", "9", "0", "0");   // another year: not listed
    // Two rows drive E1's figures: month 03 gives the entitlement and the leave taken so far,
    // month 12 the leave taken for the whole year. The difference, 5.0 - 3.5 = 1.5, is the leave
    // approved in advance.
    ledger("E1", "2024", "ANNU", "03", "3.5", "3.5", "3.5", "2");
    ledger("E1", "2024", "ANNU", "12", "14", "14", "5.0", "11");
    ledger("E2", "2024", "ANNU", "12", "14", "14", "2", "13.5");   // no March row
    c.subTotal = true;
    const report::Document doc = run(3);
    EXPECT_EQ(doc.caption, q("Leave Entitlement Report"));
    EXPECT_EQ(doc.textsOf(q("title")).value(0), q("Leave Balance Report as at 03/2024"));
    EXPECT_EQ(doc.textsOf(q("EMP_NO")), QStringList({q("E1"), q("E2")}));
    EXPECT_EQ(doc.textsOf(q("DEPT_TEXT")), QStringList({q("Finance"), q("Sales")}));
    // E2 has no row for March, so the entitlement and the leave taken are zero and the whole
    // year's 2.00 counts as approved in advance.
    EXPECT_EQ(doc.textsOf(q("CURRENT")), QStringList({q("3.50"), q("0.00")}));
    EXPECT_EQ(doc.textsOf(q("TAKEN")), QStringList({q("3.50"), q("0.00")}));
    EXPECT_EQ(doc.textsOf(q("ADV_APPROVED")), QStringList({q("1.50"), q("2.00")}));
    // CURRENT + BF - (TAKEN + ADV): 3.5 + 2 - 5.0; 0 + 1.5 - 2.
    EXPECT_EQ(doc.textsOf(q("BALANCE")), QStringList({q("0.50"), q("-0.50")}));
    // The grand totals add the two lines: 1.5 + 2 = 3.5 approved in advance, and 0.5 - 0.5 = 0 as
    // the balance.
    EXPECT_EQ(doc.textsOf(q("grand:ADV_APPROVED")), QStringList({q("3.50")}));
    EXPECT_EQ(doc.textsOf(q("grand:BALANCE")), QStringList({q("0.00")}));
    EXPECT_EQ(doc.textsOf(q("sorted")).value(0), q("Sorted by : Employee code"));
    EXPECT_EQ(doc.textsOf(q("codes")).value(0), q("Leave Code : From ANNU To XMAS"));
    c.subTotal = false;
    // Without the total switch the total line is absent, not printed as zero.
    EXPECT_TRUE(run(3).textsOf(q("grand:BALANCE")).isEmpty());
}

TEST_P(LeaveEntitlementReportTest, EmployeeAndLeaveCodeTests)
{
    // Login March 2024.
    employee("E1", "Stays", "D1", "S1", QDate(2019, 1, 1));
    employee("E2", "Left last year", "D1", "S1", QDate(2019, 1, 1), QDate(2023, 12, 31));
    employee("E3", "Leaves in March", "D1", "S1", QDate(2019, 1, 1), QDate(2024, 3, 15));
    employee("E4", "Leaves in April", "D1", "S1", QDate(2019, 1, 1), QDate(2024, 4, 1));
    employee("E5", "Leaves next year", "D1", "S1", QDate(2019, 1, 1), QDate(2025, 2, 1));
    employee("E6", "Another user's", "D1", "S1", QDate(2019, 1, 1), QDate(), "OTHER");
    // All six employees get the same records for three codes, so nothing but the dates and the
    // user can decide who is listed.
    for (const char* e : {"E1", "E2", "E3", "E4", "E5", "E6"}) {
        for (const char* code : {"ANNU", "SICK", "XMAS"}) {
            entitlement(e, "2024", code, "14", "0", "0", "0");
            ledger(e, "2024", code, "03", "3", "3", "1", "2");
        }
    }
    // An employee is printed once for each leave code in the range, so repeated numbers are
    // dropped before the comparison.
    const auto listed = [&] {
        QStringList out;
        const report::Document doc = run(3);
        const QStringList emps = doc.textsOf(q("EMP_NO"));
        for (int i = 0; i < emps.size(); ++i) out << emps[i];
        out.removeDuplicates();
        return out;
    };
    c.includeTerminated = true;
    // E2 left in December 2023, before the leave year began, and stays out even when leavers are
    // included. E6 belongs to another user.
    EXPECT_EQ(listed(), QStringList({q("E1"), q("E3"), q("E4"), q("E5")}));
    c.includeTerminated = false;
    // Without leavers, E3 goes because the 15 March date lies in the login month. E4 and E5 leave
    // after that month and still count as employed.
    EXPECT_EQ(listed(), QStringList({q("E1"), q("E4"), q("E5")}));
    // Annual and sick leave only, whatever the range; then the range.
    c.employees = {q("E1"), q("E1")};
    c.annualAndSickOnly = true;
    c.codes = {q("XMAS"), q("XMAS")};
    // Two rows, annual and sick, although the range names XMAS alone: this switch replaces the
    // range. With it off, the range applies again and gives one row.
    EXPECT_EQ(run(3).rows, 2);
    c.annualAndSickOnly = false;
    EXPECT_EQ(run(3).rows, 1);
    c.codes = {q("ANNU"), QString()};   // an empty to-code lets nothing through
    EXPECT_EQ(run(3).rows, 0);
    // Ticked codes narrow the ledger reports' statement.
    c.codes = {q("ANNU"), q("XMAS")};
    // The range still covers the three codes, so the single Sick Leave line comes from the ticked
    // code. The employee range is E1 to E1 from the step before.
    c.selectedCodes = {q("SICK")};
    const report::Document ytd = run(1);
    EXPECT_EQ(ytd.textsOf(q("leavecode")), QStringList({q("Sick Leave")}));
    // A hostile employee range is a bound value: nothing widens.
    c.selectedCodes.clear();
    c.employees = {q("E1' OR '1'='1"), q("E1' OR '1'='1")};
    // The quotes are part of the compared text, and no employee number equals it, so no row is
    // found.
    EXPECT_EQ(run(2).rows, 0);
}

TEST_P(LeaveEntitlementReportTest, DetailedReportFromTheWorkRowsBySection)
{
    employee("E1", "Alice", "D1", "S2", QDate(2019, 1, 1));
    employee("E2", "Bob", "D1", "S1", QDate(2019, 1, 1));
    employee("E3", "Carol", "D2", "S3", QDate(2019, 1, 1));
    // The three employees share the same figures, so the order and the section range alone tell
    // the lines apart.
    for (const char* e : {"E1", "E2", "E3"}) {
        entitlement(e, "2024", "ANNU", "14", "2.5", "-1", "1");
        ledger(e, "2024", "ANNU", "03", "3.5", "3.25", "1.5", "5.5");
        ledger(e, "2024", "ANNU", "12", "14", "14", "1.5", "16");
    }
    c.group1Text = q("BY SECTION+EMPCODE");
    // With this set, the department range in the criteria is read as a range of section codes, so
    // S1 to S2 leaves out E3 in S3.
    c.sectionRange = true;
    c.departments = {q("S1"), q("S2")};
    c.subTotal = true;
    const report::Document doc = run(0);
    // Format 0 first fills the user's work rows and then prints from them, as the count at the end
    // of the test confirms.
    EXPECT_EQ(doc.textsOf(q("title")).value(0), q("Leave Entitlement Detailed Report as at 03/2024"));
    EXPECT_EQ(doc.textsOf(q("sorted")).value(0), q("Sorted by : Section_Employee#"));
    // Section S1 before S2; S3 outside the range.
    EXPECT_EQ(doc.textsOf(q("employee")), QStringList({q("E2"), q("E1")}));
    EXPECT_EQ(doc.textsOf(q("deptlabel")).value(0), q("Section :"));
    EXPECT_EQ(doc.textsOf(q("depttext")), QStringList({q("Payables"), q("Retail")}));
    EXPECT_EQ(doc.textsOf(q("LEAVE_DESC")), QStringList({q("Annual Leave"), q("Annual Leave")}));
    // The work rows' figures: the year's entitlement, the month's ledger.
    EXPECT_EQ(doc.textsOf(q("FULL")), QStringList({q("14.00"), q("14.00")}));
    EXPECT_EQ(doc.textsOf(q("BF")), QStringList({q("2.50"), q("2.50")}));
    EXPECT_EQ(doc.textsOf(q("AVAIL")), QStringList({q("1.00"), q("1.00")}));
    EXPECT_EQ(doc.textsOf(q("FORFEIT")), QStringList({q("-1.00"), q("-1.00")}));
    // Here CURRENT is the ledger's running total, 3.50, and not the EMPENT column of the same
    // name, whose -1 appears as FORFEIT. AENTITLE is the ledger's separate entitled figure, 3.25.
    EXPECT_EQ(doc.textsOf(q("CURRENT")), QStringList({q("3.50"), q("3.50")}));
    EXPECT_EQ(doc.textsOf(q("AENTITLE")), QStringList({q("3.25"), q("3.25")}));
    EXPECT_EQ(doc.textsOf(q("TAKEN")), QStringList({q("1.50"), q("1.50")}));
    EXPECT_EQ(doc.textsOf(q("BALANCE")), QStringList({q("5.50"), q("5.50")}));
    // Every section has one line, so its subtotal repeats that line, while the grand total adds
    // both: 3.5 + 3.5 = 7.
    EXPECT_EQ(doc.textsOf(q("subtotal:TAKEN")), QStringList({q("1.50"), q("1.50")}));
    EXPECT_EQ(doc.textsOf(q("grand:CURRENT")), QStringList({q("7.00")}));
    EXPECT_EQ(doc.textsOf(q("datetext")).value(0), q("Hired Date : 01/01/2019"));
    // The work rows stay the user's.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM WKLEAVE WHERE USERID = 'HR1'")).asInt(), 2);
}

TEST_P(LeaveEntitlementReportTest, LedgerOfTheSchemesLeaveYear)
{
    // Scheme S-APR's group keeps a leave year from April (anniversary
    // mode); the calendar year serves the others.
    ctx.anniversaryMode = true;
    ctx.loginPeriod = q("202406");
    // The link takes two steps: the employee's scheme S-APR names a CODE row, whose N1CLAIM holds
    // the group GAPR, and LEAVESET keeps that group's year under SCHEME.
    db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC], N1CLAIM) VALUES ('LSC', 'S-APR', 'April', 'GAPR')"));
    // The label is 2025 although the year starts in April 2024. The login month June 2024 lies in
    // it, so E2 is matched with 2025 and E1, who has no scheme, with 2024.
    db::Query::run(db(), q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY, SCHEME) "
                           "VALUES ('2025', :S, :E, 'F', 'L', 'GAPR')"),
                   {{q("S"), QDate(2024, 4, 1)}, {q("E"), QDate(2025, 3, 31)}});
    employee("E1", "Alice", "D1", "S1", QDate(2019, 1, 1));
    employee("E2", "Bob", "D1", "S1", QDate(2019, 1, 1));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET LEAVE_SCHEME = 'S-APR' WHERE EMP_NO = 'E2'"));
    entitlement("E1", "2024", "ANNU", "14", "1", "0", "0");
    entitlement("E2", "2025", "ANNU", "21", "2", "-0.5", "0.25");
    entitlement("E2", "2024", "ANNU", "21", "2", "0", "0");   // not E2's year
    // The months go in backwards, so the ascending order expected below must come from the report
    // and not from the order of the inserts.
    for (int mo = 12; mo >= 1; --mo) {
        const QByteArray month = QByteArray::number(mo).rightJustified(2, '0');
        ledger("E1", "2024", "ANNU", month.constData(), "1", "1", "0", "1");
    }
    ledger("E2", "2025", "ANNU", "03", "5.25", "5.25", "1", "6.25");
    ledger("E2", "2025", "ANNU", "12", "20.5", "20.5", "1", "21.5");
    // A year-end row under the label 2024 with figures of 9: if the wrong year were matched for
    // E2, 9.00 would replace 20.50.
    ledger("E2", "2024", "ANNU", "12", "9", "9", "9", "9");
    c.codes = {q("ANNU"), q("ANNU")};
    const report::Document doc = run(1);
    EXPECT_EQ(doc.textsOf(q("employee")), QStringList({q("E1"), q("E2")}));
    // The entitlement comes from the ledger row of month 12, not from the entitlement record,
    // which holds 14 for E1 and 21 for E2.
    EXPECT_EQ(doc.textsOf(q("entitlement")), QStringList({q("1.00"), q("20.50")}));   // the year-end totals
    EXPECT_EQ(doc.textsOf(q("forfeit")), QStringList({q("0.00"), q("-0.50")}));
    EXPECT_EQ(doc.textsOf(q("adjust")), QStringList({q("0.00"), q("0.25")}));
    EXPECT_EQ(doc.textsOf(q("currentperiod")).value(0), q("Current Period : 202406"));
    EXPECT_EQ(doc.textsOf(q("query")).value(0), q("Query : ALL"));
    QStringList months;
    // The expected list is E1's twelve months in order, followed by E2's two, months 03 and 12.
    for (int mo = 1; mo <= 12; ++mo) months << QStringLiteral("Month %1").arg(mo, 2, 10, QLatin1Char('0'));
    months << q("Month 03") << q("Month 12");
    EXPECT_EQ(doc.textsOf(q("ledger:DESC")), months);
    // The first twelve texts belong to E1, so skipping them leaves E2's two rows.
    EXPECT_EQ(doc.textsOf(q("ledger:TXTOTAL")).mid(12), QStringList({q("5.25"), q("20.50")}));
    EXPECT_EQ(doc.caption, q("Leave Entitlement Report"));
}

TEST_P(LeaveEntitlementReportTest, LeaveTakenInEachMonth)
{
    employee("E1", "Alice", "D1", "S1", QDate(2019, 1, 1));
    employee("E2", "Bob", "D1", "S1", QDate(2019, 1, 1));
    entitlement("E1", "2024", "ANNU", "14", "2", "0", "1");
    entitlement("E2", "2024", "ANNU", "14", "0", "0", "0");
    // The running totals 1.0, 1.0, 3.5 and 3.5 for months 01, 02, 03 and 12 become 1.00, 0.00,
    // 2.50 and 0.00 in the monthly columns.
    ledger("E1", "2024", "ANNU", "01", "1.1667", "1.1667", "1.0", "2.1667");
    ledger("E1", "2024", "ANNU", "02", "2.3333", "2.3333", "1.0", "3.3333");
    ledger("E1", "2024", "ANNU", "03", "3.5", "3.5", "3.5", "2");
    ledger("E1", "2024", "ANNU", "12", "14", "14", "3.5", "12.5");
    ledger("E2", "2024", "ANNU", "01", "1", "1", "1.0", "0");
    ledger("E2", "2024", "ANNU", "03", "3", "3", "2.0", "1");
    c.subTotal = true;
    const report::Document doc = run(2);
    EXPECT_EQ(doc.caption, q("Leave Entitlement Detailed Report"));
    EXPECT_EQ(doc.page.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.textsOf(q("TAKE1")), QStringList({q("1.00"), q("1.00")}));
    EXPECT_EQ(doc.textsOf(q("TAKE2")), QStringList({q("0.00"), q("0.00")}));
    // E2 has no February row, so March counts from January: 2.0 - 1.0 = 1.00.
    EXPECT_EQ(doc.textsOf(q("TAKE3")), QStringList({q("2.50"), q("1.00")}));
    EXPECT_EQ(doc.textsOf(q("TAKE4")), QStringList({q("0.00"), q("0.00")}));
    EXPECT_EQ(doc.textsOf(q("TAKE12")), QStringList({q("0.00"), q("0.00")}));
    // The yearly figure is the sum of the monthly columns: 1.0 + 2.5 = 3.50 for E1 and 1.0 + 1.0 =
    // 2.00 for E2.
    EXPECT_EQ(doc.textsOf(q("TTAKEN")), QStringList({q("3.50"), q("2.00")}));
    // E2's entitlement record says 14, yet the column shows 0.00, because the figure is read from
    // the ledger's month 12.
    EXPECT_EQ(doc.textsOf(q("FULL_ENT")), QStringList({q("14.00"), q("0.00")}));   // E2: no year-end row
    EXPECT_EQ(doc.textsOf(q("CURRENT")), QStringList({q("3.50"), q("3.00")}));
    EXPECT_EQ(doc.textsOf(q("AENTITLE")), QStringList({q("3.50"), q("3.00")}));
    EXPECT_EQ(doc.textsOf(q("AVAIL")), QStringList({q("1.00"), q("0.00")}));
    EXPECT_EQ(doc.textsOf(q("grand:TTAKEN")), QStringList({q("5.50")}));
    EXPECT_EQ(doc.textsOf(q("heading:TAKE1")).value(0), q("T01"));
    EXPECT_EQ(doc.textsOf(q("title")).value(0), q("Leave Entitlement Detailed Report"));
    EXPECT_EQ(doc.textsOf(q("query")).value(0), q("Query       : ALL"));
    // This is the fixed 4.5 years that the employee helper stores.
    EXPECT_EQ(doc.textsOf(q("serviceyears")).value(0), q("4.50"));
}

TEST_P(LeaveEntitlementReportTest, LeaveTakenOfAnAprilLeaveYear)
{
    // The leave year from April 2023 holds March 2024: its rows are read.
    db::Query::run(db(), q("DELETE FROM LEAVESET"));
    leaveYear("2023", QDate(2023, 4, 1), QDate(2024, 3, 31), "F");
    employee("E1", "Alice", "D1", "S1", QDate(2019, 1, 1));
    entitlement("E1", "2023", "ANNU", "14", "0", "0", "0");
    entitlement("E1", "2024", "ANNU", "14", "0", "0", "0");
    ledger("E1", "2023", "ANNU", "11", "13", "13", "2", "11");   // February 2024
    ledger("E1", "2023", "ANNU", "12", "14", "14", "4.5", "9.5");
    // A row with the same month number under the label 2024; if it were read, the taken figure
    // would start from 9 instead of 4.5.
    ledger("E1", "2024", "ANNU", "12", "14", "14", "9", "5");
    const report::Document doc = run(2);
    EXPECT_EQ(doc.textsOf(q("employee")), QStringList({q("E1")}));
    EXPECT_EQ(doc.textsOf(q("CURRENT")), QStringList({q("14.00")}));   // month 12 of the year
    // The login month is month 12 of this year, so its own leave is 4.5 - 2 = 2.50.
    EXPECT_EQ(doc.textsOf(q("TAKE12")), QStringList({q("2.50")}));
}

TEST_P(LeaveEntitlementReportTest, DialogRunsTheChosenFormat)
{
    employee("E1", "Alice", "D1", "S1", QDate(2019, 1, 1));
    entitlement("E1", "2024", "ANNU", "14", "2", "0", "0");
    ledger("E1", "2024", "ANNU", "03", "3.5", "3.5", "3.5", "2");
    ledger("E1", "2024", "ANNU", "12", "14", "14", "5.0", "11");
    TFormCarDia dialog(db(), ctx, prompt, q("ENTITLE"));
    EXPECT_EQ(dialog.windowTitle(), q("Leave Entitlement Report dialog"));
    auto* format = dialog.findChild<QComboBox*>(q("wwDBComboBox1"));
    // The entitlement mode offers four formats where the balance mode has three. The assertion is
    // fatal because the test goes on to select index 3.
    ASSERT_EQ(format->count(), 4);
    EXPECT_EQ(format->itemData(3).toString(), q("Tolvenmarsh Leave Balance Report"));
    auto* sort = dialog.findChild<QComboBox*>(q("wwDBComboBox3"));
    EXPECT_EQ(sort->currentText(), q("BY EMPLOYEE CODE"));
    ui::CountingProgress progress;
    QList<report::Document> shown;
    // The callback does what the dialog's user would get, but the viewer collects the documents in
    // a list, so their order is the order of the clicks.
    dialog.setRun(q("ENTITLE"), [&](const ReportCriteria& cr) {
        RunEntitlementFromDialog(db(), ctx, cr, prompt, progress, [&](const report::Document& d) { shown << d; }, &dialog);
    });
    auto* preview = dialog.findChild<QPushButton*>(q("BitBtn2"));
    format->setCurrentIndex(3);
    preview->click();
    format->setCurrentIndex(2);
    preview->click();
    ASSERT_EQ(shown.size(), 2) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(shown[0].textsOf(q("ADV_APPROVED")), QStringList({q("1.50")}));
    // The first row of the year is its own month's taken.
    EXPECT_EQ(shown[1].textsOf(q("TAKE3")), QStringList({q("3.50")}));
    // The next row after March is the year-end one, so the leave between them lands in month 12:
    // 5.0 - 3.5 = 1.50. With March's 3.50 the year comes to 5.00.
    EXPECT_EQ(shown[1].textsOf(q("TAKE12")), QStringList({q("1.50")}));
    EXPECT_EQ(shown[1].textsOf(q("TTAKEN")), QStringList({q("5.00")}));
    // A format typed beyond the four runs nothing.
    format->setEditable(true);
    // Index -1 means that no entry is selected, which is how an editable combo box stands when its
    // text matches none.
    format->setCurrentIndex(-1);
    preview->click();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(preview->isEnabled());
}

TEST_P(LeaveEntitlementReportTest, RangeIsCheckedWhenTheFocusLeavesTheRanges)
{
    employee("E1", "Alice", "D1", "S1", QDate(2019, 1, 1));
    employee("E2", "Bob", "D1", "S1", QDate(2019, 1, 1));
    TFormCarDia dialog(db(), ctx, prompt, q("ENTITLE"));
    // Focus changes are delivered only to an active window, so the dialog is shown and activated,
    // and the test stops here if that does not happen.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* code1 = dialog.findChild<QComboBox*>(q("wwDBLookupCombo1"));
    auto* code2 = dialog.findChild<QComboBox*>(q("wwDBLookupCombo2"));
    auto* emp1 = dialog.findChild<QComboBox*>(q("wwDBLookupComboEmpNo1"));
    auto* format = dialog.findChild<QComboBox*>(q("wwDBComboBox1"));
    // Counts the messages instead of looking for one, so a check that fires twice or too early is
    // noticed.
    const auto invalid = [&] { return int(prompt.texts().count(q("Invalid Leave range !"))); };
    code1->setFocus();
    code1->setCurrentIndex(code1->findText(q("XMAS")));
    // Within the ranges nothing is checked yet.
    code2->setFocus();
    code2->setCurrentIndex(code2->findText(q("SICK")));
    // The range is already reversed, XMAS to SICK, but the focus moves to another range field, so
    // the check still waits.
    emp1->setFocus();
    EXPECT_EQ(invalid(), 0);
    // The format box lies outside the ranges; reaching it triggers the check, which reports once.
    format->setFocus();
    EXPECT_EQ(invalid(), 1);
    EXPECT_EQ(code1->currentText(), q("XMAS"));   // the criteria stay as typed
    // Equal values pass.
    code2->setFocus();
    code2->setCurrentIndex(code2->findText(q("XMAS")));
    format->setFocus();
    // The count is still 1 from before: XMAS to XMAS is a valid range and adds no message.
    EXPECT_EQ(invalid(), 1);
    // A reversed employee range has its own message.
    emp1->setFocus();
    emp1->setCurrentIndex(emp1->findText(q("E2")));
    // The upper end is set to the first employee, E1, without taking the focus, so the range is E2
    // to E1 when the focus leaves from the lower field.
    dialog.findChild<QComboBox*>(q("wwDBLookupComboEmpNo2"))->setCurrentIndex(0);
    format->setFocus();
    EXPECT_TRUE(prompt.texts().contains(q("Invalid Employee range !")));
}

TEST_P(LeaveEntitlementReportTest, ManyEmployeesReadTheLedgerInOneGo)
{
    // Past a hundred employees the ledger is read once for all; each
    // employee still gets his own rows.
    db::Transaction tx(db());
    for (int i = 1; i <= 120; ++i) {
        const QByteArray e = "E" + QByteArray::number(i).rightJustified(3, '0');
        // The leave taken varies with the number, from 0.25 to 6.25, so rows handed to the wrong
        // employee would change the result.
        const QByteArray take = QByteArray::number(i % 7) + ".25";
        employee(e.constData(), "Name", "D1", "S1", QDate(2019, 1, 1));
        entitlement(e.constData(), "2024", "ANNU", "14", "1", "0", "0");
        ledger(e.constData(), "2024", "ANNU", "03", "3.5", "3.5", take.constData(), "2");
        ledger(e.constData(), "2024", "ANNU", "12", "14", "14", "7.5", "8");
    }
    tx.commit();
    // The numbers are padded to three digits, so their text order matches their numeric order and
    // the range covers the 120.
    c.employees = {q("E001"), q("E999")};
    const report::Document doc = run(3);
    ASSERT_EQ(doc.rows, 120);
    const QStringList emps = doc.textsOf(q("EMP_NO"));
    const QStringList advance = doc.textsOf(q("ADV_APPROVED"));
    struct Case { const char* emp; const char* advance; };
    // The advance is 7.5 less the March figure. For E013, 13 % 7 = 6 gives 6.25 taken and 1.25 in
    // advance; for E007 the remainder is 0, giving 0.25 and 7.25. E001 and E120 share remainder 1
    // and so 6.25.
    for (const Case& k : {Case{"E001", "6.25"}, Case{"E007", "7.25"}, Case{"E013", "1.25"}, Case{"E120", "6.25"}})
        EXPECT_EQ(advance.value(int(emps.indexOf(q(k.emp)))), q(k.advance)) << k.emp;
}

TEST_P(LeaveEntitlementReportTest, LeaveTakenUnderAnniversaryYearsReadsEveryYear)
{
    // Anniversary years: no year condition; each record keeps the year of
    // its own anniversary (service from November: 2023 at March 2024).
    db::Query::run(db(), q("UPDATE LEAVESET SET PRORATE_METHOD = 'A'"));
    employee("E1", "Alice", "D1", "S1", QDate(2019, 11, 15));
    employee("E2", "Bob", "D1", "S1", QDate(2019, 2, 1));
    entitlement("E1", "2023", "ANNU", "14", "0", "0", "0");
    // E1 has records for both labels, but service from November puts March 2024 in the year 2023,
    // so this one must not add a second line.
    entitlement("E1", "2024", "ANNU", "14", "0", "0", "0");
    entitlement("E2", "2024", "ANNU", "14", "0", "0", "0");
    ledger("E1", "2023", "ANNU", "05", "5.8333", "5.8333", "2", "3.8333");
    ledger("E2", "2024", "ANNU", "02", "2.3333", "2.3333", "1", "1.3333");
    const report::Document doc = run(2);
    EXPECT_EQ(doc.textsOf(q("employee")), QStringList({q("E1"), q("E2")}));
    // E1's fifth month from November, E2's second from February.
    EXPECT_EQ(doc.textsOf(q("CURRENT")), QStringList({q("5.83"), q("2.33")}));
    // The column is the month of the employee's own leave year, so the same login month fills
    // TAKE5 for E1 and TAKE2 for E2. Neither has an earlier row, so the whole running total
    // counts.
    EXPECT_EQ(doc.textsOf(q("TAKE5")), QStringList({q("2.00"), q("0.00")}));
    EXPECT_EQ(doc.textsOf(q("TAKE2")), QStringList({q("0.00"), q("1.00")}));
}

TEST_P(LeaveEntitlementReportTest, SectionSortChosenInTheDialogSelectsBySection)
{
    // Department and section are crossed on purpose: E1 is in D1 and S2, E2 in D2 and S1.
    // Filtering by the wrong column would therefore pick the wrong employee.
    employee("E1", "Alice", "D1", "S2", QDate(2019, 1, 1));
    employee("E2", "Bob", "D2", "S1", QDate(2019, 1, 1));
    for (const char* e : {"E1", "E2"}) {
        entitlement(e, "2024", "ANNU", "14", "0", "0", "0");
        ledger(e, "2024", "ANNU", "03", "3.5", "3.5", "1", "2.5");
    }
    TFormCarDia dialog(db(), ctx, prompt, q("ENTITLE"));
    auto* sort = dialog.findChild<QComboBox*>(q("wwDBComboBox3"));
    sort->setCurrentIndex(sort->findText(q("BY SECTION+NAME")));
    // Setting the index in code opens no list, so the handler for its closing is called directly;
    // it is what switches the range from departments to sections.
    dialog.wwDBComboBox3CloseUp();
    auto* dept1 = dialog.findChild<QComboBox*>(q("wwDBLookupComboDept1"));
    auto* dept2 = dialog.findChild<QComboBox*>(q("wwDBLookupComboDept2"));
    EXPECT_EQ(dept1->currentText(), q("S1"));   // the range lists the sections now
    EXPECT_EQ(dept2->currentText(), q("S2"));
    // Narrows the range to S1 to S1, which leaves E2 alone.
    dept2->setCurrentIndex(dept2->findText(q("S1")));
    ui::CountingProgress progress;
    QList<report::Document> shown;
    dialog.setRun(q("ENTITLE"), [&](const ReportCriteria& cr) {
        RunEntitlementFromDialog(db(), ctx, cr, prompt, progress, [&](const report::Document& d) { shown << d; }, &dialog);
    });
    auto* format = dialog.findChild<QComboBox*>(q("wwDBComboBox1"));
    // Format 0 prints from the work rows and format 2 from the ledger, so the section range is
    // tested on both routes.
    for (int f : {0, 2}) {
        format->setCurrentIndex(f);
        dialog.findChild<QPushButton*>(q("BitBtn2"))->click();
    }
    ASSERT_EQ(shown.size(), 2) << prompt.texts().join(q("|")).toStdString();
    for (const report::Document& d : shown) {
        EXPECT_EQ(d.textsOf(q("employee")), QStringList({q("E2")}));   // section S1 only
        EXPECT_EQ(d.textsOf(q("deptlabel")).value(0), q("Section :"));
        EXPECT_EQ(d.textsOf(q("depttext")).value(0), q("Payables"));
    }
    EXPECT_EQ(shown[0].textsOf(q("sorted")).value(0), q("Sorted by : Section+Name"));
    // The two layouts have captions that differ by a trailing blank, so they are compared one by
    // one and not in the loop.
    EXPECT_EQ(shown[1].textsOf(q("sorted")).value(0), q("Sorted by : Section+Name "));
}

TEST_P(LeaveEntitlementReportTest, OlderWorkTableReadsTheEntitlementRows)
{
    // A work table from before the ledger figures: the detailed report
    // reads the entitlement rows and the ledger itself.
    employee("E1", "Alice", "D1", "S1", QDate(2019, 1, 1));
    entitlement("E1", "2024", "ANNU", "14", "2.5", "-1", "1");
    ledger("E1", "2024", "ANNU", "03", "3.5", "3.25", "1.5", "5.5");
    // Without this column the work table looks like the older one, and the report has to take its
    // figures from elsewhere.
    db::Query::run(db(), q("ALTER TABLE WKLEAVE DROP COLUMN TXTOTAL"));
    // The report is prepared directly and not through the run helper, so no work rows are built
    // for it first.
    const report::Document doc = report::layout(PrepareEntitlementDetailedReport(db(), ctx, c, prompt));
    EXPECT_EQ(doc.textsOf(q("employee")), QStringList({q("E1")}));
    // The ledger has no row for month 12 here, so the 14.00 can come from the entitlement record
    // alone.
    EXPECT_EQ(doc.textsOf(q("FULL")), QStringList({q("14.00")}));   // the entitlement row's
    EXPECT_EQ(doc.textsOf(q("CURRENT")), QStringList({q("3.50")}));
    EXPECT_EQ(doc.textsOf(q("AENTITLE")), QStringList({q("3.25")}));
    EXPECT_EQ(doc.textsOf(q("BALANCE")), QStringList({q("5.50")}));
    // No allocations are stored in this test, and the column shows zero instead of a blank.
    EXPECT_EQ(doc.textsOf(q("ALLOCATED_DAYS")), QStringList({q("0.00")}));
}

// Without an instantiation gtest would not run the TEST_P cases of this fixture.
VELTO_DB_TEST_SUITE(LeaveEntitlementReportTest);

} // namespace
} // namespace velto::test
