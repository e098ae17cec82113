// The history rows of the pay-history and variance reports, on both
// engines: where each pay item of each pay record lands (line, column,
// label), the three layouts, the user's own rows only, the typed employee
// selection, and a cancelled run that leaves nothing of itself.

#include "reports/history_table.h"
#include "reports/tables.h"
#include "claims/tables.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "setup/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// Throws on text that is not an amount, so a mistyped figure fails the test instead of turning
// into zero.
Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

// Each test starts from E1 in ADM and E2 in SAL, both belonging to the session user, and adds its
// own pay data before calling prepare. Results are read back from P_HIST1 through cell, which
// identifies a row by user, employee, line number, row code and group.
class HistoryTableTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        claims::registerTables();
        payengine::registerTables();
        reports::registerTables();
        createTables({"CUSTOM", "PAYPARA1", "PGRP_TRX", "PPARA_OT", "PPARA_SF", "PPARA_RD", "ALLOWNCE", "EMPLOYEE",
                      "EMPSERV", "EMPMISC", "EMP_PROS", "EMP_ALW", "P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF",
                      "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "YTDEMPL", "LEAV_TRX", "MEDICAL", "P_HIST1",
                      "P_HIST2"});
        run("INSERT INTO PAYPARA1 ([YEAR], MVC) VALUES ('2024', '0')");
        run("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_TAX) VALUES ('2024', 'TRANS', 'Transport', 'O', 1)");
        // The leading minus marks a deduction code. The allowance test relies on it to check how
        // such a code is rewritten for the row.
        run("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_TAX) VALUES ('2024', '-UNION', 'Union fee', 'A', 0)");
        employee("E1", "ADM");
        employee("E2", "SAL");
        session.user.userId = L("PAY1");
        session.user.hideWage = L("N");
        session.period.editPeriod = L("202403");
        session.period.periodYear = L("2024");
    }

    void run(const char* sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        db::Query::run(db(), QString::fromLatin1(sql), p);
    }
    // No EMP_PROS row is written here, so a test that groups by career department has to insert
    // the career rows itself.
    void employee(const char* code, const char* dept, const char* hideWage = "F", const char* user = "PAY1")
    {
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIDE_WAGE) VALUES (:E, :N, 'MTH', :H)",
            {{L("E"), L(code)}, {L("N"), L("Employee ") + L(code)}, {L("H"), L(hideWage)}});
        run("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT) VALUES (:E, :U, :D)",
            {{L("E"), L(code)}, {L("U"), L(user)}, {L("D"), L(dept)}});
    }
    // The department defaults to ADM whatever the employee's own is, so a record for E2 lands in
    // ADM unless SAL is passed. Company is fixed at CO, which the company test relies on when it
    // moves a record elsewhere.
    void pay(const char* emp, const char* period, const char* cycle, const char* basic, const char* gross,
             const char* nett, const char* dept = "ADM")
    {
        run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, PAYDAY, BASIC, GROSS_WAGE, NETT_WAGE, CPF_WAGE, CPFEMPEE, "
            "CPFEMPER, TOTAL_CPF, FWL, SDF, TOTAL_NPL, TOTAL_ALLOWANCE, TOTAL_DEDUCTION, DEPARTMENT, COSTCENTE, COMPANY) "
            "VALUES (:P, :C, :E, 1, :B, :G, :N, 0, 0, 0, 0, 0, 0, 0, 0, 0, :D, 'CC1', 'CO')",
            {{L("P"), L(period)}, {L("C"), L(cycle)}, {L("E"), L(emp)}, {L("B"), m(basic)}, {L("G"), m(gross)},
             {L("N"), m(nett)}, {L("D"), L(dept)}});
    }
    // The number tells apart several rows of one code in the same run, as when TRANS is paid
    // twice.
    void allowance(const char* emp, const char* period, const char* cycle, const char* code, int no, const char* amount)
    {
        run("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) VALUES (:P, :C, :E, :A, :N, :V)",
            {{L("P"), L(period)}, {L("C"), L(cycle)}, {L("E"), L(emp)}, {L("A"), L(code)}, {L("N"), no}, {L("V"), m(amount)}});
    }

    ReportParams params(const char* key, const char* from, const char* to, int format = 0)
    {
        ReportParams p;
        p.reportKey = L(key);
        p.periodFrom = L(from);
        p.periodTo = L(to);
        // The range reaches beyond the two standard employees, so E3 and E4 added by a test are
        // also inside it. If they get no rows, the selection is not the reason.
        p.employees = {L("E1"), L("E9"), true};
        p.formatIndex = format;
        p.printBy = 0;
        p.cycle = CycleChoice{4, L("Full Month"), false, false};
        p.combinedCycleCode = L("F");
        p.includeZero = false;
        return p;
    }

    // A stopAfter of -1 lets the run finish. The cancellation test passes 1 to stop it while
    // employees are still left to do.
    HistoryResult prepare(const ReportParams& p, int stopAfter = -1)
    {
        ui::CountingProgress progress(stopAfter);
        return PrepareHistoryTable(db(), p, session, progress);
    }

    // One row of the user: "ID|ALW_DESC|DESC01..|YTDnn.." of the columns asked.
    QString cell(const char* empCode, int id, const char* alwCode, const char* column, const char* group = "")
    {
        // A column name cannot be a bound parameter, so it is placed in the SQL text, and a
        // reserved word has to arrive already bracketed, as [DEC] does. The values that pick the
        // row are bound. The group is compared with DESC01, so a row filed under another group
        // counts as absent.
        db::Query q(db(), L("SELECT %1 FROM P_HIST1 WHERE USERID = :U AND EMPCODE = :E AND ID = :I AND ALW_CODE = :A "
                            "AND DESC01 = :G").arg(L(column)));
        q.bind(L("U"), session.user.userId).bind(L("E"), L(empCode)).bind(L("I"), id).bind(L("A"), L(alwCode)).bind(L("G"), L(group));
        q.open();
        // A missing row and an empty column give different markers, so a test can tell "no row was
        // written" from "the row exists but this month was not filled".
        if (q.eof()) return L("<none>");
        const db::Value v = q.value(0);
        if (v.isNull()) return L("<null>");
        // Amount columns are formatted with two decimals so that both engines give the same text.
        // Head counts and leave days share these columns, which is why one employee reads as 1.00
        // and a day and a half as 1.50.
        if (QString::fromLatin1(column).startsWith(QLatin1String("YTD")) || QLatin1String(column) == QLatin1String("[DEC]"))
            return v.asMoney().toString(2);
        return v.asString();
    }
    int rowsOf(const char* user)
    {
        return int(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = :U"), {{L("U"), L(user)}}).asInt());
    }

    ReportSession session;
};

// March is the third month of a range starting in January, so both runs add into YTD03. Basic is
// 1000.00 + 1500.50 = 2500.50, gross 1000.00 + 1700.50 = 2700.50 and net 900.25 + 1400.10 =
// 2300.35. Column 7 holds the line's total, which equals March because no other month has pay.
TEST_P(HistoryTableTest, MidAndEndOfMonthRecordsOfOneMonthGoIntoOneRow)
{
    pay("E1", "202403", "M", "1000.00", "1000.00", "900.25");
    pay("E1", "202403", "E", "1500.50", "1700.50", "1400.10");
    const HistoryResult r = prepare(params("Pay-History-ByEmp", "202401", "202406"));
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(cell("E1", 1, " 1", "YTD03"), L("2500.50"));
    EXPECT_EQ(cell("E1", 1, " 1", "ALW_DESC"), L("Basic Salary"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC03"), L("MAR"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC07"), L("Y-T-D"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD07"), L("2500.50"));
    EXPECT_EQ(cell("E1", 1, " 1", "PAY_CODE"), L("BASIC$"));
    EXPECT_EQ(cell("E1", 1, " 1", "IS_FUND"), L("O"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC12"), L("1"));
    EXPECT_EQ(cell("E1", 1, "z00", "YTD03"), L("2700.50"));
    EXPECT_EQ(cell("E1", 1, "zzz", "YTD03"), L("2300.35"));
    // By employee: no head-count rows; six months or fewer: no second line.
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "YTD03"), L("<none>"));
    EXPECT_EQ(cell("E1", 2, " 1", "YTD01"), L("<none>"));
    // Zero items write no row.
    EXPECT_EQ(cell("E1", 1, "zzz21", "YTD03"), L("<none>"));
}

TEST_P(HistoryTableTest, SeventhMonthOfAHalfYearRunGoesToLineTwoColumnOne)
{
    pay("E1", "202401", "E", "1000.00", "1000.00", "1000.00");
    pay("E1", "202407", "E", "800.00", "800.00", "800.00");
    prepare(params("Pay-History-ByEmp", "202401", "202412"));
    EXPECT_EQ(cell("E1", 2, " 1", "YTD01"), L("800.00"));
    EXPECT_EQ(cell("E1", 2, " 1", "DESC01"), L(""));   // slot 7 has no label
    EXPECT_EQ(cell("E1", 1, " 1", "YTD01"), L("1000.00"));
    // The second line's total is the whole range's; its labels the months
    // of the second half.
    EXPECT_EQ(cell("E1", 2, " 1", "YTD07"), L("1800.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD07"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC02"), L("FEB"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC06"), L("JUN"));
    EXPECT_EQ(cell("E1", 2, " 1", "DESC02"), L("AUG"));
    EXPECT_EQ(cell("E1", 2, " 1", "DESC06"), L("DEC"));
}

// Columns count from the start of the range, not from January. With April in slot 1, May pay goes
// to YTD02, and the sixth label is September.
TEST_P(HistoryTableTest, MonthLabelsFollowTheChosenRange)
{
    pay("E1", "202405", "E", "1000.00", "1000.00", "1000.00");
    prepare(params("Pay-History-ByEmp", "202404", "202409"));
    // Slot 2 of a range starting in April is May.
    EXPECT_EQ(cell("E1", 1, " 1", "YTD02"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC02"), L("MAY"));
    EXPECT_EQ(cell("E1", 1, " 1", "DESC06"), L("SEP"));
}

TEST_P(HistoryTableTest, TwelveMonthLayoutTotalsTheLineInDec)
{
    pay("E1", "202401", "E", "1000.00", "1000.00", "1000.00");
    pay("E1", "202412", "E", "250.75", "250.75", "250.75");
    prepare(params("Pay-History-ByEmp", "202401", "202412", 1));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD01"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD12"), L("250.75"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD06"), L("0.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "[DEC]"), L("1250.75"));
    EXPECT_EQ(cell("E1", 2, " 1", "YTD01"), L("<none>"));
}

// The two ends of the range are the periods compared: February fills YTD01 and March YTD02. The B
// run adds nothing to basic but raises March gross to 1350.00 + 500.00 = 1850.00. The head count
// stays at 1.00 although March has two pay records, so gross per head is also 1850.00.
TEST_P(HistoryTableTest, VarianceFillsTheFirstAndSecondPeriod)
{
    pay("E1", "202402", "E", "1000.00", "1100.00", "1000.00");
    pay("E1", "202403", "E", "1200.00", "1350.00", "1200.00");
    pay("E1", "202403", "B", "0.00", "500.00", "500.00");
    ReportParams p = params("VAR-BYDEPT", "202402", "202403");
    run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, DEPARTMENT) VALUES ('E1', '2020-01-01', 'ADM')");
    // Effective on 10 March, hence after the end of February but before the end of March. One
    // employee therefore appears under ADM for the first period and OPS for the second.
    run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, DEPARTMENT) VALUES ('E1', '2024-03-10', 'OPS')");
    prepare(p);
    // Grouped by the career department at each period's end.
    EXPECT_EQ(cell("E1", 1, " 1", "YTD01", "ADM"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD02", "OPS"), L("1200.00"));
    EXPECT_EQ(cell("E1", 1, "z00", "YTD02", "OPS"), L("1850.00"));
    EXPECT_EQ(cell("E1", 1, "~zzzz", "YTD02", "OPS"), L("1850.00"));
    EXPECT_EQ(cell("E1", 1, "~zzzz", "PAY_CODE", "OPS"), L("GROSSWAGE/HC"));
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "YTD01", "ADM"), L("1.00"));
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "YTD02", "OPS"), L("1.00"));
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "ALW_DESC", "OPS"), L("Total Employee : "));
}

// The first run takes only M and E, giving 100.00 + 200.00 = 300.00. The second also admits the B
// run, giving 1300.00.
TEST_P(HistoryTableTest, TheChosenRunsOnly)
{
    pay("E1", "202403", "M", "100.00", "100.00", "100.00");
    pay("E1", "202403", "E", "200.00", "200.00", "200.00");
    pay("E1", "202403", "B", "0.00", "1000.00", "1000.00");
    ReportParams p = params("Pay-History-ByEmp", "202401", "202403");
    p.cycle = CycleChoice{5, L("Mid And End"), false, false};
    p.combinedCycleCode = L("ME");
    prepare(p);
    EXPECT_EQ(cell("E1", 1, "z00", "YTD03"), L("300.00"));
    p.cycle = CycleChoice{5, L("Mid And End"), true, true};
    p.combinedCycleCode = L("MESB");
    // Preparing again for the same user replaces the rows of the first run. If it added to them,
    // the gross would read 1600.00 instead of 1300.00.
    prepare(p);
    EXPECT_EQ(cell("E1", 1, "z00", "YTD03"), L("1300.00"));
}

// Rows of one code are summed over their numbers, so TRANS gives 120.00 + 70.00 = 190.00 in March,
// the second period. ODD has no row in ALLOWNCE, so its description falls back to a text built
// from the code.
TEST_P(HistoryTableTest, AllowanceRowsByCodeWithTheirMarkers)
{
    pay("E1", "202403", "E", "1000.00", "1190.00", "1180.00");
    allowance("E1", "202403", "E", "TRANS", 1, "120.00");
    allowance("E1", "202403", "E", "TRANS", 2, "70.00");
    allowance("E1", "202403", "E", "-UNION", 1, "-10.00");
    allowance("E1", "202403", "E", "ODD", 1, "5.00");
    run("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E1', 'TRANS', 120)");
    // The deduction gets a standing entry just as TRANS does, so the missing FIXED marker below
    // comes from its being a deduction and not from a missing EMP_ALW row.
    run("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E1', '-UNION', -10)");
    prepare(params("VAR-BYEMP", "202402", "202403"));
    EXPECT_EQ(cell("E1", 1, "TRANS", "YTD02"), L("190.00"));
    EXPECT_EQ(cell("E1", 1, "TRANS", "YTD01"), L("0.00"));
    EXPECT_EQ(cell("E1", 1, "TRANS", "DESC03"), L("FIXED"));
    EXPECT_EQ(cell("E1", 1, "TRANS", "DESC12"), L("1"));
    EXPECT_EQ(cell("E1", 1, "TRANS", "IS_FUND"), L("O"));
    // A deduction's row code begins "_" and never carries "FIXED".
    EXPECT_EQ(cell("E1", 1, "_UNION", "YTD02"), L("-10.00"));
    EXPECT_EQ(cell("E1", 1, "_UNION", "DESC03"), L(""));
    EXPECT_EQ(cell("E1", 1, "_UNION", "PAY_CODE"), L("-UNION"));
    EXPECT_EQ(cell("E1", 1, "ODD", "ALW_DESC"), L("ODD Code Not found"));
}

TEST_P(HistoryTableTest, OnlyTheUsersOwnRowsAreReplaced)
{
    // Same employee, line and row code as a row the run will write, so only USERID keeps it apart.
    // A delete without the user condition would remove it.
    run("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, YTD01) VALUES ('OTHER', 'E1', 1, ' 1', 99)");
    // The run produces no row with this code, so its absence afterwards shows that old rows are
    // deleted and not merely overwritten.
    run("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, YTD01) VALUES ('PAY1', 'E1', 1, 'OLD', 5)");
    pay("E1", "202403", "E", "1000.00", "1000.00", "1000.00");
    prepare(params("Pay-History-ByEmp", "202401", "202406"));
    EXPECT_EQ(rowsOf("OTHER"), 1);
    EXPECT_EQ(cell("E1", 1, "OLD", "YTD01"), L("<none>"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD03"), L("1000.00"));
}

// Two employees have pay, so stopping after one leaves work undone. The count of 1 rules out rows
// left from the part that ran, and the OLD row with its 5.00 shows that the clearing of earlier
// rows did not last either.
TEST_P(HistoryTableTest, ACancelledRunLeavesTheUsersRowsAsTheyWere)
{
    run("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, YTD01) VALUES ('PAY1', 'E1', 1, 'OLD', 5)");
    pay("E1", "202403", "E", "1000.00", "1000.00", "1000.00");
    pay("E2", "202403", "E", "2000.00", "2000.00", "2000.00");
    const HistoryResult r = prepare(params("Pay-History-ByEmp", "202401", "202406"), 1);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(rowsOf("PAY1"), 1);
    EXPECT_EQ(cell("E1", 1, "OLD", "YTD01"), L("5.00"));
}

// All three employees have pay in the same month and lie in the selected range, so only ownership
// and the wage flag can separate them. E1 acts as the control that the run itself produced rows.
TEST_P(HistoryTableTest, EmployeesTheUserMayNotSeeOrWhoseWagesAreHidden)
{
    employee("E3", "ADM", "F", "OTHER");   // another user's employee
    employee("E4", "ADM", "T");            // wages hidden
    pay("E1", "202403", "E", "1000.00", "1000.00", "1000.00");
    pay("E3", "202403", "E", "3000.00", "3000.00", "3000.00");
    pay("E4", "202403", "E", "4000.00", "4000.00", "4000.00");
    // SetUp leaves this at N. Here it becomes T, the same value as E4's HIDE_WAGE, and it has to
    // be set before prepare reads the session.
    session.user.hideWage = L("T");
    prepare(params("Pay-History-ByEmp", "202401", "202406"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD03"), L("1000.00"));
    EXPECT_EQ(cell("E3", 1, " 1", "YTD03"), L("<none>"));
    EXPECT_EQ(cell("E4", 1, " 1", "YTD03"), L("<none>"));
}

// E1 belongs to ADM in EMPSERV, yet the March record carries SAL, so the pay record decides the
// group and E1 gets rows in both. Head counts are kept on each employee's own rows, which is why
// E1 and E2 each show 1.00 in SAL rather than one row showing 2.00.
TEST_P(HistoryTableTest, GroupedByDepartmentOfThePayRecordWithHeadCount)
{
    pay("E1", "202402", "E", "1000.00", "1000.00", "1000.00", "ADM");
    pay("E1", "202403", "E", "1000.00", "1000.00", "1000.00", "SAL");
    pay("E2", "202403", "E", "500.00", "500.00", "500.00", "SAL");
    prepare(params("Pay-History-ByDept", "202401", "202406"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD02", "ADM"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, " 1", "YTD03", "SAL"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "YTD02", "ADM"), L("1.00"));
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "YTD03", "SAL"), L("1.00"));
    EXPECT_EQ(cell("E2", 1, "~ZZ1", "YTD03", "SAL"), L("1.00"));
    EXPECT_EQ(cell("E2", 1, "~ZZ1", "YTD07", "SAL"), L("1.00"));
}

// March has two pay records on purpose. The approved leave is 1 + 0.5 = 1.50 days, and adding it
// for each record would give 3.00. The entry marked N is left out, otherwise the month would read
// 2.50.
TEST_P(HistoryTableTest, LeaveDaysOncePerMonthAndEarnedWages)
{
    pay("E1", "202403", "M", "500.00", "500.00", "500.00");
    pay("E1", "202403", "E", "500.00", "500.00", "500.00");
    run("INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [DATE], [DAY], APPROVED) VALUES ('E1', 'SICK', '2024-03-04', 1, 'Y')");
    run("INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [DATE], [DAY], APPROVED) VALUES ('E1', 'SICK', '2024-03-05', 0.5, 'Y')");
    run("INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [DATE], [DAY], APPROVED) VALUES ('E1', 'SICK', '2024-03-06', 1, 'N')");
    // 9000 lies above the ceiling, so the capped and uncapped rows differ: zzz201 keeps 9000.00,
    // zzz250 shows 6800.00, and zzz251 adds the 100 to the capped figure, giving 6900.00.
    run("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, ACTUAL_AW_PAID) VALUES ('E1', '202403', 'E', 9000, 100)");
    prepare(params("Pay-History-ByEmp", "202401", "202406"));
    EXPECT_EQ(cell("E1", 1, "zzz23", "YTD03"), L("1.50"));
    EXPECT_EQ(cell("E1", 1, "zzz23", "PAY_CODE"), L("SICK LV"));
    EXPECT_EQ(cell("E1", 1, "zzz201", "YTD03"), L("9000.00"));
    // The earned ordinary wage is capped at the period's ceiling (6,800.00
    // in 2024), and the actual additional wage added into the second row.
    EXPECT_EQ(cell("E1", 1, "zzz250", "YTD03"), L("6800.00"));
    EXPECT_EQ(cell("E1", 1, "zzz251", "YTD03"), L("6900.00"));
    EXPECT_EQ(cell("E1", 1, "zzz251", "PAY_CODE"), L("EARNED_AWWAGE"));
}

// The result counts the employees the run went through, not those that gained rows, so E1 and E2
// still count as 2. No head-count row may appear for them either, although this report is grouped
// by department.
TEST_P(HistoryTableTest, AnEmployeeWithoutPayRecordsGetsNoRows)
{
    const HistoryResult r = prepare(params("Pay-History-ByDept", "202401", "202406"));
    EXPECT_EQ(r.employees, 2);
    EXPECT_EQ(rowsOf("PAY1"), 0);
}

TEST_P(HistoryTableTest, CustomerSwitchesOfServiceFeesNetPayAndMsoReimbursement)
{
    // The customer profile has to be in the session before prepare. The second code names TRANS as
    // the item to take off net pay, the third changes the wording of the pay rows, and the sixth
    // names the medical code whose claims are reported.
    session.customer = common::CustomerProfile({.customId2 = L("ZQJ"), .customId2Value = L("TRANS"), .customId3 = L("SVSFEE"), .customId6 = L("VOSKNEW"), .customId6Value = L("MSO")});
    pay("E1", "202403", "E", "1000.00", "1120.00", "1120.00");
    allowance("E1", "202403", "E", "TRANS", 1, "120.00");
    run("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, CLAIM_AMOUNT) VALUES ('E1', 'MSO', '2024-03-08', 35.50)");
    run("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, CLAIM_AMOUNT) VALUES ('E1', 'MSO', '2024-03-20', 4.50)");
    run("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, CLAIM_AMOUNT) VALUES ('E1', 'MSO', '2024-04-02', 9.00)");
    prepare(params("Pay-History-ByEmp", "202401", "202406"));
    EXPECT_EQ(cell("E1", 1, " 1", "ALW_DESC"), L("SVS FEES"));
    EXPECT_EQ(cell("E1", 1, "z00", "ALW_DESC"), L("Gross Svs Fees"));
    // Net pay less the item of the second customer code's value.
    EXPECT_EQ(cell("E1", 1, "zzz", "YTD03"), L("1000.00"));
    EXPECT_EQ(cell("E1", 1, "zzz", "ALW_DESC"), L("Nett Svs Fees"));
    // The claims of the pay record's month only.
    EXPECT_EQ(cell("E1", 1, "zzz31", "YTD03"), L("40.00"));
    EXPECT_EQ(cell("E1", 1, "zzz31", "YTD04"), L("<null>"));
    EXPECT_EQ(cell("E1", 1, "zzz31", "PAY_CODE"), L("REIMMSO"));
}

// Company is tested on the pay record. E2's only record moves to XX and E2 drops out, while E1
// keeps the CO record and loses just the 500 paid under XX, so gross is 1000.00 and not 1500.00.
TEST_P(HistoryTableTest, BySelectedCompanyOnlyItsPayRecords)
{
    pay("E1", "202403", "E", "1000.00", "1000.00", "1000.00");
    pay("E2", "202403", "E", "2000.00", "2000.00", "2000.00");
    run("UPDATE P_HTRX SET COMPANY = 'XX' WHERE EMPCODE = 'E2'");
    run("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, GROSS_WAGE, NETT_WAGE, COMPANY) "
        "VALUES ('202403', 'B', 'E1', 0, 500, 500, 'XX')");
    // A list entry of another user, there to show that rebuilding the employee list clears only
    // the session user's part.
    run("INSERT INTO P_HIST2 (USERID, EMP_NO) VALUES ('OTHER', 'E9')");
    session.multiCompanyMode = true;
    session.period.selectedCompanyCode = L("CO");
    prepare(params("Pay-History-ByCompany", "202401", "202406"));
    EXPECT_EQ(cell("E1", 1, "z00", "YTD03"), L("1000.00"));
    EXPECT_EQ(cell("E2", 1, "z00", "YTD03"), L("<none>"));
    EXPECT_EQ(cell("E1", 1, "~ZZ1", "YTD03"), L("1.00"));
    // The user's employee list holds the company's employees; another
    // user's list stays.
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST2 WHERE USERID = 'PAY1'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT COUNT(*) FROM P_HIST2 WHERE USERID = 'OTHER'")).asInt(), 1);
}

// Value-parameterised tests need an instantiation to run, so this line has to stay with the suite
// and name the same fixture class.
VELTO_DB_TEST_SUITE(HistoryTableTest);

} // namespace
