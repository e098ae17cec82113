// The leave balance report over a user's work rows, laid out, and the HR
// report criteria dialog through its widgets, offscreen, on both engines:
// the total and the leave to be cleared, the order of each grouping, the
// group texts and subtotals, the three layouts, the range check, and the
// criteria a Preview hands to its run.

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/forms/TFormCarDia.h"
#include "reports/leave/forms/leave_report_commands.h"
#include "platform/ui/progress.h"
#include "reports/leave/leave_balance_report.h"
#include "reports/leave/tables.h"
#include "setup/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace velto::reports;

QString q(const char* t) { return QString::fromLatin1(t); }
// Amounts are parsed from decimal text, so the expected sums are exact decimals; a malformed
// literal throws instead of passing as zero.
Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

TEST(LeaveBalanceRules, TotalClearedAndGroupColumns)
{
    // Forfeited days come in as a negative figure and are added, not subtracted: 2 - 3 + 10 + 4 =
    // 13.
    EXPECT_EQ(LeaveBalanceTotal(m("2"), m("-3"), m("10"), m("4")).toString(2), q("13.00"));
    // The result stops at zero: 5 - 7 would be -2 but gives 0.00, while 5 - 2 on the next line
    // gives 3.00.
    EXPECT_EQ(LeaveToBeCleared(m("5"), m("7")).toString(2), q("0.00"));
    EXPECT_EQ(LeaveToBeCleared(m("5"), m("2")).toString(2), q("3.00"));
    struct Case { const char* value; const char* column; const char* category; };
    // The two lookups form a chain. The dialog's value gives a work table column, and that column,
    // not the value, gives the CODE category: DEPARTMENT becomes DEPARTMENT_CODE and then DEP.
    // SECTION_CODE is a column name already and comes back unchanged.
    for (const Case& c : {Case{"DEPARTMENT", "DEPARTMENT_CODE", "DEP"}, Case{"COST_CENTRE", "COST_CENTRE_CODE", "CST"},
                          Case{"COMPANY", "COMPANY_CODE", "COM"}, Case{"SECTION_CODE", "SECTION_CODE", "SEC"},
                          Case{"DIVISION_CODE", "DIVISION_CODE", "DIV"}, Case{"NA", "NA", ""}}) {
        EXPECT_EQ(GroupColumnName(q(c.value)), q(c.column));
        EXPECT_EQ(GroupCodeCategory(q(c.column)), q(c.category));
    }
    // The captions start at the month of the given date and wrap past December, so the first taken
    // column of an April year reads Apr and the twelfth Mar.
    EXPECT_EQ(LeaveYearMonthCaptions(QDate(2024, 4, 1)),
              QStringList({q("Apr"), q("May"), q("Jun"), q("Jul"), q("Aug"), q("Sep"), q("Oct"), q("Nov"), q("Dec"),
                           q("Jan"), q("Feb"), q("Mar")}));
}

TEST(LeaveBalanceRules, OrderOfEachGrouping)
{
    struct Case { const char* g1; const char* g2; const char* name; const char* order; };
    // A grouping of NA drops out of the keys, and the leave code follows whatever groups remain,
    // with the name key last. With both groups NA the name key leads instead; when that key is the
    // leave code itself, EMP_NAME takes the second place.
    for (const Case& c : {
             Case{"DEPARTMENT_CODE", "SECTION_CODE", "EMP_NAME",
                  "ORDER BY WKLEAVE.DEPARTMENT_CODE,WKLEAVE.SECTION_CODE,WKLEAVE.LEAVE_CODE,EMP_NAME"},
             Case{"NA", "COST_CENTRE_CODE", "EMP_NO", "ORDER BY WKLEAVE.COST_CENTRE_CODE,WKLEAVE.LEAVE_CODE,EMP_NO"},
             Case{"NA", "NA", "EMP_NO", "ORDER BY WKLEAVE.EMP_NO,LEAVE_CODE"},
             Case{"NA", "NA", "EMP_NAME", "ORDER BY WKLEAVE.EMP_NAME,LEAVE_CODE"},
             Case{"NA", "NA", "LEAVE_CODE", "ORDER BY WKLEAVE.LEAVE_CODE,EMP_NAME"}})
        EXPECT_EQ(LeaveBalanceOrderBy(q(c.g1), q(c.g2), q(c.name)), q(c.order));
    // The keys are SQL: anything but the work table's group columns is refused.
    EXPECT_THROW(LeaveBalanceOrderBy(q("EMP_NAME; DROP TABLE WKLEAVE"), q("NA"), q("EMP_NO")), InputError);
    // The name key is refused as well as the groups: "1,2" would be valid SQL, since ORDER BY
    // accepts column positions.
    EXPECT_THROW(LeaveBalanceOrderBy(q("NA"), q("NA"), q("1,2")), InputError);
}

TEST(LeaveBalanceRules, RangeCheck)
{
    // The pair is an index into the ranges array below: 0 leave codes, 1 employees, 2 departments,
    // 3 job grades. Its order must match that array, or a case would expect another range's
    // message.
    struct Case { const char* from; const char* to; int pair; const char* message; };
    const char* pass = "";
    // Equal ends pass. The last case shows that the comparison respects letter case: "a" has a
    // higher character code than "B", so a to B counts as reversed, though a case-blind order
    // would let it through.
    for (const Case& c : {Case{"ANNU", "ANNU", 0, pass}, Case{"", "ANNU", 0, pass}, Case{"SICK", "ANNU", 0, "Invalid Leave range !"},
                          Case{"E2", "E1", 1, "Invalid Employee range !"}, Case{"D2", "D1", 2, "Invalid Department range !"},
                          Case{"J2", "J1", 3, "Invalid Job Grade range !"}, Case{"a", "B", 0, "Invalid Leave range !"}}) {
        ReportCriteria r;
        // The pointers lead into r, which is new for every case, so one pair is set while the
        // other three keep their defaults.
        CriteriaRange* ranges[] = {&r.codes, &r.employees, &r.departments, &r.jobGrades};
        *ranges[c.pair] = {q(c.from), q(c.to)};
        if (*c.message == 0) {
            EXPECT_NO_THROW(CheckCriteriaRanges(r)) << c.from;
        } else {
            // The exception is caught by hand because its message is compared too; reaching the
            // line after the call means that nothing was thrown.
            try {
                CheckCriteriaRanges(r);
                ADD_FAILURE() << c.from;
            } catch (const InputError& e) {
                EXPECT_EQ(e.message(), q(c.message));
            }
        }
    }
}

// Holds the login context and the leave year that the report takes as arguments, so a test sets
// them without a login. The work rows come from the tests themselves, except in the export test,
// which starts from the entitlement and ledger tables.
class LeaveBalanceReportTest : public DbTest {
protected:
    // The base set-up comes first, then the table registrations, and only then createTables, which
    // is given nothing but table names.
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
        // The leave year passed to the report starts in April 2024 and is independent of the login
        // period, March 2024. The month captions follow this date, while the heading follows the
        // login period.
        year.start = QDate(2024, 4, 1);
        // ANNU, D1 and S1 get a description; SICK and D2 are left without one, so the tests can
        // see a bare code printed where no description is found.
        for (const auto& [cat, code, desc] : {std::tuple{"LEA", "ANNU", "Annual Leave"}, std::tuple{"DEP", "D1", "Finance"},
                                              std::tuple{"SEC", "S1", "Payables"}})
            db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                           {{q("C"), q(cat)}, {q("K"), q(code)}, {q("D"), q(desc)}});
    }
    // Inserts one work row. The entitlement goes into both AENTITLE and FULLENT, and the leave
    // taken into both TAKEN and TAKEN_MTH01, so the monthly layout shows the whole of it in the
    // first month. The name is built from the employee number, so both sort the same way.
    void work(const char* user, const char* emp, const char* code, const char* dept, const char* section, const char* adju,
              const char* forfeit, const char* aentitle, const char* bf, const char* taken)
    {
        db::Query::run(db(), q("INSERT INTO WKLEAVE (USERID, EMP_NO, EMP_NAME, LEAVE_CODE, DEPARTMENT_CODE, SECTION_CODE, "
                               "ADJU, FORFEIT, AENTITLE, BF, TAKEN, FULLENT, TAKEN_MTH01) "
                               "VALUES (:U, :E, :N, :C, :D, :S, :A, :F, :T, :B, :K, :T2, :K2)"),
                       {{q("U"), q(user)}, {q("E"), q(emp)}, {q("N"), q("Name ") + q(emp)}, {q("C"), q(code)},
                        {q("D"), q(dept)}, {q("S"), q(section)}, {q("A"), m(adju)}, {q("F"), m(forfeit).toDouble()},
                        {q("T"), m(aentitle).toDouble()}, {q("B"), m(bf).toDouble()}, {q("K"), m(taken).toDouble()},
                        {q("T2"), m(aentitle)}, {q("K2"), m(taken)}});
    }
    report::Document laidOut(const ReportCriteria& c)
    {
        return report::layout(PrepareLeaveBalanceReport(db(), ctx, c, year));
    }
    LeaveReportContext ctx;
    LoginLeaveYear year;
};

TEST_P(LeaveBalanceReportTest, SummaryLayoutGroupsTotalsAndTexts)
{
    // The totals are 2 - 3 + 10 + 4 = 13 for E1, 1 + 0 + 5 + 5 = 11 for E2 and 14 for E3.
    work("HR1", "E1", "ANNU", "D1", "S1", "2", "-3", "10", "4", "7");
    work("HR1", "E2", "ANNU", "D1", "S1", "1", "0", "5", "5", "2");
    work("HR1", "E3", "SICK", "D2", "S1", "0", "0", "14", "0", "1");
    // This row shares department D1 and totals 36, so if it leaked in, the D1 subtotal would read
    // 60.00 instead of 24.00.
    work("OTHER", "E9", "ANNU", "D1", "S1", "9", "9", "9", "9", "9");
    ReportCriteria c;
    c.codes = {q("ANNU"), q("SICK")};
    c.group1Text = q("Department");
    c.group1Value = q("DEPARTMENT");
    c.group2Value = q("NA");
    c.subTotal1 = true;
    c.subTotal3 = true;
    c.subTotal = true;
    c.newPageGroup1 = false;
    const report::Document doc = laidOut(c);
    EXPECT_EQ(doc.rows, 3);   // the other user's row is not printed
    EXPECT_EQ(doc.caption, q("Leave Balance Report"));
    EXPECT_EQ(doc.textsOf(q("TOTAL")), QStringList({q("13.00"), q("11.00"), q("14.00")}));
    // A group text is the code with its description in brackets, or the code alone when CODE has
    // no row for it, as with D2.
    EXPECT_EQ(doc.textsOf(q("group1")), QStringList({q("D1 (Finance)"), q("D2")}));
    EXPECT_EQ(doc.textsOf(q("leavecode")), QStringList({q("ANNU (Annual Leave)"), q("SICK")}));
    EXPECT_EQ(doc.textsOf(q("leavesubtotal")), QStringList({q("Subtotal : (ANNU)"), q("Subtotal : (SICK)")}));
    EXPECT_EQ(doc.textsOf(q("group1subtotal")), QStringList({q("Subtotal : (D1)"), q("Subtotal : (D2)")}));
    // A name with a prefix reads the total line of that group: D1 sums 13 + 11 = 24, and the grand
    // total of leave taken is 7 + 2 + 1 = 10.
    EXPECT_EQ(doc.textsOf(q("group1:TOTAL")), QStringList({q("24.00"), q("14.00")}));
    EXPECT_EQ(doc.textsOf(q("grand:TAKEN")), QStringList({q("10.00")}));
    EXPECT_EQ(doc.pages.first().textsOf(q("heading")), QStringList({q("Leave Balance - Summary Report as at Period 202403")}));
    EXPECT_EQ(doc.pages.first().textsOf(q("codes")), QStringList({q("Leave Code : From ANNU To SICK")}));
    EXPECT_TRUE(doc.textsOf(q("LEAVE_CODE")).isEmpty());   // the leave group carries the code
    // Both groups off, by employee number: the code is on the detail line.
    c.group1Value = q("NA");
    // With both groups at NA this key leads the order. The leave code then has no group of its
    // own, so it moves to the detail line and the subtotal label loses its code.
    c.nameOrder = q("EMP_NO");
    const report::Document byEmployee = laidOut(c);
    EXPECT_EQ(byEmployee.textsOf(q("LEAVE_CODE")), QStringList({q("ANNU"), q("ANNU"), q("SICK")}));
    EXPECT_EQ(byEmployee.textsOf(q("EMP_NO")), QStringList({q("E1"), q("E2"), q("E3")}));
    EXPECT_TRUE(byEmployee.textsOf(q("leavecode")).isEmpty());
    EXPECT_EQ(byEmployee.textsOf(q("leavesubtotal")).value(0), q("subtotal"));
    // No rows: nothing to print.
    db::Query::run(db(), q("DELETE FROM WKLEAVE WHERE USERID = 'HR1'"));
    // The other user's row is still in the table, so the report counts as empty by user, not by
    // table.
    EXPECT_TRUE(laidOut(c).noRecord());
}

TEST_P(LeaveBalanceReportTest, StatementAndMonthlyLayouts)
{
    work("HR1", "E1", "ANNU", "D1", "S1", "0", "0", "10", "5", "7");
    work("HR1", "E2", "ANNU", "D1", "S1", "0", "0", "10", "5", "2");
    work("HR1", "E3", "SICK", "D1", "S1", "0", "0", "14", "1", "1");
    ReportCriteria c;
    c.formatIndex = 1;
    c.monthText = q("03");
    const report::Document statement = laidOut(c);
    // Leave still to be cleared is brought forward less taken, never below zero: E1 has 5 - 7,
    // shown as 0.00, and E2 has 5 - 2 = 3.00. The sick leave row leaves the annual columns blank
    // and puts 14 + 1 = 15.00 under the other entitlement.
    EXPECT_EQ(statement.textsOf(q("colI")), QStringList({q("0.00"), q("3.00"), QString()}));
    EXPECT_EQ(statement.textsOf(q("colE")), QStringList({q("15.00"), q("15.00"), QString()}));
    EXPECT_EQ(statement.textsOf(q("otherEntitlement")), QStringList({QString(), QString(), q("15.00")}));
    // The statement writes the description before the code, the reverse of the summary layout, and
    // prints it once for the three rows of D1.
    EXPECT_EQ(statement.textsOf(q("department")), QStringList({q("Finance(D1)")}));
    // 30 June 2024 closes the third month counted from the leave year's start on 1 April, and the
    // month text 03 appears in the same heading.
    EXPECT_TRUE(statement.textsOf(q("annualheading")).contains(q("30/06/2024")));
    EXPECT_TRUE(statement.textsOf(q("annualheading")).contains(q("(A)x03mths")));
    c.printClearLeave = false;
    const report::Document noClear = laidOut(c);
    // Switched off, the column is left out altogether: there are no texts at all, not three blank
    // ones, and its date goes from the heading too.
    EXPECT_TRUE(noClear.textsOf(q("colI")).isEmpty());
    EXPECT_FALSE(noClear.textsOf(q("annualheading")).contains(q("30/06/2024")));

    c.formatIndex = 2;
    const report::Document monthly = laidOut(c);
    EXPECT_EQ(monthly.page.paper, report::Paper::Fanfold);
    EXPECT_EQ(monthly.pages.first().textsOf(q("heading:TAKEN_MTH01")), QStringList({q("Apr")}));
    EXPECT_EQ(monthly.pages.first().textsOf(q("heading:TAKEN_MTH12")), QStringList({q("Mar")}));
    // These repeat the taken figures 7, 2 and 1, because the helper stores them in the first month
    // as well.
    EXPECT_EQ(monthly.textsOf(q("TAKEN_MTH01")), QStringList({q("7.00"), q("2.00"), q("1.00")}));
}

TEST_P(LeaveBalanceReportTest, DialogOffersTheBalanceCriteriaAndHandsThemToItsRun)
{
    // SetUp has already stored ANNU, so the loop adds SICK alone and avoids a second row for the
    // same code.
    for (const char* code : {"ANNU", "SICK"}) {
        if (QLatin1String(code) != QLatin1String("ANNU"))
            db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('LEA', :K, 'x')"), {{q("K"), q(code)}});
    }
    for (const char* e : {"E1", "E2"}) {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES (:E, 'n')"), {{q("E"), q(e)}});
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'HR1')"), {{q("E"), q(e)}});
    }
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E3', 'n')"));
    // E3 belongs to another user and must stay out of the employee lists, which is why the count
    // further down is two.
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E3', 'OTHER')"));
    ui::ScriptedPrompt prompt;
    TFormCarDia dialog(db(), ctx, prompt, q("BALANCE"));
    EXPECT_EQ(dialog.windowTitle(), q("Leave Balance Report dialog"));
    // Widgets are looked up by object name, so renaming one in the dialog makes the lookup return
    // null; the assertion stops the test before the pointer is used.
    auto* format = dialog.findChild<QComboBox*>(q("wwDBComboBox1"));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->count(), 3);
    EXPECT_EQ(format->itemText(2), q("Landscape"));
    auto* printBy = dialog.findChild<QComboBox*>(q("wwDBComboBox4"));
    EXPECT_EQ(printBy->count(), 0);
    EXPECT_FALSE(printBy->isEnabled());
    auto* nameOrder = dialog.findChild<QComboBox*>(q("wwDBComboBoxName"));
    EXPECT_EQ(nameOrder->itemData(2).toString(), q("LEAVE_CODE"));
    EXPECT_EQ(dialog.findChild<QCheckBox*>(q("CheckBoxSubTotal"))->text(), q("Print Grand Total ?"));
    auto* code1 = dialog.findChild<QComboBox*>(q("wwDBLookupCombo1"));
    auto* code2 = dialog.findChild<QComboBox*>(q("wwDBLookupCombo2"));
    // The range opens at its widest, from the first code to the last, and the employee range does
    // the same.
    EXPECT_EQ(code1->currentText(), q("ANNU"));
    EXPECT_EQ(code2->currentText(), q("SICK"));
    auto* emp2 = dialog.findChild<QComboBox*>(q("wwDBLookupComboEmpNo2"));
    EXPECT_EQ(emp2->count(), 2);   // the user's employees only
    EXPECT_EQ(emp2->currentText(), q("E2"));

    int runs = 0;
    ReportCriteria seen;
    // The callback copies the criteria so they can be read after the click. The second call throws
    // after recording, to play a run that fails midway.
    dialog.setRun(q("BALANCE"), [&](const ReportCriteria& c) {
        ++runs;
        seen = c;
        if (runs == 2) throw Error(q("the run failed"));
    });
    auto* preview = dialog.findChild<QPushButton*>(q("BitBtn2"));
    auto* grid = dialog.findChild<QTableWidget*>(q("wwDBGrid1"));
    // Row 1 is the second employee, E2, and column 0 holds the tick.
    grid->item(1, 0)->setCheckState(Qt::Checked);
    format->setCurrentIndex(2);
    preview->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.selectedEmployees, QStringList({q("E2")}));
    EXPECT_EQ(seen.formatIndex, 2);
    EXPECT_EQ(seen.group1Value, q("DEPARTMENT"));
    EXPECT_EQ(seen.group2Value, q("SECTION_CODE"));
    EXPECT_EQ(seen.finPeriod, q("2024"));
    EXPECT_EQ(seen.monthText, q("03"));
    // A failed run leaves Preview enabled for the next.
    preview->click();
    EXPECT_EQ(runs, 2);
    // The error thrown by the run ends in the prompt instead of leaving the click, so the dialog
    // stays usable.
    EXPECT_TRUE(prompt.texts().contains(q("the run failed")));
    EXPECT_TRUE(preview->isEnabled());
    // A reversed code range runs nothing.
    code1->setCurrentIndex(1);
    // The range now runs from SICK to ANNU. The count of runs stays at 2, which shows that the
    // check comes before the callback.
    code2->setCurrentIndex(0);
    preview->click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(prompt.texts().contains(q("Invalid Leave range !")));
    EXPECT_TRUE(preview->isEnabled());
    // The employee tab by name: the ticks are cleared.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET EMP_NAME = 'AAA' WHERE EMP_NO = 'E2'"));
    // E2's new name AAA sorts before the name n of E1, so E2 moves to the top row. The rename
    // happened after the dialog was made, so the click has to read the employees again.
    dialog.wwDBGrid1TitleButtonClick(2);
    EXPECT_EQ(grid->item(0, 1)->text(), q("E2"));
    EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(grid->item(1, 0)->checkState(), Qt::Unchecked);
}

TEST_P(LeaveBalanceReportTest, ExportIsOfferedForTheLeaveYearOnlyWhenSwitchedOn)
{
    // This leave year runs from April 2023 to March 2024, so the login month 202403 is its
    // twelfth, and the ledger row below is stored under month 12.
    db::Query::run(db(), q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) VALUES ('2023', :S, :E, 'F', 'L')"),
                   {{q("S"), QDate(2023, 4, 1)}, {q("E"), QDate(2024, 3, 31)}});
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE) VALUES ('E1', 'n', :H)"), {{q("H"), QDate(2020, 1, 1)}});
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT) VALUES ('E1', 'HR1', 'D1')"));
    db::Query::run(db(), q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL]) VALUES ('E1', '2023', 'ANNU', 14)"));
    db::Query::run(db(), q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL) "
                           "VALUES ('2023', 'E1', 'ANNU', '2023', '12', 14)"));
    ReportCriteria c;
    c.codes = {q("ANNU"), q("ANNU")};
    c.employees = {q("E1"), q("E1")};
    c.departments = {QString(), q("ZZ")};
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QStringList offered;
    report::Document doc;
    LeaveBalanceRunHooks hooks;
    // The viewer keeps the latest document, while the export hook adds to a list, so offers can be
    // counted across the runs.
    hooks.viewer = [&doc](const report::Document& d) { doc = d; };
    hooks.offerExport = [&offered](const QString& first, const QString& last) { offered << first + q("-") + last; };
    RunLeaveBalanceFromDialog(db(), ctx, c, prompt, progress, hooks, nullptr);
    EXPECT_EQ(doc.rows, 1);   // month 12 of the April year is the login month March
    EXPECT_TRUE(offered.isEmpty());
    db::Query::run(db(), q("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'LEAVERPT', 'NO')"));
    RunLeaveBalanceFromDialog(db(), ctx, c, prompt, progress, hooks, nullptr);
    EXPECT_TRUE(offered.isEmpty());
    db::Query::run(db(), q("UPDATE CUSTOM SET PARAMETER_VALUE = 'YES' WHERE PARAMETER = 'LEAVERPT'"));
    RunLeaveBalanceFromDialog(db(), ctx, c, prompt, progress, hooks, nullptr);
    // The offer names the first and last month of the leave year, not the login month alone.
    // Neither a missing setting nor NO led to one.
    EXPECT_EQ(offered, QStringList({q("202304-202403")}));
    // A build that fails (an allocation key the set-up does not know)
    // reports its error and offers no export.
    db::Query::run(db(), q("UPDATE LEAVESET SET CATEGORY = 'Q'"));
    // Unlike a run started from the dialog's button, a direct call lets the error through to the
    // caller.
    try {
        RunLeaveBalanceFromDialog(db(), ctx, c, prompt, progress, hooks, nullptr);
        ADD_FAILURE() << "the build went on";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Invalid Category : Q at the LEAVESET setting!"));
    }
    // The one offer is from the earlier YES run; the failed run added none.
    EXPECT_EQ(offered.size(), 1);
}

// The TEST_P cases above need this instantiation to run at all; the plain TEST cases do not.
VELTO_DB_TEST_SUITE(LeaveBalanceReportTest);

} // namespace
} // namespace velto::test
