// The payroll register on a company made by the program's own company
// creation and paid by its own pay run (the demo month), reached through
// the report parameter form's dispatch: both layouts print the month, and
// their totals are the pay records' to the cent.

#include "demo_company.h"
#include "program_start.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/payroll_register_service.h"
#include "reports/report_dispatch.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;

namespace demo_register_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoRegisterTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        // The fixed date lies in the year the company is built for, so the paid month is the same
        // on every run.
        months_ = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months_, q("MASTER"));
    }

    // Fills in by hand the choices for one month and the end-month run. Both layouts share
    // everything except the last three fields, so their totals must agree with the same pay
    // records.
    reports::ReportParams params(reports::ReportLayout layout)
    {
        reports::ReportParams p;
        p.familyKey = p.reportKey = q("Pay-Detail");
        p.loginPeriod = p.periodFrom = p.periodTo = months_.paidPeriod;
        // The upper end made of Z's sorts after ordinary codes, so the range leaves nobody out and
        // the head count can equal the number of pay records.
        p.employees = {QString(), q("ZZZZZZZZZZZZ"), true};
        p.departments = {QString(), q("ZZZZZZZZ"), true};
        p.costCentres = {QString(), q("ZZZZZZZZ"), false};
        p.cycle = {1, q("End Month"), false, false};
        // All the codes are E, matching the cycle in the SQL that supplies the expected figures.
        p.cycleCodes = {q("E"), q("E"), q("E"), q("E")};
        p.cycleCaption = q("Month : End Month");
        p.layout = layout;
        // The landscape layout goes with format index 2 and the print-by choice off, portrait with
        // index 0 and the choice on.
        p.formatIndex = layout == reports::ReportLayout::Landscape ? 2 : 0;
        p.printByEnabled = layout != reports::ReportLayout::Landscape;
        return p;
    }

    app::DemoMonths months_;
};

TEST_P(DemoRegisterTest, PayrollRegisterOfTheDemoMonthAddsUpThePayRecords)
{
    const Money nett = db::Query::scalar(db(), q("SELECT SUM(NETT_WAGE) FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E'"),
                                         {{"P", months_.paidPeriod}}).asMoney();
    const qint64 paid = db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E'"),
                                          {{"P", months_.paidPeriod}}).asInt();
    // Without any pay record, the head count and the total would be compared with nothing.
    ASSERT_GT(paid, 0);
    reports::ReportRegistry registry;
    reports::AddPayrollRegisterReports(registry);
    reports::ReportSession session;
    session.user.userId = q("MASTER");
    session.period.editPeriod = months_.paidPeriod;
    session.period.companyName = q("DEMO COMPANY PTE LTD");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    for (const auto layout : {reports::ReportLayout::Portrait, reports::ReportLayout::Landscape}) {
        // A new document for each pass, so the second layout cannot succeed on pages left by the
        // first.
        report::Document shown;
        reports::ReportRunContext ctx{db(), session, prompt, progress};
        ctx.viewer = [&](const report::Document& d) { shown = d; };
        ASSERT_TRUE(reports::DispatchReport(registry, params(layout), ctx));
        ASSERT_GT(shown.pageCount(), 0);
        EXPECT_EQ(shown.textsOf(q("companyHeadCount")),
                  QStringList{q("Total Company head counts ( By Query ) = %1").arg(paid)});
        // The nett total has a different text name in each layout. If the name is absent, value(0)
        // gives an empty string and the comparison fails.
        const QString nettText = layout == reports::ReportLayout::Portrait ? shown.textsOf(q("companyFigure9")).value(0)
                                                                           : shown.textsOf(q("companyTotal10")).value(0);
        // Compared as text, so the printed form has to match Money's own as well as the amount.
        EXPECT_EQ(nettText, nett.toString());
    }
}

VELTO_DB_TEST_SUITE(DemoRegisterTest);

} // namespace demo_register_test
