// The demo's cost reports through the program's commands: after the
// month's run "Payroll Cost Centre Report" previews the month's pay shared
// over the demo allocations.

#include "demo_company.h"
#include "demo_costs.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/TQRprnForm.h"
#include "reports/forms/costing_report_service.h"
#include "reports/forms/payroll_register_service.h"
#include "reports/forms/report_commands.h"
#include "shell/company/company_creation.h"
#include "shell/main/main_menu.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <QMap>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_cost_reports_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoCostReportsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        months = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months, q("MASTER"));
        app::SeedDemoCostAllocations(db(), months);
        app::SeedDemoCostAllocations(db(), months);   // a second call leaves the same rows
        ui::ScriptedPrompt prompt;
        ui::CountingProgress progress;
        app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);

        session.Db = &db();
        session.UserId = q("MASTER");
        session.EditCycle = q("E");
        session.QueryCode = q("ALL");
        session.CompanyCode = q("DEMO");
        session.CompanyName = q("DEMO COMPANY PTE LTD");
        session.setPeriod(q("202603"));
    }
    void TearDown() override
    {
        session.closeDataSets();
        DbTest::TearDown();
    }

    app::DemoMonths months;
    common::Session session;
};

// "Cost Centre Report" of the advance management reports: the report
// form's "&Report" shares the month's pay over the demo allocations and
// prints the register over the shares, whose totals are the month's pay
// records to the cent.
TEST_P(DemoCostReportsTest, CostCentreBreakdownRegisterSharesTheMonth)
{
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM COSTCTR WHERE EMPCODE IN ('D001', 'D002', 'D003') "
                                        "AND PERIOD >= '202601' AND PERIOD <= '202612'")).asInt(),
              48);
    reports::ReportRegistry registry;
    reports::AddPayrollRegisterReports(registry);
    reports::ReportFormOptions o;
    o.familyKey = q("MTHCOSTBRK");
    o.registry = &registry;
    QList<report::Document> previews;
    o.viewer = [&](const report::Document& d) { previews << d; };
    session.ReportKey = o.familyKey;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    reports::TQRprnForm form(db(), session, prompt, progress, o);
    EXPECT_EQ(form.windowTitle(), q("Print Dialog for Monthly Cost Centre Breakdown Report"));
    // The breakdown has only the portrait formats.
    EXPECT_EQ(form.findChild<QComboBox*>(q("wwDBComboBox1"))->count(), 2);
    form.findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
    form.PreviewClick();
    ASSERT_TRUE(form.lastDispatched()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.lastDispatched()->reportKey, q("MTH-CostBrk-Detail"));
    ASSERT_EQ(previews.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const report::Document& doc = previews[0];
    EXPECT_EQ(doc.textsOf(q("title")).value(0), q("COST CENTRE DETAILS BREAKDOWN REPORT AS AT  MARCH 2026"));
    EXPECT_EQ(doc.textsOf(q("groupHeader")),
              (QStringList{q("Cost Centre : HQ ( Head Office )"), q("Cost Centre : OPS ( Operations )"),
                           q("Cost Centre : SALES ( Sales )")}));
    // Bala is shared between head office and sales.
    EXPECT_EQ(doc.textsOf(q("empName")).count(q("BALA KUMAR")), 2);

    // The shares add up to the month's gross wages and nett pay, to the cent.
    auto monthTotal = [&](const char* column) {
        return db::Query::scalar(db(), q("SELECT SUM(%1) FROM P_HTRX WHERE PERIOD = '202603'").arg(q(column))).asMoney();
    };
    const Money gross = monthTotal("GROSS_WAGE");
    ASSERT_GT(gross.raw(), 0);
    EXPECT_EQ(doc.textsOf(q("companyFigure6")), QStringList{gross.toString(2)});
    EXPECT_EQ(doc.textsOf(q("companyFigure9")), QStringList{monthTotal("NETT_WAGE").toString(2)});
    // Bala's 40 % of HQ is his gross at 40 % to the cent; Sales takes the rest.
    const Money bala = db::Query::scalar(db(), q("SELECT GROSS_WAGE FROM P_HTRX WHERE PERIOD = '202603' AND EMPCODE = 'D002'")).asMoney();
    const Money hq = Money::fromCents((bala.raw() * 40 + (bala.raw() >= 0 ? 50 * 100 : -50 * 100)) / (100 * 100));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT SUM(GROSS_WAGE) FROM PHTRXCST WHERE USERID = 'MASTER' AND EMPCODE = 'D002' "
                                        "AND COST_CENTRE = 'HQ'")).asMoney(),
              hq);
    // The register's lists are the breakdown's: the allowances of the month.
    const Money allowances = db::Query::scalar(db(), q("SELECT SUM(AMOUNT) FROM PAWCST WHERE USERID = 'MASTER'")).asMoney();
    const Money listed = db::Query::scalar(db(), q("SELECT SUM(COL_VAL1) FROM P_HIST2 WHERE USERID = 'MASTER'")).asMoney();
    EXPECT_EQ(listed, allowances);
    // Nothing here rewrites the allocations.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM COSTCTR WHERE EMPCODE = 'D002' AND PERIOD = '202603'")).asInt(), 2);
}

// "Advance Management Reports" opens the costing reports as its submenu;
// each item reaches its dialog, and the dialog its own report.
TEST_P(DemoCostReportsTest, AdvanceManagementReportsReachTheCostingReports)
{
    const shell::MenuModel menu = shell::BuildMainMenuModel();
    EXPECT_EQ(menu[q("AdvanceManagement1")].submenu, q("AdvanceManagementReport1"));
    QStringList items, captions;
    for (const shell::MenuEntry* e : menu.menuItems(q("AdvanceManagementReport1"))) {
        items << e->name;
        captions << e->caption;
        EXPECT_TRUE(e->visible && e->enabled) << e->name.toStdString();
    }
    EXPECT_EQ(items, (QStringList{q("CostingReport1"), q("MonthlyDepartmentReport1"), q("MonthCostCentreReport1"),
                                  q("YTDDepartmentReport1"), q("YTDCostCentreReport1")}));
    EXPECT_EQ(captions, (QStringList{q("Project Costing Report"), q("Department Report"), q("Cost Centre Report"),
                                     q("YTD Department Report"), q("YTD Cost Centre Report")}));

    // Every item opens the report form with its family; project costing
    // writes its audit line as its form opens.
    shell::CommandTable program;
    app::registerCommands(program, common::settings());
    QMap<QString, QString> families;
    for (const reports::ReportCommand& c : reports::ReportFormCommands())
        families.insert(q(c.menuKey), q(c.familyKey));
    for (const QString& item : items)
        EXPECT_TRUE(program.has(item)) << item.toStdString();
    EXPECT_EQ(families.value(q("CostingReport1")), q("COSTPAID"));
    EXPECT_EQ(families.value(q("MonthlyDepartmentReport1")), q("MTHDEPTBRK"));
    EXPECT_EQ(families.value(q("MonthCostCentreReport1")), q("MTHCOSTBRK"));
    EXPECT_EQ(families.value(q("YTDDepartmentReport1")), q("YTDDEPTBRK"));
    EXPECT_EQ(families.value(q("YTDCostCentreReport1")), q("YTDCOSTBRK"));
    QString caption;
    // The form is closed as soon as it shows (at most ten seconds).
    std::function<void(int)> closeWhenShown = [&](int tries) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<reports::TQRprnForm*>(w); f && f->isVisible()) {
                caption = f->windowTitle();
                f->reject();
                return;
            }
        if (tries > 0)
            QTimer::singleShot(10, [&closeWhenShown, tries] { closeWhenShown(tries - 1); });
    };
    QTimer::singleShot(10, [&] { closeWhenShown(1000); });
    ui::ScriptedPrompt prompt;
    shell::CommandContext cc{session, db(), prompt, nullptr, q("CostingReport1")};
    ASSERT_TRUE(program.run(q("CostingReport1"), cc));
    EXPECT_EQ(caption, q("Print Dialog for Project Costing Report"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Access Total Paid out Report By Cost Centre'"))
                  .asInt(),
              1);
}

// "Project Costing Report": the report form shares the month's pay over
// the allocations and prints the total paid out by cost centre, whose
// total is the month's gross wages to the cent.
TEST_P(DemoCostReportsTest, ProjectCostingThroughTheReportForm)
{
    reports::ReportRegistry registry;
    reports::AddCostingReports(registry);
    reports::ReportFormOptions o;
    o.familyKey = q("COSTPAID");
    o.caption = q("Print Dialog for Project Costing Report");
    o.registry = &registry;
    QList<report::Document> previews;
    o.viewer = [&](const report::Document& d) { previews << d; };
    session.ReportKey = o.familyKey;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    reports::TQRprnForm form(db(), session, prompt, progress, o);
    auto* format = form.findChild<QComboBox*>(q("wwDBComboBox1"));
    ASSERT_EQ(format->count(), 2);
    EXPECT_EQ(format->itemText(0), q("Portrait Format"));
    form.findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
    form.PreviewClick();
    ASSERT_TRUE(form.lastDispatched()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.lastDispatched()->reportKey, q("COSTPAID"));
    ASSERT_EQ(previews.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(previews[0].textsOf(q("title")).value(0), q("Total Paid Out Report -   (03/2026 to 03/2026)"));
    const Money gross = db::Query::scalar(db(), q("SELECT SUM(GROSS_WAGE) FROM P_HTRX WHERE PERIOD = '202603'")).asMoney();
    const Money shared = db::Query::scalar(db(), q("SELECT SUM(GROSS_WAGE) FROM WKCSTREC WHERE USERID = 'MASTER'")).asMoney();
    ASSERT_GT(gross.raw(), 0);
    EXPECT_EQ(shared, gross);
}

VELTO_DB_TEST_SUITE(DemoCostReportsTest);

} // namespace demo_cost_reports_test
