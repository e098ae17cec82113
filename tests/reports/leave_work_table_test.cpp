// The leave work rows of a build against the entitlement ledger, the
// approved leave and the bands, to the ten-thousandth of a day, on both
// engines: leave years from the anniversary and from April, calendar-year
// codes, the prorated month-to-date balance and its money value, the
// monthly taken figures, the zero rule, scheme-restricted codes, rows from
// the leave records alone and the user's own rows.

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/leave/leave_work_table.h"
#include "reports/leave/tables.h"
#include "setup/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using reports::LeaveReportContext;
using reports::LeaveWorkTableBuilder;
using reports::ReportCriteria;

QString q(const char* t) { return QString::fromLatin1(t); }
// Amounts are written as decimal text and parsed, so a figure such as 9.3333 reaches a Money
// column without passing through a double.
Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

// Each test seeds the source tables through the helpers, sets ctx and criteria, runs the builder
// and reads WKLEAVE back. Builds within one test share the same database, so a second build meets
// the rows left by the first.
class LeaveWorkTableTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // createTables gets table names alone, so the definitions have to be registered before it
        // is called. A test that inserts into a further table needs that table's module registered
        // here and its name in the list.
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        reports::registerLeaveReportTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "LEAVESET", "EMPENT", "EMP_LVTX", "LEAV_TRX", "EMPLIEU", "LIEUTRX1",
                      "ALLOCATE", "ALLOCATE_OLD", "PGRP_TRX", "PGRP_HDR", "CUSTOM", "WKLEAVE"});
        // This id is also the default user of employee() and the filter in row(); the three have
        // to agree or no row is found.
        ctx.userId = q("HR1");
        // Tests that leave the period alone therefore put their ledger rows under month 06.
        ctx.loginPeriod = q("202406");
        criteria.mode = q("BALANCE");
        // The code and employee ranges are wide enough in text order for every code and employee
        // number used below, so a missing row comes from the rule under test and not from the
        // selection.
        criteria.codes = {q("A"), q("ZZZZ")};
        criteria.employees = {q("0"), q("ZZZZ")};
        criteria.departments = {QString(), q("ZZZZ")};
        // These inserts need the tables created above. Tests that use a further code add it
        // themselves.
        code("ANNU");
        code("SICK");
    }

    // An employee takes two rows: EMPLOYEE holds the scheme, the dates and the working week,
    // EMPSERV holds the user, the department and the salary. The user in EMPSERV decides whose
    // build the employee belongs to. An invalid termination date is stored as NULL, which stands
    // for still employed.
    void employee(const char* no, QDate hired, const char* scheme = "S1", const char* user = "HR1",
                  const char* salary = "3000", double daysPerWeek = 5, QDate termination = QDate())
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, LEAVE_SCHEME, HIRED_DATE, PAY_GROUP, DAY_WORK_PERWEEK, "
                               "TERMINATION_DATE) VALUES (:E, :N, :S, :H, 'MONTHLY', :D, :T)"),
                       {{q("E"), q(no)}, {q("N"), q("Name ") + q(no)}, {q("S"), q(scheme)}, {q("H"), hired},
                        {q("D"), daysPerWeek}, {q("T"), termination.isValid() ? db::Value(termination) : db::Value()}});
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID, DEPARTMENT, COST_CENTRE, NEW_SALARY) "
                               "VALUES (:E, :U, 'D1', 'C1', :S)"),
                       {{q("E"), q(no)}, {q("U"), q(user)}, {q("S"), m(salary)}});
    }
    // n2claim is a comma-separated list of leave schemes, such as "S1,S2". The third argument goes
    // to VAR_BUDGET, not to METHOD: it is the "C" there that marks a calendar-year code in the
    // April test.
    void code(const char* c, const char* n2claim = "", const char* budget = "", const char* method = "")
    {
        db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC], N2CLAIM, VAR_BUDGET, METHOD) "
                               "VALUES ('LEA', :C, :D, :N, :B, :M)"),
                       {{q("C"), q(c)}, {q("D"), q(c) + q(" leave")}, {q("N"), q(n2claim)}, {q("B"), q(budget)},
                        {q("M"), q(method)}});
    }
    // The period is the key that the entitlement and ledger rows carry as FIN_PERIOD. Method "A"
    // makes leave years run from each employee's service start; the other tests keep "F", with the
    // start and end dates given here.
    void leaveYear(const char* period, QDate start, QDate end, const char* method = "F")
    {
        db::Query::run(db(), q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY) "
                               "VALUES (:P, :S, :E, :M, 'L')"),
                       {{q("P"), q(period)}, {q("S"), start}, {q("E"), end}, {q("M"), q(method)}});
    }
    // The last two arguments surface under other names in the work table: CURRENT comes out as
    // FORFEIT and AVAIL as ADJU. The year-end test passes -3 and 2 and reads them back that way.
    void ent(const char* emp, const char* fin, const char* c, const char* full, const char* bf = "0",
             const char* current = "0", const char* avail = "0")
    {
        db::Query::run(db(), q("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                               "VALUES (:E, :F, :C, :U, :B, :R, :A)"),
                       {{q("E"), q(emp)}, {q("F"), q(fin)}, {q("C"), q(c)}, {q("U"), m(full)}, {q("B"), m(bf)},
                        {q("R"), m(current)}, {q("A"), m(avail)}});
    }
    // The total fills both TXTOTAL and TXENTITLE, and the leave year fills both FIN_PERIOD and
    // YEAR. The figures are cumulative within the leave year, so take is everything taken up to
    // that month and not the month's own days.
    void ledger(const char* emp, const char* fin, const char* c, const char* month, const char* total,
                const char* take = "0", const char* balance = "0")
    {
        db::Query::run(db(), q("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXENTITLE, "
                               "TXTAKE, TXBALANCE) VALUES (:F, :E, :C, :F, :M, :T, :T, :K, :B)"),
                       {{q("F"), q(fin)}, {q("E"), q(emp)}, {q("C"), q(c)}, {q("M"), q(month)}, {q("T"), m(total)},
                        {q("K"), m(take)}, {q("B"), m(balance)}});
    }
    // The date, the leave year and the leave month are stored as given and nothing here derives
    // one from another. The caller has to keep them in step, as with 6 January 2025, which is
    // month 10 of leave year 2024 when the year starts in April.
    void taken(const char* emp, const char* c, QDate date, int year, int month, double day, double hour,
               const char* approved = "Y")
    {
        db::Query::run(db(), q("INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [DATE], [YEAR], [MONTH], [DAY], [HOUR], APPROVED) "
                               "VALUES (:E, :C, :D, :Y, :M, :A, :H, :P)"),
                       {{q("E"), q(emp)}, {q("C"), q(c)}, {q("D"), date}, {q("Y"), year}, {q("M"), month}, {q("A"), day},
                        {q("H"), hour}, {q("P"), q(approved)}});
    }

    // A new builder and progress are made on each call from the current ctx and criteria, so a
    // test can change either and build again. The user's earlier rows are replaced, not added to.
    reports::LeaveWorkTableResult build()
    {
        ui::CountingProgress progress;
        LeaveWorkTableBuilder b(db(), ctx, criteria, prompt, progress);
        return b.FillWorkTable(q("DEPARTMENT_CODE"), q("NA"));
    }
    // The user's row of the employee and code; false when none.
    bool row(const char* emp, const char* c, std::function<void(db::Query&)> check = {})
    {
        db::Query r(db(), q("SELECT * FROM WKLEAVE WHERE USERID = :U AND EMP_NO = :E AND LEAVE_CODE = :C"));
        r.bind(q("U"), ctx.userId);
        r.bind(q("E"), q(emp));
        r.bind(q("C"), q(c));
        r.open();
        // Without a row the check never runs and its expectations are skipped silently, so a call
        // that passes a check has to stand inside EXPECT_TRUE.
        if (r.eof()) return false;
        // The check sees the first matching row; a duplicate for the same employee and code would
        // go unnoticed here.
        if (check) check(r);
        return true;
    }
    // Figures are compared as text with four decimals, so trailing zeros count: one day is
    // "1.0000".
    static QString day(db::Query& r, const char* col) { return r.money(q(col)).toString(4); }

    LeaveReportContext ctx;
    ReportCriteria criteria;
    ui::ScriptedPrompt prompt;
};

// With service from July, July is month 1. February 2024 is then month 8 of the year that began in
// July 2023, key 2023, and August 2024 is month 2 of key 2024. The calendar dates in the setup row
// would give key 2024 and months 02 and 08 instead.
TEST_P(LeaveWorkTableTest, AnniversaryLeaveYearsTakeTheKeyAndMonthFromTheServiceStart)
{
    // A setup row with an anniversary method; service from 15 July 2019.
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "A");
    employee("E1", QDate(2019, 7, 15));
    ent("E1", "2023", "ANNU", "14");
    // The total is 14 x 8 / 12 = 9.3333; the 2.5 of the next year is 15 x 2 / 12.
    ledger("E1", "2023", "ANNU", "08", "9.3333", "1", "8.3333");
    ent("E1", "2024", "ANNU", "15");
    ledger("E1", "2024", "ANNU", "02", "2.5", "0.5", "2");
    struct Case { const char* period; const char* total; const char* taken; const char* balance; };
    for (const Case& c : {Case{"202402", "9.3333", "1.0000", "8.3333"}, Case{"202408", "2.5000", "0.5000", "2.0000"}}) {
        SCOPED_TRACE(c.period);
        ctx.loginPeriod = q(c.period);
        build();
        EXPECT_TRUE(row("E1", "ANNU", [&](db::Query& r) {
            EXPECT_EQ(day(r, "AENTITLE"), q(c.total));
            EXPECT_EQ(day(r, "TAKEN"), q(c.taken));
            EXPECT_EQ(day(r, "AVAIL"), q(c.balance));
        }));
    }
}

TEST_P(LeaveWorkTableTest, AprilLeaveYearFindsJanuaryToMarchAndCountsHoursAsDays)
{
    leaveYear("2024", QDate(2024, 4, 1), QDate(2025, 3, 31));
    employee("E1", QDate(2020, 1, 1));
    // The hours of a day are filed under 2025, the calendar year of the login period and of the
    // absence in hours, while the leave rows carry leave year 2024.
    db::Query::run(db(), q("INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], HOURWORK) VALUES ('MONTHLY', 2025, 8)"));
    ctx.loginPeriod = q("202502");   // month 11 of the leave year 2024
    // No entitlement row: the approved days of the leave year alone. Day
    // rows carry the leave year and its month (January 2025 is month 10).
    taken("E1", "SICK", QDate(2024, 4, 10), 2024, 1, 1, 0);
    taken("E1", "SICK", QDate(2025, 1, 6), 2024, 10, 1, 0);
    taken("E1", "SICK", QDate(2025, 1, 7), 2024, 10, 0, 4);     // four hours: half a day
    taken("E1", "SICK", QDate(2025, 2, 3), 2024, 11, 0.5, 0);
    taken("E1", "SICK", QDate(2025, 3, 3), 2024, 12, 1, 0);     // after the login month
    taken("E1", "SICK", QDate(2025, 2, 4), 2024, 11, 1, 0, "N");  // not approved
    build();
    EXPECT_TRUE(row("E1", "SICK", [](db::Query& r) {
        // 1 in April, 1 and 4 / 8 in January and 0.5 in February make 3. The March day falls after
        // login month 11, so it is left out of this total but still shown in its own month column
        // below.
        EXPECT_EQ(day(r, "TAKEN"), q("3.0000"));
        EXPECT_EQ(day(r, "TAKEN_MTH01"), q("1.0000"));
        EXPECT_EQ(day(r, "TAKEN_MTH10"), q("1.5000"));
        // The unapproved day in February would make this 1.5.
        EXPECT_EQ(day(r, "TAKEN_MTH11"), q("0.5000"));
        EXPECT_EQ(day(r, "TAKEN_MTH12"), q("1.0000"));
        // The row exists because of the leave records, so the entitlement columns are zero and not
        // taken from anywhere else.
        EXPECT_EQ(day(r, "AENTITLE"), q("0.0000"));
        EXPECT_EQ(day(r, "FULLENT"), q("0.0000"));
    }));
    // Nothing approved and no entitlement: no row.
    EXPECT_FALSE(row("E1", "ANNU"));
}

// May 2024 is month 2 of the April leave year but month 5 of the calendar year. Both months have a
// ledger row, 1.0 and 2.5, so the result shows which of the two was looked up.
TEST_P(LeaveWorkTableTest, CalendarYearCodeUnderAnAprilLeaveYearUsesTheLoginMonth)
{
    leaveYear("2024", QDate(2024, 4, 1), QDate(2025, 3, 31));
    code("CAL", "", "C");
    employee("E1", QDate(2020, 1, 1));
    ctx.loginPeriod = q("202405");
    ent("E1", "2024", "CAL", "6");
    ledger("E1", "2024", "CAL", "05", "2.5");
    ledger("E1", "2024", "CAL", "02", "1.0");
    build();
    EXPECT_TRUE(row("E1", "CAL", [](db::Query& r) { EXPECT_EQ(day(r, "AENTITLE"), q("2.5000")); }));
}

TEST_P(LeaveWorkTableTest, MonthToDateBalanceIsProratedOverTheYearAndPricedAtTheDailyRate)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    employee("E1", QDate(2024, 3, 1));
    // Same as E1 but with no working days a week, the divisor of the daily rate.
    employee("E2", QDate(2024, 3, 1), "S1", "HR1", "3000", 0);
    db::Query::run(db(), q("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('S1', 0, 2, 14)"));
    db::Query::run(db(), q("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('S1', 2, 5, 18)"));
    for (const char* e : {"E1", "E2"}) {
        ent(e, "2024", "ANNU", "14");
        // The ledger balance of 6.8333 differs on purpose from the expected 4.5, so a
        // month-to-date balance copied from the ledger would fail.
        ledger(e, "2024", "ANNU", "06", "7", "0.1667", "6.8333");
    }
    build();
    // 14 x 122 / 366 = 4.6667 days to the end of June; less 0.1667 taken.
    EXPECT_TRUE(row("E1", "ANNU", [](db::Query& r) {
        EXPECT_EQ(day(r, "MTD_BALANCE"), q("4.5000"));
        // The daily rate is rounded to cents before it is multiplied. 3000 x 12 / (52 x 5) is
        // 138.4615; unrounded, 4.5 days would come to 623.08.
        EXPECT_EQ(r.money(q("ACCRUAL")).toString(2), q("623.07"));   // 4.5 x 138.46
        EXPECT_EQ(r.text(q("COST_CENTRE_CODE")), q("C1"));
        EXPECT_EQ(r.text(q("DEPARTMENT_CODE")), q("D1"));
    }));
    // No working days a week: no money value.
    EXPECT_TRUE(row("E2", "ANNU", [](db::Query& r) { EXPECT_EQ(r.money(q("ACCRUAL")), Money()); }));

    struct Case { QDate start; QDate termination; int year, month; const char* days; };
    // Each band is FROM, then TO and the days: 14 days for 0 to 2 years of service, 18 for 2 to 5.
    const QList<std::pair<double, std::pair<double, double>>> bands{{0, {2, 14}}, {2, {5, 18}}};
    // Someone employed throughout 2023 gets the whole band by December. A termination on 31 March
    // stops the count there: 18 x 90 / 365 = 4.4384. Service from 2010 lies beyond the last band's
    // TO of 5, so no band applies and the result is 0.
    for (const Case& c : {Case{QDate(2024, 3, 1), QDate(), 2024, 6, "4.6667"},
                          // Service years equal to FROM fall into the band below.
                          Case{QDate(2022, 5, 1), QDate(), 2023, 12, "14.0000"},
                          Case{QDate(2021, 5, 1), QDate(), 2023, 12, "18.0000"},
                          Case{QDate(2020, 1, 1), QDate(2023, 3, 31), 2023, 12, "4.4384"},
                          Case{QDate(2010, 1, 1), QDate(), 2023, 12, "0.0000"}}) {
        EXPECT_EQ(reports::ProratedEntitlementToDate({c.start, c.termination, c.year, c.month}, bands).toString(4),
                  q(c.days)) << c.start.toString().toStdString();
    }
    EXPECT_EQ(reports::LeaveAccrual(m("3000"), 5, m("4.5"))->toString(2), q("623.07"));
    // The function returns no value when there are no working days, which the work table shows as
    // zero money for E2 above.
    EXPECT_FALSE(reports::LeaveAccrual(m("3000"), 0, m("4.5")).has_value());
}

// A month's own taken figure is the difference between cumulative ledger values: 1, then 1 - 1 =
// 0, then 3.5 - 1 = 2.5.
TEST_P(LeaveWorkTableTest, MonthlyTakenFromTheCumulativeLedgerAndTheYearEndFigures)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    employee("E1", QDate(2020, 1, 1));
    ctx.loginPeriod = q("202403");
    ent("E1", "2024", "ANNU", "14", "4", "-3", "2");
    ledger("E1", "2024", "ANNU", "01", "1.1667", "1", "4.1667");
    ledger("E1", "2024", "ANNU", "02", "2.3333", "1", "5.3333");
    ledger("E1", "2024", "ANNU", "03", "3.5", "3.5", "3");
    // The month 12 row supplies the year-end balance: 14 + 4 brought forward - 3 forfeited + 2
    // adjusted - 3.5 taken = 13.5. The March balance follows the same sum with 3.5 in place of 14
    // and gives 3.
    ledger("E1", "2024", "ANNU", "12", "14", "3.5", "13.5");
    build();
    EXPECT_TRUE(row("E1", "ANNU", [](db::Query& r) {
        EXPECT_EQ(day(r, "TAKEN_MTH01"), q("1.0000"));
        EXPECT_EQ(day(r, "TAKEN_MTH02"), q("0.0000"));
        EXPECT_EQ(day(r, "TAKEN_MTH03"), q("2.5000"));
        // April to November have no ledger rows. Taking the missing November as zero would wrongly
        // show 3.5 here.
        EXPECT_EQ(day(r, "TAKEN_MTH12"), q("0.0000"));
        EXPECT_EQ(day(r, "AENTITLE"), q("3.5000"));
        EXPECT_EQ(day(r, "TAKEN"), q("3.5000"));
        EXPECT_EQ(day(r, "AVAIL"), q("3.0000"));
        EXPECT_EQ(day(r, "BF"), q("4.0000"));
        EXPECT_EQ(day(r, "ADJU"), q("2.0000"));
        EXPECT_EQ(day(r, "FORFEIT"), q("-3.0000"));
        EXPECT_EQ(day(r, "FULLENT"), q("14.0000"));
        EXPECT_EQ(day(r, "YTDENT"), q("14.0000"));
        EXPECT_EQ(day(r, "YTDBAL"), q("13.5000"));
    }));
}

TEST_P(LeaveWorkTableTest, ZeroRuleKeepsAnnualLeaveAndDropsIdleCodes)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    employee("E1", QDate(2020, 1, 1));
    // Annual leave has nothing but zeros in every figure, the hardest case for keeping its row; it
    // has to stay under both settings of the switch.
    ent("E1", "2024", "ANNU", "0");
    ledger("E1", "2024", "ANNU", "06", "0");
    ledger("E1", "2024", "ANNU", "12", "0");
    ent("E1", "2024", "SICK", "14");
    ledger("E1", "2024", "SICK", "06", "0");
    ledger("E1", "2024", "SICK", "12", "14");
    criteria.excludeZeroTaken = true;
    build();
    EXPECT_TRUE(row("E1", "ANNU"));
    EXPECT_FALSE(row("E1", "SICK"));   // nothing taken, adjusted, forfeited or brought forward
    // Same data with the switch off: the sick leave row returns because a non-zero entitlement is
    // now enough to keep it.
    criteria.excludeZeroTaken = false;
    build();
    EXPECT_TRUE(row("E1", "ANNU"));
    EXPECT_TRUE(row("E1", "SICK"));    // its year's entitlement is not 0
}

TEST_P(LeaveWorkTableTest, SchemesCodesSelectionsAndTheUsersOwnRows)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    code("SPEC", "S1,S2");
    employee("E1", QDate(2020, 1, 1), "S3");
    employee("E2", QDate(2020, 1, 1), "S2");
    employee("E3", QDate(2020, 1, 1), "S1", "OTHER");   // another user's employee
    for (const char* e : {"E1", "E2", "E3"}) {
        ent(e, "2024", "SPEC", "5");
        ledger(e, "2024", "SPEC", "06", "2.5");
        ent(e, "2024", "ANNU", "14");   // no ledger row of the month: no row
    }
    // Two rows are there before the build. The other user's must survive it, and this user's old
    // one must be gone although employee OLD is not part of the build.
    db::Query::run(db(), q("INSERT INTO WKLEAVE (USERID, LEAVE_CODE, EMP_NO) VALUES ('OTHER', 'ANNU', 'X')"));
    db::Query::run(db(), q("INSERT INTO WKLEAVE (USERID, LEAVE_CODE, EMP_NO) VALUES ('HR1', 'ANNU', 'OLD')"));
    const auto result = build();
    // E1 and E2 are counted even though E1 ends up without a row: the figure counts the employees
    // handled, not those written. E3 belongs to the other user.
    EXPECT_EQ(result.employees, 2);
    EXPECT_FALSE(row("E1", "SPEC"));   // S3 is not in the code's schemes
    EXPECT_TRUE(row("E2", "SPEC"));
    EXPECT_FALSE(row("E2", "ANNU"));
    EXPECT_FALSE(row("E3", "SPEC"));
    EXPECT_FALSE(row("OLD", "ANNU"));
    // The count also shows that nothing was written for E3 under its own user.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM WKLEAVE WHERE USERID = 'OTHER'")).asInt(), 1);
    // E2's SPEC row is the one left: E1 fails the scheme check, and ANNU has no June ledger row
    // for either employee.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM WKLEAVE WHERE USERID = 'HR1'")).asInt(), 1);

    // A ticked code that is hostile text stays a value: no row, no error.
    criteria.selectedCodes = {q("x' OR '1'='1")};
    build();
    // No code equals the text, so even E2's SPEC row from the build before is gone. Read as part
    // of the SQL, the condition would have been true for every code.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM WKLEAVE WHERE USERID = 'HR1'")).asInt(), 0);
    criteria.selectedCodes.clear();
    // An employee range and the annual-and-sick choice.
    criteria.employees = {q("E1"), q("E1")};
    // Both ends of the range are included, so E1 to E1 selects one employee.
    EXPECT_EQ(build().employees, 1);
    criteria.employees = {q("0"), q("ZZZZ")};
    criteria.annualAndSickOnly = true;
    build();
    // E2 had this row in the first build with the same data, so its absence is due to the
    // annual-and-sick choice alone.
    EXPECT_FALSE(row("E2", "SPEC"));
}

TEST_P(LeaveWorkTableTest, LeaversAreLeftOutUnlessTerminatedStaffAreIncluded)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    // The June pay period gives the dates that E2's termination on 15 June falls within.
    db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) "
                           "VALUES ('MONTHLY', 2024, '202406', :S, :E)"),
                   {{q("S"), QDate(2024, 6, 1)}, {q("E"), QDate(2024, 6, 30)}});
    employee("E1", QDate(2020, 1, 1));
    employee("E2", QDate(2020, 1, 1), "S1", "HR1", "3000", 5, QDate(2024, 6, 15));   // leaves this month
    employee("E3", QDate(2020, 1, 1), "S1", "HR1", "3000", 5, QDate(2023, 12, 31));  // left before the year
    for (const char* e : {"E1", "E2", "E3"}) {
        ent(e, "2024", "ANNU", "14");
        ledger(e, "2024", "ANNU", "06", "7");
    }
    criteria.includeTerminated = true;
    // E3 is counted as handled, although its termination before the year keeps it from getting a
    // row.
    EXPECT_EQ(build().employees, 3);
    EXPECT_TRUE(row("E2", "ANNU"));
    EXPECT_FALSE(row("E3", "ANNU"));   // gone before the first period of the year
    criteria.includeTerminated = false;
    // E2 worked the first half of June but is still left out, as the termination date lies within
    // the login period.
    EXPECT_EQ(build().employees, 1);
    EXPECT_TRUE(row("E1", "ANNU"));
    EXPECT_FALSE(row("E2", "ANNU"));
}

TEST_P(LeaveWorkTableTest, InLieuCodesFromTheirCreditsAndUses)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    code("LIEU");
    employee("E1", QDate(2020, 1, 1));
    employee("E2", QDate(2020, 1, 1));
    // The clock is fixed because expiry is judged against it; with the real date, the credit
    // expiring on 10 June would not test the boundary.
    ctx.now = QDateTime(QDate(2024, 6, 10), QTime(9, 0));
    // An invalid expiry date is stored as NULL and means the credit does not expire. Taken and
    // balance are stored as given, so the caller has to make them add up to the days, as in 2 = 1
    // + 1. The id is what LIEUTRX1 uses to point at the credit.
    const auto credit = [&](const char* emp, int id, QDate earned, QDate expires, const char* days, const char* taken,
                            const char* balance) {
        db::Query::run(db(), q("INSERT INTO EMPLIEU (ID, EMP_NO, LEAVE_CODE, LEAVE_DATE, EXPIRED_DATE, LVDAY, LVHOUR, TAKEN, "
                               "BALANCE, APPROVAL) VALUES (:I, :E, 'LIEU', :D, :X, :L, 0, :T, :B, 'Y')"),
                       {{q("I"), id}, {q("E"), q(emp)}, {q("D"), earned},
                        {q("X"), expires.isValid() ? db::Value(expires) : db::Value()}, {q("L"), m(days).toDouble()},
                        {q("T"), m(taken).toDouble()}, {q("B"), m(balance).toDouble()}});
    };
    // Earned last year: this year's uses count, its balance comes forward.
    credit("E1", 1, QDate(2023, 11, 1), QDate(), "2", "1", "1");
    db::Query::run(db(), q("INSERT INTO LIEUTRX1 (EMP_NO, LEAVE_CODE, TRX_DATE, ID, TRXDAY) VALUES ('E1', 'LIEU', :D, 1, 0.5)"),
                   {{q("D"), QDate(2024, 2, 1)}});
    // This use belongs to last year. If it were counted, TAKEN would be 2.0 and not 1.5.
    db::Query::run(db(), q("INSERT INTO LIEUTRX1 (EMP_NO, LEAVE_CODE, TRX_DATE, ID, TRXDAY) VALUES ('E1', 'LIEU', :D, 1, 0.5)"),
                   {{q("D"), QDate(2023, 12, 1)}});
    // Earned this year: one expired (forfeited), one still open.
    credit("E1", 2, QDate(2024, 2, 1), QDate(2024, 5, 1), "2", "1", "1");
    credit("E1", 3, QDate(2024, 3, 1), QDate(2024, 6, 10), "1.5", "0", "1.5");
    // The entitlement and ledger rows hold zeros, so the non-zero figures below can come from the
    // credits and uses alone.
    ent("E1", "2024", "LIEU", "0");
    ledger("E1", "2024", "LIEU", "06", "0");
    // No entitlement row: the credits alone make the row.
    credit("E2", 4, QDate(2024, 4, 1), QDate(), "1", "0.5", "0.5");
    build();
    EXPECT_TRUE(row("E1", "LIEU", [](db::Query& r) {
        // This year's credits of 2 and 1.5 plus the 0.5 used this year from last year's credit
        // make 4.
        EXPECT_EQ(day(r, "FULLENT"), q("4.0000"));
        EXPECT_EQ(day(r, "AENTITLE"), q("4.0000"));
        EXPECT_EQ(day(r, "BF"), q("1.0000"));
        // 0.5 used this year from credit 1 plus the 1 day in the TAKEN column of credit 2, which
        // has no LIEUTRX1 row.
        EXPECT_EQ(day(r, "TAKEN"), q("1.5000"));
        // Nothing of this year stays open: the entry expiring today is
        // forfeited from midnight on; the balance is the 1 day brought forward.
        EXPECT_EQ(day(r, "AVAIL"), q("1.0000"));
        // The open balances of the two expired credits, 1 and 1.5, shown as a negative. The row
        // adds up: 4 - 1.5 - 2.5 + 1 brought forward = 1 available.
        EXPECT_EQ(day(r, "FORFEIT"), q("-2.5000"));
        EXPECT_EQ(day(r, "YTDBAL"), q("1.0000"));
    }));
    EXPECT_TRUE(row("E2", "LIEU", [](db::Query& r) {
        EXPECT_EQ(day(r, "AENTITLE"), q("1.0000"));
        EXPECT_EQ(day(r, "TAKEN"), q("0.5000"));
        EXPECT_EQ(day(r, "AVAIL"), q("0.5000"));
    }));
}

TEST_P(LeaveWorkTableTest, CancelKeepsTheRowsOfTheEmployeesDone)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
    for (const char* e : {"E1", "E2", "E3"}) {
        employee(e, QDate(2020, 1, 1));
        ent(e, "2024", "ANNU", "14");
        ledger(e, "2024", "ANNU", "06", "7");
    }
    // build() makes its own progress, so this test creates the builder itself to pass one that
    // cancels. The argument 1 lets two employees finish before the build stops.
    ui::CountingProgress progress(1);
    LeaveWorkTableBuilder b(db(), ctx, criteria, prompt, progress);
    const auto result = b.FillWorkTable(q("NA"), q("NA"));
    EXPECT_TRUE(result.cancelled);
    // Rows are written as each employee is completed and stay after a cancel. E2 present and E3
    // absent also shows that employees are handled in number order.
    EXPECT_EQ(result.rows, 2);
    EXPECT_TRUE(row("E2", "ANNU"));
    EXPECT_FALSE(row("E3", "ANNU"));
    // The progress has to be closed on the cancelled path as well as on the normal one.
    EXPECT_TRUE(progress.ended());
}

// The TEST_P bodies do not run until the suite is instantiated, so this line is what makes them
// run on each engine.
VELTO_DB_TEST_SUITE(LeaveWorkTableTest);

} // namespace
} // namespace velto::test
