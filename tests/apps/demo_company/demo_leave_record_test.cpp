// "Leave Record" on the demo company: the leave that the demo enters shows
// in the leave record window, and the main window reaches the command.

#include "demo_company.h"
#include "demo_leave_entitlement.h"
#include "demo_leave_records.h"
#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/session/settings_file.h"
#include "leave/forms/TFormLVrecord.h"
#include "leave/leave_record_steps.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_leave_record_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoLeaveRecordTest : public velto::test::DbTest {};

TEST_P(DemoLeaveRecordTest, LeaveRecordShowsTheDemoLeave)
{
    app::registerAllTables();
    auto upgrader = app::makeUpgrader(common::settings());
    shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    app::SeedDemoLeaveRecords(db(), months, q("MASTER"));
    app::SeedDemoLeaveEntitlement(db(), months, q("MASTER"));

    common::UserContext user;
    user.userId = q("MASTER");
    common::PeriodContext period;
    period.editPeriod = months.demoPeriod;
    period.editCycle = q("E");
    period.periodYear = months.demoPeriod.left(4);
    period.periodMonth = months.demoPeriod.mid(4, 2).toInt();
    ui::ScriptedPrompt prompt;
    const leave::LeaveContext ctx = leave::LeaveContext::make(db(), user, period, {}, {});
    leave::LeaveCoreSteps steps(ctx, prompt);
    leave::LeaveRecordScreen screen(ctx, steps, prompt, {});
    leave::TFormLVrecord form(screen, prompt, q("D003"));
    auto* grid = form.findChild<QTableWidget*>(q("wwDBGrid1"));
    ASSERT_EQ(grid->rowCount(), 2);
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + q(" ") + grid->item(r, 3)->text() + q(" ") + grid->item(r, 5)->text();
    EXPECT_EQ(rows, (QStringList{q("SICK 1.00 "), q("ANNU 0.50 Yes")}));
    form.findChild<QComboBox*>(q("wwDBLookupCombo1"))->setCurrentText(q("D001"));
    form.findChild<QComboBox*>(q("wwDBLookupCombo1"))->lineEdit()->editingFinished();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), q("ANNU"));
    EXPECT_EQ(grid->item(0, 3)->text(), q("3.00"));
    EXPECT_EQ(grid->item(0, 7)->text(), q("FAMILY TRIP"));
    // The panel shows D001's annual leave year of the demo period.
    EXPECT_FALSE(form.findChild<QLineEdit*>(q("edtYrEntitle"))->text().isEmpty());
    EXPECT_TRUE(prompt.texts().isEmpty()) << qPrintable(prompt.texts().join(q("|")));

    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    EXPECT_TRUE(commands.has(q("LeaveRecord2")));
}

VELTO_DB_TEST_SUITE(DemoLeaveRecordTest);

} // namespace demo_leave_record_test
