// Leave encashment and leave deduction runs: the days each method pays,
// the adjustment, entitlement and ledger kept in step, the leave-day row,
// the pay item and the user's report row.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "leave/tables.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString eq(const char* text) { return QString::fromLatin1(text); }

class EncashmentRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        // Day rate by 26 days: 2,600.00 a month is 100.00 a day.
        db::Query::run(db(), eq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_GROSS_RATEPAY) "
                                "VALUES ('2026', 'ENCASH', 'Leave encashment', 'N', '3')"));
        FixtureEmployee e;
        e.code = eq("L1");
        e.salary = m("2600");
        e.hired = QDate(2020, 1, 6);
        company_->addEmployee(e);
        db::Query::run(db(), eq("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE) VALUES ('2026', :S, :E)"),
                       {{eq("S"), QDate(2026, 1, 1)}, {eq("E"), QDate(2026, 12, 31)}});
        db::Query::run(db(), eq("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF, [CURRENT], AVAIL) "
                                "VALUES ('L1', '2026', 'ANNU', 10, 14, 0)"));
        for (int month = 1; month <= 12; ++month)
            db::Query::run(db(), eq("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, "
                                    "TXBALANCE) VALUES ('2026', 'L1', 'ANNU', '2026', :M, 14, 3, 7.5)"),
                           {{eq("M"), QString::asprintf("%02d", month)}});
    }

    PayRunResult run(const char* kind, const char* method, Money days, bool byPercentage = false)
    {
        PayRunOptions o;
        o.period = eq("202604");
        o.runCode = eq("E");
        o.kind = eq(kind);
        o.runYear = 2026;
        o.processDescription = eq(" - [Process : ") + o.kind + eq(" ]");
        o.employeeCodes = {eq("L1")};
        o.askBeforeRerun = false;
        o.encashment.days = days;
        o.encashment.byPercentage = byPercentage ? Money::fromUnits(1) : Money();
        o.encashment.itemCode = eq("ENCASH");
        o.encashment.terminationMarker = eq(method);
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    // "DAY TYPE|AMOUNT|FEB MAR" of the leave-day row, the item and the
    // report row.
    QString paid()
    {
        const db::Value day = db::Query::scalar(db(), eq("SELECT DAY FROM P_DTRXLV WHERE EMPCODE='L1' AND ALLW_DED_CODE='ENCASH'"));
        const db::Value type = db::Query::scalar(db(), eq("SELECT TYPE FROM P_DTRXLV WHERE EMPCODE='L1' AND ALLW_DED_CODE='ENCASH'"));
        const db::Value amount = db::Query::scalar(db(), eq("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='L1' AND ALLW_DED_CODE='ENCASH'"));
        db::Query r(db(), eq("SELECT JAN, FEB, MAR FROM P_HIST1 WHERE USERID='PAYROLL' AND EMPCODE='L1'"));
        r.open();
        const QString report = r.eof() ? eq("-")
                                       : r.money(eq("JAN")).toString(2) + eq(" ") + r.money(eq("FEB")).toString(2) + eq(" ")
                                             + r.money(eq("MAR")).toString(2);
        return (day.isNull() ? eq("-") : Money::fromDouble(day.asDouble()).toString(2) + eq(" ") + type.asString()) + eq("|")
               + (amount.isNull() ? eq("-") : amount.asMoney().toString(2)) + eq("|") + report;
    }

    // "LVDAY" of each adjustment row, and the entitlement's AVAIL.
    QString leave()
    {
        QStringList rows;
        db::Query q(db(), eq("SELECT LVDAY, REMARKS, APPROVAL FROM EMPLIEU WHERE EMP_NO='L1' ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            rows << Money::fromDouble(q.dbl(eq("LVDAY"))).toString(2) + eq(" ") + q.text(eq("REMARKS")) + eq(" ") + q.text(eq("APPROVAL"));
        const Money avail = db::Query::scalar(db(), eq("SELECT AVAIL FROM EMPENT WHERE EMPCODE='L1'")).asMoney();
        return rows.join(eq(";")) + eq("|") + avail.toString(2);
    }

    QStringList errorLog()
    {
        QStringList out;
        db::Query q(db(), eq("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(eq("MSG"));
        return out;
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = eq("PAYROLL");
        s.sessionYear = s.leaveYear = eq("2026");
        return s;
    }();
};

TEST_P(EncashmentRunTest, BroughtForwardDaysLessTakenUpToTheLimitOnceAMonth)
{
    // BF 10, 3 taken, at most 5: 5 days at 100.00.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(run("ENC", "C", m("5")).processed, 1) << errorLog().join('\n').toStdString();
        EXPECT_EQ(paid(), eq("5.00 C|500.00|10.00 5.00 500.00"));
        EXPECT_EQ(leave(), eq("-5.00 LEAVE ENCASHMENT ADJUSTMENT Y|-5.00"));
    }
    // The ledger's brought-forward days take the entitlement's figures.
    const db::Value bf = db::Query::scalar(db(), eq("SELECT TXBF FROM EMP_LVTX WHERE [MONTH]='04'"));
    EXPECT_EQ(bf.asMoney().toString(2), eq("19.00"));
}

TEST_P(EncashmentRunTest, MethodsAndLimits)
{
    struct Case {
        const char* method;
        const char* days;
        bool byPercentage;
        const char* taken;
        const char* expected; // the leave-day row and item, or nothing
    };
    const Case cases[] = {
        {"C", "5", false, "12", "-|-"},      // more taken than brought forward
        {"B", "50", true, "3", "3.00 C|"},   // whole days of 50 % of 7.5
        {"B", "20", false, "3", "7.50 C|"},  // the balance under the limit
        {"B", "4", false, "3", "4.00 C|"},   // the limit under the balance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.days);
        for (const char* t : {"DELETE FROM P_DTRXLV", "DELETE FROM P_DTRXAW", "DELETE FROM EMPLIEU", "DELETE FROM P_HIST1",
                              "UPDATE EMPENT SET AVAIL=0"})
            db::Query::run(db(), eq(t));
        db::Query::run(db(), eq("UPDATE EMP_LVTX SET TXTAKE=:T, TXBALANCE=7.5"), {{eq("T"), m(c.taken)}});
        ASSERT_EQ(run("ENC", c.method, m(c.days), c.byPercentage).processed, 1) << errorLog().join('\n').toStdString();
        EXPECT_TRUE(paid().startsWith(eq(c.expected))) << paid().toStdString();
    }
}

TEST_P(EncashmentRunTest, DeductionRunTakesTheDaysAtTheDayRate)
{
    ASSERT_EQ(run("DEDLV", "NOT APPLICABLE", m("-2")).processed, 1) << errorLog().join('\n').toStdString();
    EXPECT_EQ(paid(), eq("-2.00 C|-200.00|0.00 -2.00 -200.00"));
    // A deduction writes no leave adjustment.
    EXPECT_EQ(leave(), eq("|0.00"));
}

TEST_P(EncashmentRunTest, NoLedgerMonthIsLoggedAndPaysNothing)
{
    db::Query::run(db(), eq("DELETE FROM EMP_LVTX"));
    ASSERT_EQ(run("ENC", "C", m("5")).processed, 1);
    EXPECT_EQ(paid(), eq("-|-|-"));
    EXPECT_TRUE(errorLog().contains(eq("Employee #L1 ENCASHMENT procesing. Unable to locate Leave entitlement!")))
        << errorLog().join('\n').toStdString();
}

// A leaver's rounded balance is encashed in his last monthly run; a rerun
// undoes the earlier adjustment before it encashes again.
TEST_P(EncashmentRunTest, LeaverBalanceIsEncashedOnceInHisLastRun)
{
    company_->setCompanyParameter(eq("CODE10"), eq("T"));
    company_->setCompanyParameter(eq("CODE7"), eq("4"));
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'ANNUAL', 'Leave pay', 'O')"));
    FixtureEmployee e;
    e.code = eq("T1");
    e.salary = m("2600");
    e.hired = QDate(2020, 1, 6);
    e.terminated = QDate(2026, 4, 10);
    company_->addEmployee(e);
    db::Query::run(db(), eq("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF, [CURRENT], AVAIL) VALUES ('T1', '2026', 'ANNU', 0, 0, 0)"));
    db::Query::run(db(), eq("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, TXBALANCE) "
                            "VALUES ('2026', 'T1', 'ANNU', '2026', '04', 4.3, 0, 4.3)"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        PayRunOptions o;
        o.period = eq("202604");
        o.runCode = eq("E");
        o.runYear = 2026;
        o.processDescription = eq(" - [Process :  ]");
        o.employeeCodes = {eq("T1")};
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        ASSERT_EQ(runPayroll(db(), session_, o, steps.steps(), prompt_, progress).processed, 1) << errorLog().join('\n').toStdString();
        const db::Value day = db::Query::scalar(db(), eq("SELECT DAY FROM P_DTRXLV WHERE EMPCODE='T1' AND ALLW_DED_CODE='ANNUAL'"));
        EXPECT_EQ(Money::fromDouble(day.asDouble()).toString(2), eq("4.50"));
        EXPECT_EQ(db::Query::scalar(db(), eq("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='T1' AND ALLW_DED_CODE='ANNUAL'")).asInt(), 1);
        QStringList adjustments;
        db::Query q(db(), eq("SELECT LVDAY FROM EMPLIEU WHERE EMP_NO='T1'"));
        for (q.open(); !q.eof(); q.next())
            adjustments << Money::fromDouble(q.dbl(eq("LVDAY"))).toString(2);
        EXPECT_EQ(adjustments, QStringList{eq("-4.50")});
        EXPECT_EQ(db::Query::scalar(db(), eq("SELECT AVAIL FROM EMPENT WHERE EMPCODE='T1'")).asMoney().toString(2), eq("-4.50"));
    }
    // The leaver gets no report row: the encashment run's report is not his.
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT COUNT(*) FROM P_HIST1")).asInt(), 0);
}

VELTO_DB_TEST_SUITE(EncashmentRunTest);

} // namespace
} // namespace velto::test
