// The demo's CPF reports through the program's commands: after the month's
// run "CPF-RETURN" previews the return and leaves its PDF in the report
// folder, and "CPF Variance Reports" of a demo year with nobody on the
// variance listing says "No record found" instead of an empty page.

#include "cpf/forms/cpf_report_commands.h"
#include "demo_company.h"
#include "demo_cpfret.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "cpf/cpf_variance.h"
#include "cpf/forms/cpf_ceiling_reports.h"
#include "cpf/forms/cpf_session_contexts.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_cpf_reports_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoCpfReportsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
        const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
        app::AddDemoPayroll(db(), months, q("MASTER"));
        app::SeedDemoCpfAccounts(db(), months);
        app::SeedDemoCpfAccounts(db(), months); // a second call changes nothing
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

    int count(const char* table)
    {
        return int(db::Query::scalar(db(), q("SELECT COUNT(*) FROM ") + q(table)).asInt());
    }

    common::Session session;
};

TEST_P(DemoCpfReportsTest, CpfReturnPreviewsAndLeavesItsPdf)
{
    QTemporaryDir root;
    common::SettingsFile settings;
    settings.reportFolder = root.path();
    QList<report::Document> previews;
    cpf::CpfReportHooks hooks;
    hooks.returnDialog = [](bool storedExcludeFwl, shell::CommandContext&) {
        shell::CpfReturnDialogResult r;
        r.sort = 0;
        r.cpfInterest = q("0");
        r.fwlInterest = q("0");
        r.fwl = q("0");
        r.excludeFwl = storedExcludeFwl;
        r.outputLetter = q("S");
        return r;
    };
    hooks.showPreview = [&](const report::Document& d) { previews << d; };
    shell::CommandTable commands;
    cpf::RegisterCpfReportCommands(commands, settings, hooks);
    ui::ScriptedPrompt prompt;
    shell::CommandContext cc{session, db(), prompt, nullptr, q("MenuItem54")};
    const int headers = count("P_HTRX"), ytd = count("YTDEMPL");

    ASSERT_TRUE(commands.run(q("MenuItem54"), cc));
    ASSERT_EQ(previews.size(), 1);
    const report::Document& doc = previews[0];
    EXPECT_EQ(doc.caption, q("CPF RETURN"));
    // D001, D002 and D003 stayed all month.
    EXPECT_EQ(doc.textsOf(q("hashPartA")), QStringList{q("6000006")});
    EXPECT_EQ(doc.textsOf(q("partCount")).value(0), q("Total No of Employees : 3"));
    // The return writes no pay records.
    EXPECT_EQ(count("P_HTRX"), headers);
    EXPECT_EQ(count("YTDEMPL"), ytd);

    const QString pdf = QDir(root.path()).filePath(q("DEMO/202603/CPFRETURN.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(q("pdftotext"), {pdf, q("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(q("CPF-RETURN FOR THE MONTH OF")));
    EXPECT_TRUE(text.contains(q("MARCH 2026")));
    EXPECT_TRUE(text.contains(q("ALICE TAN")));
    EXPECT_TRUE(text.contains(q("6000006")));
}

TEST_P(DemoCpfReportsTest, CpfVarianceReportsPreviews)
{
    // Each demo employee's year so far: February and March, far under the
    // annual ceiling line, and every month's CPF as approved.
    const QList<cpf::CpfVarianceRow> rows = cpf::CpfVarianceRun(db(), cpf::CpfCheckContextOf(session)).compute();
    ASSERT_EQ(rows.size(), 3);
    for (const cpf::CpfVarianceRow& r : rows) {
        EXPECT_LT(r.owWage + r.awWage, Money::fromUnits(10000)) << r.empNo.toStdString();
        EXPECT_TRUE(r.employeeVariance.isZero()) << r.empNo.toStdString();
        EXPECT_TRUE(r.employerVariance.isZero()) << r.empNo.toStdString();
        EXPECT_FALSE(cpf::CpfVarianceLinePrinted(r)) << r.empNo.toStdString();
    }
    EXPECT_EQ(count("WK_YTDEMPL"), 0);
    // Laid out, both layouts keep their heading and hold no row.
    for (int layout : {1, 2}) {
        const report::Document doc = report::layout(cpf::CpfVarianceReport(rows, layout, session.CompanyName));
        EXPECT_EQ(doc.caption, q("CPF Variance Report"));
        EXPECT_EQ(doc.textsOf(q("title")).value(0), q("CPF Adjustment Listing"));
        EXPECT_EQ(doc.textsOf(q("company")).value(0), q("DEMO COMPANY PTE LTD"));
        EXPECT_EQ(doc.rows, 0) << layout;
    }

    common::SettingsFile settings;
    QList<report::Document> previews;
    cpf::CpfReportHooks hooks;
    hooks.showPreview = [&](const report::Document& d) { previews << d; };
    shell::CommandTable commands;
    cpf::RegisterCpfReportCommands(commands, settings, hooks);
    // Without the period dialog the return commands are not offered.
    EXPECT_FALSE(commands.has(q("MenuItem54")));
    // "YTD CPFMAX Table" is the module library's form: no command of the
    // program stands in front of it.
    EXPECT_FALSE(commands.has(q("YTDCPFmaxTable1")));
    ui::ScriptedPrompt prompt;
    ui::Prompt* before = ui::setPrompt(&prompt);
    shell::CommandContext cc{session, db(), prompt, nullptr, q("CPFVariance1")};
    const bool ran = commands.run(q("CPFVariance1"), cc);
    ui::setPrompt(before);
    ASSERT_TRUE(ran);
    // No employee is on the listing: the user is told so, not shown an
    // empty page.
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(prompt.texts(), QStringList{q("No record found")});
    EXPECT_EQ(count("WK_YTDEMPL"), 0);
}

VELTO_DB_TEST_SUITE(DemoCpfReportsTest);

} // namespace demo_cpf_reports_test
