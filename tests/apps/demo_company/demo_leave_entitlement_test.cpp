// The demo's leave entitlement: Leave Application > "Leave Entitlement"
// shows D001's annual leave year worked out by the engine from her
// category's bands, with the three days of demo leave she took; and
// "Initialize Anniversary Period" runs.

#include "demo_company.h"
#include "demo_leave_entitlement.h"
#include "demo_leave_records.h"
#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "leave/entitlement_screen.h"
#include "leave/forms/TFormEntile.h"
#include "leave/leave_entitlement_engine.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_leave_entitlement_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoLeaveEntitlementTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        months_ = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months_, q("MASTER"));
        app::SeedDemoLeaveRecords(db(), months_, q("MASTER"));
        app::SeedDemoLeaveEntitlement(db(), months_, q("MASTER"));
        session_.Db = &db();
        session_.UserId = q("MASTER");
        session_.EditCycle = q("E");
        session_.QueryCode = q("ALL");
        session_.setPeriod(months_.demoPeriod);
    }

    QStringList ledger()
    {
        db::Query l(db(), q("SELECT [MONTH], TXTOTAL, TXTAKE, TXBALANCE FROM EMP_LVTX WHERE EMPCODE = 'D001' AND "
                            "LEAVE_CODE = 'ANNU' AND FIN_PERIOD = '2026' ORDER BY [MONTH]"));
        QStringList rows;
        for (l.open(); !l.eof(); l.next())
            rows << l.text(q("MONTH")) + q(" ") + l.money(q("TXTOTAL")).toString(2) + q(" ") + l.money(q("TXTAKE")).toString(2)
                        + q(" ") + l.money(q("TXBALANCE")).toString(2);
        return rows;
    }

    app::DemoMonths months_;
    common::Session session_;
    ui::ScriptedPrompt prompt_;
};

VELTO_DB_TEST_SUITE(DemoLeaveEntitlementTest);

// Category MGR, hired 1 February 2023: 47 months to the end of 2026 count
// as 4 years, the 2-5 year band of 18 days, all of it from January (method
// "F"); the three days of March come off the balance from March on.
TEST_P(DemoLeaveEntitlementTest, LeaveEntitlementShowsD001sYearWithHerLeave)
{
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT [FULL] FROM EMPENT WHERE EMPCODE = 'D001' AND LEAVE_CODE = 'ANNU' AND "
                                        "FIN_PERIOD = '2026'")).asMoney(),
              Money::fromUnits(18));
    const QStringList rows = ledger();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[1], q("02 18.00 0.00 18.00"));
    EXPECT_EQ(rows[2], q("03 18.00 3.00 15.00"));
    EXPECT_EQ(rows[11], q("12 18.00 3.00 15.00"));
    // A second seeding gives the same rows.
    app::SeedDemoLeaveEntitlement(db(), months_, q("MASTER"));
    EXPECT_EQ(ledger(), rows);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'D001' AND LEAVE_CODE = 'ANNU'")).asInt(), 1);

    // The screen as the menu command opens it, on the employee handed over.
    ui::CountingProgress progress;
    const leave::LeaveContext ctx = leave::LeaveContext::make(db(), session_.userContext(), session_.periodContext(),
                                                              session_.customer);
    leave::LeaveEntitlementEngine engine(ctx, prompt_, progress);
    engine.options.period = engine.state.period = session_.EditPeriod;
    leave::EntitlementScreen screen(engine, {});
    leave::TFormEntile form(screen, engine, prompt_, q("D001"), q("Velto Payroll"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("wwDBEdit5"))->text(), q("18.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtYtd"))->text(), q("18.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtTaken"))->text(), q("3.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtBalance"))->text(), q("15.00"));
    EXPECT_EQ(form.findChild<QTableWidget*>(q("wwDBGrid1"))->rowCount(), 12);
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(q("|")).toStdString();
    form.close();
}

TEST_P(DemoLeaveEntitlementTest, LeaveCommandsAreRegisteredAndAnniversaryInitialisationRuns)
{
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const char* name : {"LeaveEntitlement1", "InitPrd", "LeaveAllocation1"})
        EXPECT_TRUE(commands.has(q(name))) << name;
    const QStringList before = ledger();
    shell::CommandContext cc{session_, db(), prompt_, nullptr, q("InitPrd"), {}};
    EXPECT_TRUE(commands.run(q("InitPrd"), cc));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(q("|")).toStdString();
    // Nobody's anniversary falls in April: D001's year stays as it was.
    EXPECT_EQ(ledger(), before);
}

// The command leaves its line in the action log once the screen closes.
TEST_P(DemoLeaveEntitlementTest, LeaveEntitlementCommandWritesItsAuditLine)
{
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    shell::CommandContext cc{session_, db(), prompt_, nullptr, q("LeaveEntitlement1"), {}};
    EXPECT_TRUE(commands.run(q("LeaveEntitlement1"), cc));
    EXPECT_TRUE(shown);
    session_.closeDataSets();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Leave Entitlement Log in' AND "
                                        "USERID = 'MASTER'"))
                  .asInt(),
              1);
}

} // namespace demo_leave_entitlement_test
