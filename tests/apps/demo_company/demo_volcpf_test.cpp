// "Process Voluntary CPF" on the demo company, from the pay-run form as the
// main window opens it: D002's employer pays 2 % of voluntary CPF on top of
// the statutory rates in the demo month, and the run keeps that part on his
// pay record.

#include "demo_company.h"
#include "demo_volcpf.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace demo_volcpf_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoVoluntaryCpfTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }

    QString header(const char* emp, const char* column)
    {
        return db::Query::scalar(db(), q("SELECT ") + q(column) + q(" FROM P_HTRX WHERE EMPCODE=:E AND PERIOD='202603' AND CYCLE='E'"),
                                 {{q("E"), q(emp)}})
            .asMoney()
            .toString(2);
    }
};

TEST_P(DemoVoluntaryCpfTest, ProcessVoluntaryCpfKeepsTheVoluntaryPartOnThePayRecord)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    app::SeedDemoVoluntaryCpf(db(), months);
    app::SeedDemoVoluntaryCpf(db(), months); // a second call changes nothing
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    // 4,650.00 at 39 % is 1,813.50 -> 1,814.00 in all, the employee's 930.00.
    ASSERT_EQ(header("D002", "CPFEMPER"), q("884.00"));

    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.DatabaseVersion = shell::ProgramDatabaseVersion();
    session.setPeriod(q("202603"));
    ProgramPayRunSteps steps(db(), prompt);
    PayRunClearing clearing(prompt);
    TFormPrdInit form(PayRunFormContext{session, prompt, steps.steps(), QString(), false, &clearing, &progress});
    form.ProcessPeriod = session.EditPeriod;
    form.ProcessCycle = session.EditCycle;
    form.setVoluntaryCpf();
    form.runLogModal = false;
    form.show();
    QPushButton* start = form.findChild<QPushButton*>(q("BitBtn2"));
    ASSERT_TRUE(start);
    QTest::mouseClick(start, Qt::LeftButton);

    EXPECT_EQ(form.lastOptions().kind, q("VOLCPF"));
    // Only D002 has a CPF category; the statutory 17 % is 791.00.
    EXPECT_EQ(form.lastResult().processed, 1) << form.lastResult().windowLines.join(q("|")).toStdString();
    EXPECT_EQ(header("D002", "VOLCPFER"), q("93.00"));
    EXPECT_EQ(header("D002", "VOLCPFEE"), q("0.00"));
    EXPECT_EQ(header("D001", "VOLCPFER"), q("0.00"));
    // The pay record itself stays as the month's run wrote it.
    EXPECT_EQ(header("D002", "CPFEMPER"), q("884.00"));
    EXPECT_EQ(header("D002", "NETT_WAGE"), q("3720.00"));
}

VELTO_DB_TEST_SUITE(DemoVoluntaryCpfTest);

} // namespace demo_volcpf_test
