// The demo's payslips: "Pay-Slip" in the payroll report menu is enabled,
// and its "Graphical" preview shows the report payslips of the demo's
// paid month, one page per employee with his nett wage.

#include "demo_company.h"
#include "payslip_commands.h"
#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/values/format.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "shell/main/forms/TFormMain.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_payslip_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoPayslipTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        months_ = app::DemoMonthsOf(QDate(2026, 2, 15));
        app::AddDemoPayroll(db(), months_, q("MASTER"));
        session_.Db = &db();
        session_.UserId = q("MASTER");
        session_.EditCycle = q("E");
        session_.QueryCode = q("ALL");
        session_.DatabaseVersion = shell::ProgramDatabaseVersion();
        // The demo's paid month.
        session_.setPeriod(months_.paidPeriod);
    }

    app::DemoMonths months_;
    common::Session session_;
    ui::ScriptedPrompt prompt_;
};

VELTO_DB_TEST_SUITE(DemoPayslipTest);

TEST_P(DemoPayslipTest, PaySlipIsInTheMenuAndPreviewsReportPayslips)
{
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    ASSERT_TRUE(commands.has(q("PaySlip1")));
    {
        QTemporaryDir folder;
        shell::MainWindowContext ctx{session_, db(), prompt_, common::settings(), commands};
        ctx.programFolder = folder.path();
        shell::TFormMain w(ctx);
        w.showSequence();
        EXPECT_TRUE(w.menus()[q("PaySlip1")].enabled);
        w.close();
    }

    QList<report::Document> shown;
    payslip::PayslipFormContext fc{app::PayslipContextOf(session_), prompt_};
    fc.showReport = [&](const report::PreparedReport& r, char) { shown.append(report::layout(r)); };
    fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
    payslip::TRptParamPaySlip form(fc);
    form.findChild<QComboBox*>(q("wwDBComboBoxPrinter"))->setCurrentIndex(3);
    form.findChild<QCheckBox*>(q("chkOldFormat"))->setChecked(true);
    form.findChild<QComboBox*>(q("wwDBLookupComboEmp1"))->setEditText(q("A"));
    form.findChild<QComboBox*>(q("wwDBLookupComboEmp2"))->setEditText(q("ZZZZ"));
    form.findChild<QPushButton*>(q("BitBtn2"))->click();
    ASSERT_EQ(shown.size(), 1) << prompt_.texts().join(q("|")).toStdString();
    const report::Document& doc = shown.first();
    const int employees = db::Query::scalar(db(), q("SELECT COUNT(DISTINCT EMPCODE) FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E'"),
                                            {{q("P"), months_.paidPeriod}})
                              .asInt();
    ASSERT_GT(employees, 0);
    EXPECT_EQ(doc.pageCount(), employees);
    EXPECT_EQ(doc.textsOf(q("empNo")).size(), employees);
    // Each page's nett wage is the employee's pay record's.
    db::Query nett(db(), q("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E' ORDER BY EMPCODE"));
    nett.bind(q("P"), months_.paidPeriod);
    QStringList expected;
    for (nett.open(); !nett.eof(); nett.next())
        expected << common::formatMoney(q("#,##0.00"), nett.money(q("NETT_WAGE")));
    EXPECT_EQ(doc.textsOf(q("nett")), expected);
}

} // namespace demo_payslip_test
