// Recurring allowances prorated in a monthly pay run of April 2024 (22
// working days, Monday to Friday): by the hire, the termination and the
// allowance's own dates against the company's day basis, and formula items
// by the working days from their effective date. Both engines.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "leave/tables.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString pq(const char* text) { return QString::fromLatin1(text); }

class AllowanceProrationRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2024);
        company_->setCompanyParameter(pq("PRORATE_ALLW_FMLR"), pq("1"));
    }

    PayCompany& co() { return *company_; }

    // TRANS is prorated; MEAL is not.
    void prorateTransport() { db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('TRANS')")); }

    void addEmployee(const char* code, QDate hired, const QList<FixtureItem>& items, QDate terminated = {},
                     bool withCalendar = true)
    {
        FixtureEmployee e;
        e.code = pq(code);
        e.salary = m("3000");
        e.hired = hired;
        e.terminated = terminated;
        e.items = items;
        co().addEmployee(e, withCalendar);
    }

    PayRunResult run(const QStringList& codes)
    {
        PayRunOptions o;
        o.period = pq("202404");
        o.runCode = pq("E");
        o.runYear = 2024;
        o.processDescription = pq(" - [Process :  ]");
        o.employeeCodes = codes;
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + pq(": ") + f.message;
        return out.join(pq(" | "));
    }

    QStringList items(const char* emp)
    {
        db::Query d(db(), pq("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202404' AND CYCLE='E' AND EMPCODE=:E "
                             "ORDER BY ALLW_DED_CODE, [NO]"));
        d.bind(pq("E"), pq(emp));
        QStringList out;
        for (d.open(); !d.eof(); d.next())
            out << d.text(pq("ALLW_DED_CODE")) + pq(" ") + d.money(pq("AMOUNT")).toString(2);
        return out;
    }

    QStringList log()
    {
        db::Query l(db(), pq("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        QStringList out;
        for (l.open(); !l.eof(); l.next())
            out << l.text(pq("MSG"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = prorationSession();

    static PayRunSession prorationSession()
    {
        PayRunSession s;
        s.userId = pq("PAYROLL");
        s.sessionYear = pq("2024");
        s.leaveYear = pq("2024");
        return s;
    }
};

VELTO_DB_TEST_SUITE(AllowanceProrationRunTest);

struct ServiceProrationCase {
    const char* name;
    QDate hired;
    QDate terminated;
    const char* rule;          // PRORATE_ALLW_FMLR
    QDate allowanceEffective;  // EMP_ALW EFFDATE / STARTDATE (null: by months)
    QDate allowanceEnd;        // EMP_ALW ENDDATE
    const char* transport;     // the TRANS item of the run
};

// 220.00 a month; April 2024 has 22 working days, 30 calendar days.
const ServiceProrationCase kServiceProrationCases[] = {
    // Hired Wednesday 10 April: 7 working days (1-9 April) outside,
    // 220.00 - 7 / 22 x 220.00.
    {"hired on the tenth", QDate(2024, 4, 10), {}, "1", {}, {}, "150.00"},
    // Calendar days: 9 of 30 outside, 220.00 x 21 / 30.
    {"hired on the tenth, calendar days", QDate(2024, 4, 10), {}, "5", {}, {}, "154.00"},
    // A fixed basis of 26 days: the 15 working days from the hire are paid
    // out of 26, 220.00 x 15 / 26.
    {"hired on the tenth, 26-day basis", QDate(2024, 4, 10), {}, "3", {}, {}, "126.92"},
    // Leaving Wednesday 10 April: worked 8 of 22 days, 220.00 x 8 / 22.
    {"leaving on the tenth", QDate(2020, 1, 6), QDate(2024, 4, 10), "1", {}, {}, "80.00"},
    // The allowance ends Friday 19 April (15 working days) for an employee
    // who stays.
    {"allowance ending on the nineteenth", QDate(2020, 1, 6), {}, "1", QDate(2024, 1, 1), QDate(2024, 4, 19), "150.00"},
    // The allowance starts Tuesday 16 April (11 working days) for an
    // employee hired long before.
    {"allowance starting on the sixteenth", QDate(2020, 1, 6), {}, "1", QDate(2024, 4, 16), {}, "110.00"},
    // Hired on the first day of the window: nothing outside.
    {"hired on the first", QDate(2024, 4, 1), {}, "1", {}, {}, "220.00"},
    // No day basis for an unknown rule: the allowance is paid in full.
    {"rule without a basis", QDate(2024, 4, 10), {}, "Z", {}, {}, "220.00"},
};

TEST_P(AllowanceProrationRunTest, RecurringAllowanceProratedByServiceAndItsDates)
{
    for (const ServiceProrationCase& c : kServiceProrationCases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"EMPLOYEE", "EMP_PROS", "EMP_ALW", "EMP_CLD", "PPARA_PR", "P_HTRX", "P_DTRXAW", "YTDEMPL"})
            db::Query::run(db(), pq("DELETE FROM ") + pq(table));
        co().setCompanyParameter(pq("PRORATE_ALLW_FMLR"), pq(c.rule));
        prorateTransport();
        addEmployee("P1", c.hired, {{pq("TRANS"), m("220")}, {pq("MEAL"), m("50")}}, c.terminated);
        if (c.allowanceEffective.isValid() || c.allowanceEnd.isValid())
            db::Query::run(db(), pq("UPDATE EMP_ALW SET EFFDATE=:S, STARTDATE=:S, ENDDATE=:E WHERE ALLOW_CODE='TRANS'"),
                           {{pq("S"), c.allowanceEffective}, {pq("E"), c.allowanceEnd}});
        const PayRunResult r = run({pq("P1")});
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        // MEAL has no proration code and stays whole.
        EXPECT_EQ(items("P1"), (QStringList{pq("MEAL 50.00"), pq("TRANS ") + pq(c.transport)}));
    }
}

// Each prorated code of each employee of the run's window is prorated, and
// only those: the codes come from the run's own set-up, so a code named for
// proration since the last run is prorated by the next. Hired Wednesday
// 10 April: 7 of 22 working days outside, 220.00 - 70.00, 110.00 - 35.00,
// 50.00 - 15.91.
TEST_P(AllowanceProrationRunTest, EveryProratedCodeOfTheWindowsEmployeesAndOnlyThoseIsProrated)
{
    prorateTransport();
    db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('SHIFTA')"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                            "VALUES ('2024', 'SHIFTA', 'Shift', 'O', 'T')"));
    const QList<FixtureItem> three{{pq("MEAL"), m("50")}, {pq("SHIFTA"), m("110")}, {pq("TRANS"), m("220")}};
    const QStringList codes{pq("P1"), pq("P2"), pq("P3"), pq("P4")};
    addEmployee("P1", QDate(2024, 4, 10), three);
    addEmployee("P2", QDate(2020, 1, 6), three);
    addEmployee("P3", QDate(2024, 4, 10), {{pq("TRANS"), m("220")}});
    addEmployee("P4", QDate(2024, 4, 10), three);
    const QStringList hired{pq("MEAL 50.00"), pq("SHIFTA 75.00"), pq("TRANS 150.00")};
    const QStringList whole{pq("MEAL 50.00"), pq("SHIFTA 110.00"), pq("TRANS 220.00")};
    PayRunResult r = run(codes);
    ASSERT_EQ(r.processed, 4) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), hired);
    EXPECT_EQ(items("P2"), whole);
    EXPECT_EQ(items("P3"), QStringList{pq("TRANS 150.00")});
    EXPECT_EQ(items("P4"), hired);

    db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('MEAL')"));
    r = run(codes);
    ASSERT_EQ(r.processed, 4) << failures(r).toStdString();
    const QStringList allHired{pq("MEAL 34.09"), pq("SHIFTA 75.00"), pq("TRANS 150.00")};
    EXPECT_EQ(items("P1"), allHired);
    EXPECT_EQ(items("P2"), whole);
    EXPECT_EQ(items("P4"), allHired);
}

// Service points (10 points of 22.00: 220.00 a month) are prorated as a
// recurring allowance: by the hire and the termination, and by the leave
// kinds of their own proration code (two typed no-pay days of 22: 20.00).
TEST_P(AllowanceProrationRunTest, ServicePointsProratedByServiceAndLeave)
{
    struct Case {
        const char* name;
        QDate hired;
        QDate terminated;
        const char* countsNoPay;   // PPARA_PR IS_NPL of SVS, null: no proration code
        const char* points;
    };
    const Case cases[] = {
        {"whole month", QDate(2020, 1, 6), {}, nullptr, "220.00"},
        {"hired on the tenth", QDate(2024, 4, 10), {}, nullptr, "150.00"},
        {"leaving on the tenth", QDate(2020, 1, 6), QDate(2024, 4, 10), nullptr, "80.00"},
        {"no-pay days counted", QDate(2020, 1, 6), {}, "T", "200.00"},
        {"no-pay days not counted", QDate(2020, 1, 6), {}, "F", "220.00"},
    };
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                            "VALUES ('2024', 'SVS', 'Service points', 'O', 'F')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"EMPLOYEE", "EMP_PROS", "EMP_ALW", "EMP_CLD", "PPARA_PR", "P_HTRX", "P_DTRXAW", "P_DTRXND",
                                  "YTDEMPL"})
            db::Query::run(db(), pq("DELETE FROM ") + pq(table));
        addEmployee("P1", c.hired, {}, c.terminated);
        db::Query::run(db(), pq("UPDATE EMPLOYEE SET SERVICE_CODE='SVS', SERVICE_POINT=10, POINT_AMT=22, SVS_PERIOD='E'"));
        if (c.countsNoPay)
            db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE, IS_NPL) VALUES ('SVS', :N)"), {{pq("N"), pq(c.countsNoPay)}});
        db::Query::run(db(), pq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                                "VALUES ('202404', 'E', 'P1', 'NPL Day-C', 2)"));
        const PayRunResult r = run({pq("P1")});
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        EXPECT_EQ(items("P1"), QStringList{pq("SVS ") + pq(c.points)});
    }
}

// The customers' variants of the leave that prorates an allowance (TRANS,
// 220.00, counting no-pay leave): 22 working days in April.
class AllowanceProrationVariantTest : public AllowanceProrationRunTest {
protected:
    void SetUp() override
    {
        AllowanceProrationRunTest::SetUp();
        db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE, IS_NPL, LVDAYS) VALUES ('TRANS', 'T', 3)"));
        addEmployee("P1", QDate(2020, 1, 6), {{pq("TRANS"), m("220")}});
    }
    void typedNoPayDays(const char* days)
    {
        db::Query::run(db(), pq("DELETE FROM P_DTRXND"));
        db::Query::run(db(), pq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                                "VALUES ('202404', 'E', 'P1', 'NPL Day-C', :D)"),
                       {{pq("D"), m(days)}});
    }
    void leaveDay(const char* code, QDate date, const char* period, const char* payPeriod = "")
    {
        db::Query::run(db(), pq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, C_L_TYPE, PERIOD, "
                                "CYCLE, PAYPERIOD, PAYCYCLE) VALUES (:C, 'P1', :D, 7, 1, 0, 'Y', 'C', :P, 'E', :PP, :PC)"),
                       {{pq("C"), pq(code)}, {pq("D"), date}, {pq("P"), pq(period)}, {pq("PP"), pq(payPeriod)},
                        {pq("PC"), QString::fromLatin1(*payPeriod ? "E" : "")}});
    }
    QString transport()
    {
        const PayRunResult r = run({pq("P1")});
        EXPECT_EQ(r.processed, 1) << failures(r).toStdString();
        return db::Query::scalar(db(), pq("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD='202404' AND CYCLE='E' AND EMPCODE='P1' "
                                          "AND ALLW_DED_CODE='TRANS'"))
            .asMoney()
            .toString(2);
    }
};

VELTO_DB_TEST_SUITE(AllowanceProrationVariantTest);

// Without a variant the leave days prorate the allowance whatever LVDAYS
// says; with the threshold customer they do only from LVDAYS (3) on.
TEST_P(AllowanceProrationVariantTest, ThresholdCustomerProratesFromTheLeaveDayThreshold)
{
    struct Case {
        const char* customId4;
        const char* days;
        const char* transport;
    };
    for (const Case& c : {Case{"", "2", "200.00"}, Case{"OXVU", "2", "220.00"}, Case{"OXVU", "3", "190.00"},
                          Case{"OXVU", "0", "220.00"}}) {
        SCOPED_TRACE(std::string(c.customId4) + " " + c.days);
        session_.customer = common::CustomerProfile({.customId4 = pq(c.customId4)});
        typedNoPayDays(c.days);
        EXPECT_EQ(transport(), pq(c.transport));
    }
}

// The urgent-leave customer's allowance is not prorated by leave: half of
// it, 50.00 at most, comes off for each day of sick or no-pay leave of the
// month (urgent annual leave too).
TEST_P(AllowanceProrationVariantTest, UrgentLeaveAllowanceLosesHalfADayForEachLeaveDay)
{
    typedNoPayDays("2");
    session_.customer = common::CustomerProfile({.customId1 = pq("FESKI"), .customId1Value = pq("TRANS")});
    EXPECT_EQ(transport(), pq("220.00"));
    const auto application = [&](const char* code, QDate date) {
        db::Query::run(db(), pq("INSERT INTO EMPLEAVE (EMPCODE, LEAVE_CODE, START_DATE, END_DATE, APRROVED) "
                                "VALUES ('P1', :C, :D, :D, 'Y')"),
                       {{pq("C"), pq(code)}, {pq("D"), date}});
        const qint64 id = db::Query::scalar(db(), pq("SELECT MAX(AUTOINC) FROM EMPLEAVE")).asInt();
        db::Query::run(db(), pq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED) VALUES (:C, 'P1', :D, :I, 1, 'Y')"),
                       {{pq("C"), pq(code)}, {pq("D"), date}, {pq("I"), id}});
    };
    application("SICK", QDate(2024, 4, 9));
    application("ANNU", QDate(2024, 4, 10));   // not urgent: not counted
    EXPECT_EQ(transport(), pq("170.00"));
    application("NPL", QDate(2024, 3, 29));    // another month
    EXPECT_EQ(transport(), pq("170.00"));
    application("NPL", QDate(2024, 4, 11));
    application("SICK", QDate(2024, 4, 12));
    application("SICK", QDate(2024, 4, 15));
    application("SICK", QDate(2024, 4, 16));
    EXPECT_EQ(transport(), pq("0.00"));        // never below 0
    // Another code of the customer keeps its proration.
    session_.customer = common::CustomerProfile({.customId1 = pq("FESKI"), .customId1Value = pq("MEAL")});
    EXPECT_EQ(transport(), pq("200.00"));
}

// The customer who prorates by the month before: the no-pay leave of March
// counts, April's typed days do not, on the working days of the pay
// group's previous window (21 in March 2024): 220.00 - 2 / 21 x 220.00.
TEST_P(AllowanceProrationVariantTest, PreviousMonthsLeaveCustomer)
{
    typedNoPayDays("1");
    leaveDay("NPL", QDate(2024, 3, 12), "202403");
    leaveDay("NPL", QDate(2024, 3, 13), "202403");
    EXPECT_EQ(transport(), pq("210.00"));
    session_.customer = common::CustomerProfile({.customerId = pq("WIBLO")});
    EXPECT_EQ(transport(), pq("199.05"));
}

// The customer who also counts the leave the run took by kind.
TEST_P(AllowanceProrationVariantTest, LeaveByKindCustomerCountsTheRunsLeave)
{
    leaveDay("NPL", QDate(2024, 4, 8), "", "202404");
    leaveDay("NPL", QDate(2024, 4, 9), "", "202404");
    EXPECT_EQ(transport(), pq("220.00"));
    session_.customer = common::CustomerProfile({.customId1 = pq("PALDRIX_VESOM")});
    EXPECT_EQ(transport(), pq("200.00"));
}

// Without a proration code the allowance is paid whole, hire or not.
TEST_P(AllowanceProrationRunTest, AllowanceWithoutProrationCodeIsPaidWhole)
{
    addEmployee("P1", QDate(2024, 4, 10), {{pq("TRANS"), m("220")}});
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 220.00")});
}

// Fixed amounts with two rows of the code numbered against the table's
// order (an import that kept its numbers): an employee in service all month
// is paid the month-end amount of the code's rows, the later row of the
// table's, 330.00, on each item (in the numbers' order it would be 220.00).
TEST_P(AllowanceProrationRunTest, FixedAmountsTakeTheCodesRowsInTheTablesOrder)
{
    co().setCustom(pq("PAYROLL"), pq("FIXED_AMT"), pq("YES"));
    prorateTransport();
    addEmployee("P1", QDate(2020, 1, 6), {{pq("TRANS"), m("220")}, {pq("MEAL"), m("50")}});
    db::Query::run(db(), pq("UPDATE EMP_ALW SET ID=5 WHERE ALLOW_CODE='TRANS'"));
    db::Query::run(db(), pq("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, END_MTH, "
                            "END_YEAR, IS_RECURRING) SELECT EMP_NO, ALLOW_CODE, 3, 330, IS_PAY_MONTHLY, START_MTH, START_YEAR, "
                            "END_MTH, END_YEAR, IS_RECURRING FROM EMP_ALW WHERE ALLOW_CODE='TRANS'"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), (QStringList{pq("MEAL 50.00"), pq("TRANS 330.00"), pq("TRANS 330.00")}));
}

// A rerun prorates the posted amount again from the full allowance, not
// from last run's prorated one.
TEST_P(AllowanceProrationRunTest, RerunProratesFromTheFullAmount)
{
    prorateTransport();
    addEmployee("P1", QDate(2024, 4, 10), {{pq("TRANS"), m("220")}});
    ASSERT_EQ(run({pq("P1")}).processed, 1);
    const PayRunResult again = run({pq("P1")});
    ASSERT_EQ(again.processed, 1) << failures(again).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 150.00")});
}

// A rerun writes a prorated row only where it changes: the whole item of an
// employee who served the month keeps its row as stored, and a row whose
// full amount no longer matches its amount (an empty FAMOUNT, one left by
// an edit) takes both again, as the proration writes them together.
TEST_P(AllowanceProrationRunTest, RerunRewritesOnlyTheProratedRowsThatDiffer)
{
    prorateTransport();
    addEmployee("P1", QDate(2024, 4, 10), {{pq("TRANS"), m("220")}});
    addEmployee("P2", QDate(2020, 1, 6), {{pq("TRANS"), m("220")}});
    addEmployee("P3", QDate(2020, 1, 6), {{pq("TRANS"), m("220")}});
    addEmployee("P4", QDate(2020, 1, 6), {{pq("TRANS"), m("220")}});
    const QStringList codes{pq("P1"), pq("P2"), pq("P3"), pq("P4")};
    ASSERT_EQ(run(codes).processed, 4);
    db::Query::run(db(), pq("UPDATE P_DTRXAW SET FAMOUNT=NULL WHERE EMPCODE='P3'"));
    db::Query::run(db(), pq("UPDATE P_DTRXAW SET FAMOUNT=200 WHERE EMPCODE='P4'"));
    const PayRunResult again = run(codes);
    ASSERT_EQ(again.processed, 4) << failures(again).toStdString();
    db::Query q(db(), pq("SELECT EMPCODE, AMOUNT, FAMOUNT FROM P_DTRXAW WHERE PERIOD='202404' AND CYCLE='E' "
                         "AND ALLW_DED_CODE='TRANS' ORDER BY EMPCODE"));
    QStringList rows;
    for (q.open(); !q.eof(); q.next())
        rows << q.text(pq("EMPCODE")) + pq(" ") + q.money(pq("AMOUNT")).toString(2) + pq(" ")
                    + (q.value(pq("FAMOUNT")).isNull() ? pq("NULL") : q.money(pq("FAMOUNT")).toString(2));
    EXPECT_EQ(rows, (QStringList{pq("P1 150.00 150.00"), pq("P2 220.00 220.00"), pq("P3 220.00 220.00"),
                                 pq("P4 220.00 220.00")}));
}

// Fixed amounts: the month is prorated at its end and the mid-month run's
// part taken off; without a mid-month run the end of the month pays
// 220.00 - 7 / 22 x 220.00 for the hire on the tenth, and MEAL, hire or
// not, has no proration code.
TEST_P(AllowanceProrationRunTest, FixedAmountsProrateTheWholeMonthAtItsEnd)
{
    co().setCustom(pq("PAYROLL"), pq("FIXED_AMT"), pq("YES"));
    prorateTransport();
    addEmployee("P1", QDate(2024, 4, 10), {{pq("TRANS"), m("220")}, {pq("MEAL"), m("50")}});
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), (QStringList{pq("MEAL 50.00"), pq("TRANS 150.00")}));
}

// A recurring formula item of a company that prorates them by working days
// from the item's effective date: 300.00 effective Tuesday 16 April counts
// 11 of the 22 working days.
TEST_P(AllowanceProrationRunTest, FormulaItemProratedByWorkingDaysFromItsEffectiveDate)
{
    co().setCustom(pq("VORKEN"), pq("SRS"), pq("VORKEN"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                            "VALUES ('2024', 'SITE', 'SITE', 'O', 'F', '300')"));
    addEmployee("P1", QDate(2020, 1, 6), {{pq("SITE"), m("1")}, {pq("MEAL"), m("50")}});
    db::Query::run(db(), pq("UPDATE EMP_ALW SET EFFDATE='2024-04-16', STARTDATE='2024-04-16' WHERE ALLOW_CODE='SITE'"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), (QStringList{pq("MEAL 50.00"), pq("SITE 150.00")}));
}

// The same item of a company that does not prorate formula items.
TEST_P(AllowanceProrationRunTest, FormulaItemWholeWithoutTheCompanySwitch)
{
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                            "VALUES ('2024', 'SITE', 'SITE', 'O', 'F', '300')"));
    addEmployee("P1", QDate(2020, 1, 6), {{pq("SITE"), m("1")}});
    db::Query::run(db(), pq("UPDATE EMP_ALW SET EFFDATE='2024-04-16', STARTDATE='2024-04-16' WHERE ALLOW_CODE='SITE'"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("SITE 300.00")});
}

// No working day in the window (every calendar day is a day off): the
// formula item keeps its value and the log says why, rather than dividing
// by zero.
TEST_P(AllowanceProrationRunTest, FormulaItemWithoutWorkingDaysIsLeftAndLogged)
{
    co().setCustom(pq("VORKEN"), pq("SRS"), pq("VORKEN"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                            "VALUES ('2024', 'SITE', 'SITE', 'O', 'F', '300')"));
    addEmployee("P1", QDate(2020, 1, 6), {{pq("SITE"), m("1")}});
    db::Query::run(db(), pq("UPDATE EMP_CLD SET WORKCODE='O' WHERE EMP_NO='P1'"));
    db::Query::run(db(), pq("UPDATE EMP_ALW SET EFFDATE='2024-04-16', STARTDATE='2024-04-16' WHERE ALLOW_CODE='SITE'"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("SITE 300.00")});
    EXPECT_TRUE(log().contains(pq("Employee# P1 Item SITE not prorated: no working day from 01/04/2024 to 30/04/2024")))
        << log().join(pq(" | ")).toStdString();
}

// The NPVP allowance of an employee whose career row carries the MVP
// indicator: the category's rows of the MVP years on the monthly salary
// (3,000.00) go to MVPTRX, each row on the salary plus what the rows
// before it gave; the pay item itself is 0. Without the indicator nothing
// is computed. A rerun gives the same amounts.
TEST_P(AllowanceProrationRunTest, NpvpAmountsOfTheCategoryGoToTheMvpRows)
{
    db().addColumn(pq("EMP_PROS"), db::ColumnDef("MVP_INDICATOR", 'C', 1));
    db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('NPVP')"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2024', 'NPVP', 'NPVP', 'N')"));
    // 5 % + 10.00 of 3,000.00 = 160.00; 2 % of 3,160.00 = 63.20; the MVP2000
    // row and the other category's row do not apply.
    db::Query::run(db(), pq("INSERT INTO NPVP (CLASS_CODE, [YEAR], ALLOW_CODE, FIXAMOUNT, [PERCENT], MIN_AMT, MTH) VALUES "
                            "('C1', '1990', 'MVP1', 10, 5, 0, 0), ('C1', '1991', 'MVP2', 0, 2, 0, 0), "
                            "('C1', '2000', 'M2K', 0, 1, 0, 0), ('C2', '1990', 'OTHER', 5, 0, 0, 0)"));
    addEmployee("P1", QDate(2020, 1, 6), {{pq("NPVP"), m("1")}, {pq("MEAL"), m("50")}});
    db::Query::run(db(), pq("UPDATE EMPLOYEE SET CATEGORY_CODE='C1', DOB=:D"), {{pq("D"), QDate(1980, 1, 1)}});
    struct Case {
        const char* indicator;
        QStringList mvpRows;
    };
    const Case cases[] = {{"T", {pq("MVP1 160.00"), pq("MVP2 63.20")}},
                          {"T", {pq("MVP1 160.00"), pq("MVP2 63.20")}},
                          {"F", {pq("MVP1 0.00"), pq("MVP2 0.00")}}};
    for (const Case& c : cases) {
        db::Query::run(db(), pq("UPDATE EMP_PROS SET MVP_INDICATOR=:I"), {{pq("I"), pq(c.indicator)}});
        const PayRunResult r = run({pq("P1")});
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        EXPECT_EQ(items("P1"), (QStringList{pq("MEAL 50.00"), pq("NPVP 0.00")})) << c.indicator;
        db::Query q(db(), pq("SELECT ALLW_DED_CODE, AMOUNT FROM MVPTRX WHERE EMPCODE='P1' AND PERIOD='202404' AND CYCLE='E' "
                             "ORDER BY ALLW_DED_CODE"));
        QStringList rows;
        for (q.open(); !q.eof(); q.next())
            rows << q.text(pq("ALLW_DED_CODE")) + pq(" ") + q.money(pq("AMOUNT")).toString(2);
        EXPECT_EQ(rows, c.mvpRows) << c.indicator;
    }
}

// Leave of the kinds the proration code names, from the approved leave
// records of the month (leave linked to pay): two NPL days and a day of a
// listed other leave code take 3 of 22 days off; unapproved leave, late
// leave, leave on a day off and leave of kinds the code does not name do
// not count.
class AllowanceLeaveProrationTest : public AllowanceProrationRunTest {
protected:
    void SetUp() override
    {
        AllowanceProrationRunTest::SetUp();
        leave::registerTables();
        if (!db().tableExists(pq("LEAV_TRX")))
            db().createTable(db::Catalogue::instance().get(pq("LEAV_TRX")));
        co().setCompanyParameter(pq("LINK_LEAVE"), pq("T"));
        db::Query::run(db(), pq("INSERT INTO PPARA_PR (PRORATE_CODE, IS_NPL, IS_ANL, IS_SIC, OTH1) "
                                "VALUES ('TRANS', 'T', 'F', 'F', 'CHILD')"));
        addEmployee("P1", QDate(2020, 1, 6), {{pq("TRANS"), m("220")}});
        leaveDay("NPL", "2024-04-03", "1", "Y", "C");
        leaveDay("NPL", "2024-04-04", "1", "Y", "C");
        leaveDay("CHILD", "2024-04-05", "1", "Y", "C");
        leaveDay("NPL", "2024-04-08", "1", "N", "C");   // not approved
        leaveDay("NPL", "2024-04-09", "1", "Y", "L");   // late leave, deducted on its own
        leaveDay("NPL", "2024-04-06", "1", "Y", "C");   // a Saturday
        leaveDay("ANNU", "2024-04-10", "1", "Y", "C");  // annual leave is not named
        leaveDay("SICK", "2024-04-11", "1", "Y", "C");  // nor sick leave
    }

    void leaveDay(const char* code, const char* date, const char* days, const char* approved, const char* type)
    {
        db::Query::run(db(), pq("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], [DAY], [HOUR], APPROVED, C_L_TYPE, "
                                "PERIOD, CYCLE) VALUES (:C, 'P1', :D, :N, 0, :A, :T, '202404', 'E')"),
                       {{pq("C"), pq(code)}, {pq("D"), QDate::fromString(pq(date), Qt::ISODate)}, {pq("N"), m(days)},
                        {pq("A"), pq(approved)}, {pq("T"), pq(type)}});
    }
};

VELTO_DB_TEST_SUITE(AllowanceLeaveProrationTest);

TEST_P(AllowanceLeaveProrationTest, LeaveOfTheNamedKindsComesOffTheAllowance)
{
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    // 220.00 - 3 / 22 x 220.00.
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 190.00")});
}

// With a deduction code the allowance is paid whole and the leave is taken
// back on the deduction code (its retro history row kept with it).
TEST_P(AllowanceLeaveProrationTest, LeaveGoesToTheDeductionCode)
{
    db::Query::run(db(), pq("UPDATE ALLOWNCE SET DEDUCTION_CODE='TRANSD' WHERE ALLOW_CODE='TRANS'"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2024', 'TRANSD', 'Transport taken back', 'O')"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), (QStringList{pq("TRANS 220.00"), pq("TRANSD -30.00")}));
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT [NO] FROM P_DTRXAW WHERE ALLW_DED_CODE='TRANSD'")).asInt(), -998);
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT RETROAMOUNT FROM P_HTRX_RETRO WHERE PAYCODE='TRANSD'")).asMoney(), m("-30"));
    // A rerun rebuilds the deduction rather than adding to it.
    const PayRunResult again = run({pq("P1")});
    ASSERT_EQ(again.processed, 1) << failures(again).toStdString();
    EXPECT_EQ(items("P1"), (QStringList{pq("TRANS 220.00"), pq("TRANSD -30.00")}));
}

// A deduction code missing from the allowance codes is reported and
// nothing is posted on it.
TEST_P(AllowanceLeaveProrationTest, UndefinedDeductionCodeIsLogged)
{
    db::Query::run(db(), pq("UPDATE ALLOWNCE SET DEDUCTION_CODE='NOSUCH' WHERE ALLOW_CODE='TRANS'"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 220.00")});
    EXPECT_TRUE(log().contains(pq("Undefined Code! .Please go to the Allowance Setup table to define the Code :NOSUCH "
                                  "Employee : P1")))
        << log().join(pq(" | ")).toStdString();
}

// Annual and sick leave count once the code names them; the forfeit
// option then takes the whole allowance for the sick day, never for the
// annual one alone.
TEST_P(AllowanceLeaveProrationTest, AnnualAndSickLeaveWhenNamed)
{
    db::Query::run(db(), pq("UPDATE PPARA_PR SET IS_ANL='T', IS_SIC='T'"));
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    // 5 of 22 days: 220.00 - 50.00.
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 170.00")});
}

// The company's leave-days percentage mode: the approved leave days of the
// month (7 here: every approved row, whatever its code or kind) find the
// first range of the allowance that holds them, and the allowance is paid
// at that percentage; no range pays nothing, and an employee who joins
// within the month gets nothing.
TEST_P(AllowanceLeaveProrationTest, LeaveDaysPercentageMode)
{
    co().setCustom(pq("PAYROLL"), pq("PRORATE_ALLW"), pq("PRORATEALLW"));
    struct Case {
        const char* name;
        const char* ranges; // VALUES of CUSTOM_ALLOCATE rows, or empty
        QDate hired;
        const char* transport;
    };
    const Case cases[] = {
        {"seven days in the second range", "(1, 'TRANS', 0, 2, 100), (1, 'TRANS', 2.5, 7, 50), (1, 'TRANS', 7, 10, 25)",
         QDate(2020, 1, 6), "110.00"},
        {"a range of another feature or code", "(2, 'TRANS', 0, 10, 100), (1, 'MEAL', 0, 10, 100), (1, 'TRANS', 0, 6.5, 80)",
         QDate(2020, 1, 6), "0.00"},
        {"quarter of the allowance", "(1, 'TRANS', 6.5, 31, 25)", QDate(2020, 1, 6), "55.00"},
        {"joined in the month", "(1, 'TRANS', 0, 31, 100)", QDate(2024, 4, 2), "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), pq("DELETE FROM CUSTOM_ALLOCATE"));
        db::Query::run(db(), pq("INSERT INTO CUSTOM_ALLOCATE (FEATURE_ID, CODE, FROM_RANGES, TO_RANGES, [VALUE]) VALUES ")
                                 + pq(c.ranges));
        db::Query::run(db(), pq("UPDATE EMPLOYEE SET HIRED_DATE=:H"), {{pq("H"), c.hired}});
        const PayRunResult r = run({pq("P1")});
        ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
        EXPECT_EQ(items("P1"), QStringList{pq("TRANS ") + pq(c.transport)});
    }
}

// The maintenance user's run shows how the amount was formed.
TEST_P(AllowanceLeaveProrationTest, LeaveDaysPercentageDiagnosticsForTheMaintenanceUser)
{
    co().setCustom(pq("PAYROLL"), pq("PRORATE_ALLW"), pq("PRORATEALLW"));
    db::Query::run(db(), pq("INSERT INTO CUSTOM_ALLOCATE (FEATURE_ID, CODE, FROM_RANGES, TO_RANGES, [VALUE]) "
                            "VALUES (1, 'TRANS', 2.5, 7, 50)"));
    const auto diagnostics = [this] {
        return db::Query::scalar(db(), pq("SELECT COUNT(*) FROM ERRORLOG WHERE MSG LIKE ' AllwCode%'")).asInt();
    };
    ASSERT_EQ(run({pq("P1")}).processed, 1);
    EXPECT_EQ(diagnostics(), 0);
    session_.maintenanceUser = true;
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 110.00")});
    const QString expected = pq(" AllwCode                  : TRANS\n\r Hired Date                : 06/01/2020\n\r"
                                " Resignation Date          : \n\r Current Month Leave taken : 7.00\n\r"
                                " Percentage allocated      : 50.00\n\r Full Allowance$           : 220.00\n\r"
                                " Final amount$             : 110.00");
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT MSG FROM ERRORLOG WHERE MSG LIKE ' AllwCode%'")).asString(), expected);
}

// The forfeit option of this allowance: any no-pay day of the month takes
// the whole allowance.
TEST_P(AllowanceLeaveProrationTest, ForfeitOnNoPayLeave)
{
    session_.customer = common::CustomerProfile({.customId4 = pq("FORFEIT_ALLW"), .customId4Value = pq("TRANS")});
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 0.00")});
}

// The option names another allowance: this one is only prorated.
TEST_P(AllowanceLeaveProrationTest, ForfeitOfAnotherAllowance)
{
    session_.customer = common::CustomerProfile({.customId4 = pq("FORFEIT_ALLW"), .customId4Value = pq("MEAL")});
    const PayRunResult r = run({pq("P1")});
    ASSERT_EQ(r.processed, 1) << failures(r).toStdString();
    EXPECT_EQ(items("P1"), QStringList{pq("TRANS 190.00")});
}

} // namespace
} // namespace velto::test
