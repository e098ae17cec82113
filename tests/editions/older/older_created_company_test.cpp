// The older program on a company made by the program's own creation: the
// demo month paid, NS leave taken by D001, the allowance part's code and
// the NS formula set up, then "Modify Pay Record" prepared by the older
// edition and its proration button pressed in the window.

#include "demo_company.h"
#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "editions/older/older_edition.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payeditor/pay_record_editor.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace older_created_company_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class OlderCreatedCompanyTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings(), app::UpgradeProgress::Counted, editions::OlderEdition());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }
    static QString gridAmount(QTableWidget* grid, const char* code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == q(code))
                return grid->item(r, 2)->text();
        return q("none");
    }
};

TEST_P(OlderCreatedCompanyTest, ProrationButtonPostsTheOlderNsRows)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.DatabaseVersion = shell::ProgramDatabaseVersion();
    session.setPeriod(q("202603"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    {
        ProgramPayRunSteps steps(db(), prompt);
        PayRunClearing clearing(prompt);
        TFormPrdInit run(PayRunFormContext{session, prompt, steps.steps(), QString(), false, &clearing, &progress});
        run.ProcessPeriod = session.EditPeriod;
        run.ProcessCycle = session.EditCycle;
        run.runLogModal = false;
        run.show();
        QTest::mouseClick(run.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
        ASSERT_EQ(run.lastResult().processed, 3) << run.lastResult().windowLines.join(q("|")).toStdString();
    }
    // What the user sets up: the allowance part's code, the year's NS
    // formula (salary / days of the month) and D001's approved NS leave
    // of 2 and 3 March in the month's record.
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', '@$NSPCPF', 'NS make-up CPF', 'A')"));
    db::Query::run(db(), q("UPDATE PAYPARA1 SET NSP_FORMULA = '3' WHERE [YEAR] = '2026'"));
    for (int day : {2, 3})
        db::Query::run(db(), q("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, C_L_TYPE, "
                               "[YEAR], [MONTH], PERIOD, CYCLE) VALUES ('NSP', 'D001', :D, 90, 1, 0, 'Y', 'C', 2026, 3, "
                               "'202603', 'E')"),
                       {{q("D"), QDate(2026, 3, day)}});

    const EditorCommand& command = EditorCommands().first();
    const RunLogon logon = RunLogonOf(session);
    const EditorOptions options = EditorOptionsOf(logon, command);
    const std::unique_ptr<db::Database> own = OpenEditorConnection(db());
    PayRecordEditor editor(own ? *own : db(), logon.run, options, prompt);
    shell::CommandContext cc{session, db(), prompt};
    editions::OlderEdition().preparePayRecordEditor(editor, cc);
    TFormPayTrx form(editor, prompt);
    form.show();
    form.loadEmployee(q("D001"));
    prompt.clear();
    QTest::mouseClick(form.findChild<QToolButton*>(q("TransparentButton2")), Qt::LeftButton);
    auto* grid = form.findChild<QTableWidget*>(q("wwDBGrid7"));
    ASSERT_TRUE(grid);
    // D001 (a woman: the main program's step would pass her by) has 3,200.00
    // a month; March has 31 days: 2 x 103.2258 = 206.45. Her history holds
    // one paid month, so no allowance is averaged and no "@$NSPCPF" row.
    EXPECT_EQ(gridAmount(grid, "NSP"), q("-206.45"));
    EXPECT_EQ(gridAmount(grid, "@$NSPCPF"), q("none"));
    QTest::mouseClick(form.findChild<QPushButton*>(q("btn3")), Qt::LeftButton);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='D001' AND PERIOD='202603' "
                                        "AND ALLW_DED_CODE='NSP'"))
                  .asMoney()
                  .toString(2),
              q("-206.45"));
}

VELTO_DB_TEST_SUITE(OlderCreatedCompanyTest);

} // namespace older_created_company_test
