// The demo's bonus: after the demo's first month is paid, Process Payroll >
// Bonus Record > Trial Run lists the three employees' bonuses; and the run
// commands of the supplementary runs are registered, enabled and refused
// in a locked period.

#include "demo_bonus.h"
#include "demo_company.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "payrun/forms/TFormInit_Bonus.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "common/commands/forms/command_table.h"
#include "shell/main/forms/TFormMain.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_bonus_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoBonusTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        months_ = app::DemoMonthsOf(QDate(2026, 2, 15));
        app::AddDemoPayroll(db(), months_, q("MASTER"));
        app::SeedDemoBonus(db(), months_);
        app::SeedDemoBonus(db(), months_); // a second call adds nothing
        session_.Db = &db();
        session_.UserId = q("MASTER");
        session_.EditCycle = q("E");
        session_.QueryCode = q("ALL");
        session_.DatabaseVersion = shell::ProgramDatabaseVersion();
        session_.setPeriod(months_.demoPeriod);
    }

    app::DemoMonths months_;
    common::Session session_;
    ui::ScriptedPrompt prompt_;
};

VELTO_DB_TEST_SUITE(DemoBonusTest);

// One month of base salary each: 3,200.00, 4,500.00 and 2,800.00, with the
// employer's 17 % CPF on each as an additional wage.
TEST_P(DemoBonusTest, TrialRunShowsTheBonusReport)
{
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM BOTABLE")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM ALLOWNCE WHERE ALLOW_CODE='BONUS'")).asInt(), 1);
    ui::CountingProgress progress;
    payrun::ProgramPayRunSteps steps(db(), prompt_);
    QList<report::Document> shown;
    payrun::TFormInit_Bonus form(payrun::RunFormContext{session_, prompt_, steps.steps(), false, &progress,
                                                        [&](const report::Document& d) { shown.append(d); }});
    form.runLogModal = false;
    form.show();
    QPushButton* trial = form.findChild<QPushButton*>(q("BitBtnTrial"));
    ASSERT_TRUE(trial);
    QTest::mouseClick(trial, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1) << prompt_.texts().join(q("|")).toStdString();
    const report::Document& doc = shown.first();
    // By company, department (ADM, FIN, SAL) and name.
    EXPECT_EQ(doc.textsOf(q("EMPCODE")), (QStringList{q("D003"), q("D001"), q("D002")}));
    EXPECT_EQ(doc.textsOf(q("BONUS")), (QStringList{q("2,800.00"), q("3,200.00"), q("4,500.00")}));
    EXPECT_EQ(doc.textsOf(q("CPFER")), (QStringList{q("476.00"), q("544.00"), q("765.00")}));
    EXPECT_EQ(doc.textsOf(q("department_BONUS")), (QStringList{q("2800.00"), q("3200.00"), q("4500.00")}));
    EXPECT_EQ(doc.textsOf(q("total_BONUS")), QStringList{q("10500.00")});
    EXPECT_EQ(doc.textsOf(q("total_cost")), QStringList{q("12,285.00")});
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM BONUS")).asInt(), 0);
}

// Dialogs a command opens by mistake are closed, so a failing check cannot
// hang the test.
void closeStrayDialogs(int times)
{
    QTimer::singleShot(20, [times] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
        if (times > 0)
            closeStrayDialogs(times - 1);
    });
}

TEST_P(DemoBonusTest, RunCommandsAreEnabledAndRefusedInALockedPeriod)
{
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    const QStringList names = {q("BonusRecord1"),     q("SpecialRecord1"), q("LeaveTransfer1"),    q("ClaimTransfer1"),
                               q("LeaveEncashment1"), q("FestivalAdvance1"), q("VIZ"),             q("LongServiceAward1"),
                               q("AdvanceProcessing1"), q("MidMonthAdvance1")};
    for (const QString& n : names)
        EXPECT_TRUE(commands.has(n)) << n.toStdString();
    db::Query::run(db(), q("UPDATE PAYPARA1 SET [LOCK]='T', LOCKPERIOD=:P, LINK_CLAIM='T', LINK_LEAVE='T'"),
                   {{q("P"), months_.demoPeriod}});
    QTemporaryDir folder;
    shell::MainWindowContext ctx{session_, db(), prompt_, common::settings(), commands};
    ctx.programFolder = folder.path();
    shell::TFormMain w(ctx);
    w.showSequence();
    for (const QString& n : names) {
        if (n == q("MidMonthAdvance1"))
            continue; // the mid-month advance set-up has no lock test
        EXPECT_TRUE(w.menus()[n].enabled) << n.toStdString();
        prompt_.clear();
        closeStrayDialogs(50);
        w.runCommand(n);
        EXPECT_EQ(prompt_.texts(), QStringList{q("Pay Period is Locked !")}) << n.toStdString();
    }
    w.close();
}

} // namespace demo_bonus_test
