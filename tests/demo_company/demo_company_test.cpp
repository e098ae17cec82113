// The demo company is one a monthly pay run can pay: its employees are
// computed, each with the recurring items of the month, on both engines.

#include "demo_company.h"
#include "program_start.h"

#include "payrun/pay_run.h"
#include "payrun/recurring_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company_store.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace demo_company_test {

QString q(const char* text) { return QString::fromLatin1(text); }

// The pay-item area is not part of this test: its steps only note the
// basic pay each record is assembled with.
class CountingItemSteps : public ItemSteps {
public:
    QStringList assembled;
    bool ResetComputedAllowanceRows(PayComputation&) override { return false; }
    void AllowanceAmount(PayComputation&) override {}
    void ProcessBonusRunItems(PayComputation&, const QString&) override {}
    void ProcessSpecialRunItems(PayComputation&, const QString&) override {}
    void ComputeRateBases(PayComputation&, const QString&) override {}
    void PostLoanRepayments(PayComputation&) override {}
    void AssemblePayRecord(PayComputation& pc, const QString&) override
    {
        assembled << pc.EmpCode + q(" ") + pc.RunBasic.toString(2);
    }
};

class DemoCompanyTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        db::createMissingTables(db());
        // What a new company starts with.
        db::Query::run(db(), q("INSERT INTO PAYPARA (VERSION) VALUES (:V)"), {{q("V"), shell::ProgramDatabaseVersion()}});
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], COMPANY) VALUES ('2026', 'DEMO COMPANY PTE LTD')"));
    }
};

TEST_P(DemoCompanyTest, MonthlyRunPaysEveryDemoEmployeeWithTheirRecurringItems)
{
    app::AddDemoPayroll(db(), 2026, q("MASTER"));
    app::AddDemoPayroll(db(), 2026, q("MASTER"));   // a second call adds nothing
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 3);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMPSERV WHERE USERID='MASTER'")).asInt(), 3);

    CountingItemSteps items;
    LaterSteps later;
    PayRecurringItemSteps recurring(items, later);
    PayRunSession session;
    session.userId = q("MASTER");
    session.sessionYear = q("2026");
    session.leaveYear = q("2026");
    session.programVersion = shell::ProgramDatabaseVersion();
    PayRunOptions options;
    options.period = q("202603");
    options.runCode = q("E");
    options.runYear = 2026;
    options.processDescription = q(" - [Process :  ]");
    options.employeeCodes = app::DemoEmployeeCodes();
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const PayRunResult r = runPayroll(db(), session, options, {recurring, items, later}, prompt, progress);

    EXPECT_EQ(r.processed, 3) << r.windowLines.join(q("|")).toStdString();
    EXPECT_EQ(r.failed, 0) << (r.failures.isEmpty() ? std::string() : r.failures.first().message.toStdString());
    EXPECT_EQ(items.assembled, (QStringList{q("D001 3200.00"), q("D002 4500.00"), q("D003 2800.00")}));
    QStringList rows;
    db::Query d(db(), q("SELECT EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202603' AND CYCLE='E' "
                        "ORDER BY EMPCODE, ALLW_DED_CODE"));
    for (d.open(); !d.eof(); d.next())
        rows << d.text(q("EMPCODE")) + q(" ") + d.text(q("ALLW_DED_CODE")) + q(" ") + d.money(q("AMOUNT")).toString(2);
    EXPECT_EQ(rows, (QStringList{q("D001 TRANS 200.00"), q("D001 UNION -10.00"), q("D002 MEAL 150.00"),
                                 q("D003 MEAL 80.00"), q("D003 TRANS 120.50")}));
}

VELTO_DB_TEST_SUITE(DemoCompanyTest);

} // namespace demo_company_test
