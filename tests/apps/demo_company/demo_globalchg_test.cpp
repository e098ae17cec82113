// The demo's global increment: the work list seeded for MASTER gives each
// demo employee 5 % on his last salary when "Global Increment" is processed.

#include "demo_company.h"
#include "demo_globalchg.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "employee/forms/employee_session_contexts.h"
#include "employee/global_change.h"
#include "payengine/empty_pay_records.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;

namespace demo_globalchg_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoGlobalChangeTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }
};

TEST_P(DemoGlobalChangeTest, FivePercentForTheDemoStaff)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    app::SeedDemoBackPay(db(), months);
    app::SeedDemoGlobalChange(db(), q("MASTER"));
    app::SeedDemoGlobalChange(db(), q("MASTER"));   // a second call adds nothing
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM WKEMPL WHERE USERID = 'MASTER'")).asInt(), 3);

    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.DatabaseVersion = shell::ProgramDatabaseVersion();
    session.setPeriod(months.demoPeriod);
    payengine::ZeroPayRecords emptyRecords;
    employee::GlobalChangeRun run(employee::GlobalChangeContextOf(session), &emptyRecords);
    employee::GlobalChangeDefinition def;
    def.page = employee::GlobalChangePage::GlobalIncrement;
    def.progressionCode = q("GINC");
    def.effectiveDate = QDate(2026, 4, 1);
    def.paidDate = QDate(2026, 4, 1);
    ui::ScriptedPrompt prompt;
    prompt.answerYes(q("backup"));
    prompt.answerYes(q("Confirm"));
    ui::CountingProgress progress;
    const employee::GlobalChangeResult r = run.process(def, prompt, progress);
    ASSERT_EQ(r.processed, 3) << r.failures.join(q("|")).toStdString();
    EXPECT_EQ(prompt.last(), q("Global Change Completed !"));

    QStringList rows;
    db::Query c(db(), q("SELECT EMP_CODE, OLD_SALARY, INCREMENT_AMT, NEW_SALARY FROM EMP_PROS WHERE PAY_EFFECTIVE_DATE = '2026-04-01' "
                        "AND CODE = 'GINC' ORDER BY EMP_CODE"));
    for (c.open(); !c.eof(); c.next())
        rows << c.text(q("EMP_CODE")).trimmed() + q(" ") + c.money(q("OLD_SALARY")).toString(2) + q(" ")
                    + c.money(q("INCREMENT_AMT")).toString(2) + q(" ") + c.money(q("NEW_SALARY")).toString(2);
    EXPECT_EQ(rows, (QStringList{q("D001 3500.00 175.00 3675.00"), q("D002 4500.00 225.00 4725.00"), q("D003 2800.00 140.00 2940.00")}));
    // The user's service row follows the new career row.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT NEW_SALARY FROM EMPSERV WHERE EMP_NO = 'D002' AND USERID = 'MASTER'")).asMoney().toString(2),
              q("4725.00"));
}

VELTO_DB_TEST_SUITE(DemoGlobalChangeTest);

} // namespace demo_globalchg_test
