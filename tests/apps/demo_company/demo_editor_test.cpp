// The demo's editing step: after the month's run, "Modify Pay Record" on
// D001, transport to 250.00, F6 and Save, as the user does it in the window.

#include "demo_company.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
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

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace demo_editor_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoEditorTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }
    Money stored(const char* sql) { return db::Query::scalar(db(), q(sql)).asMoney(); }
};

TEST_P(DemoEditorTest, TransportOfD001IsChangedRecalculatedAndSaved)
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
    const auto others = [&] {
        QStringList rows;
        db::Query r(db(), q("SELECT H.EMPCODE, H.GROSS_WAGE, H.NETT_WAGE, H.CPFEMPEE FROM P_HTRX H WHERE H.EMPCODE <> 'D001' "
                            "AND H.PERIOD='202603' ORDER BY H.EMPCODE"));
        for (r.open(); !r.eof(); r.next())
            rows << r.text(q("EMPCODE")) + q(" ") + r.money(q("GROSS_WAGE")).toString(2) + q(" ")
                        + r.money(q("NETT_WAGE")).toString(2) + q(" ") + r.money(q("CPFEMPEE")).toString(2);
        return rows;
    };
    const QStringList othersBefore = others();
    ASSERT_EQ(othersBefore.size(), 2);
    const Money grossBefore = stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE='D001' AND PERIOD='202603' AND CYCLE='E'");
    ASSERT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='D001' AND PERIOD='202603' AND ALLW_DED_CODE='TRANS'").toString(2),
              q("200.00"));

    // "Modify Pay Record" as the main window opens it.
    const EditorCommand& command = EditorCommands().first();
    ASSERT_EQ(command.menuKey, q("EmployeeModifyRecord1"));
    const RunLogon logon = RunLogonOf(session);
    const EditorOptions options = EditorOptionsOf(logon, command);
    ASSERT_TRUE(options.mayWrite);
    const std::unique_ptr<db::Database> own = OpenEditorConnection(db());
    PayRecordEditor editor(own ? *own : db(), logon.run, options, prompt);
    TFormPayTrx form(editor, prompt);
    form.show();
    form.loadEmployee(q("D001"));
    auto* grid = form.findChild<QTableWidget*>(q("wwDBGrid7"));
    ASSERT_TRUE(grid);
    QTableWidgetItem* trans = nullptr;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == q("TRANS"))
            trans = grid->item(r, 2);
    ASSERT_TRUE(trans);
    trans->setText(q("250.00"));
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(form.findChild<QLineEdit*>(q("dbedtGROSS_WAGE"))->text(), (grossBefore + Money::fromUnits(50)).toString(2));
    QTest::mouseClick(form.findChild<QPushButton*>(q("btn3")), Qt::LeftButton);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();

    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='D001' AND PERIOD='202603' AND ALLW_DED_CODE='TRANS'").toString(2),
              q("250.00"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE='D001' AND PERIOD='202603' AND CYCLE='E'"),
              grossBefore + Money::fromUnits(50));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM AUDITDTL WHERE FIELD='Transport' AND OLD_VALUE='200.00' "
                                        "AND NEW_VALUE='250.00'"))
                  .asInt(),
              1);
    // The other demo employees' records are as the run left them.
    EXPECT_EQ(others(), othersBefore);
}

VELTO_DB_TEST_SUITE(DemoEditorTest);

} // namespace demo_editor_test
