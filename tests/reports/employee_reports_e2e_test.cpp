// The employee reports and the payroll charts of a company made by the
// program's own company creation and paid by its pay months, each reached
// from its item of the main window's report menu, on both engines: the
// profile, the allowance detail, the allowance listing, the four quick
// employee lists and the charts window.

#include "demo_company.h"
#include "support/ui_wait.h"
#include "program_start.h"
#include "shell/company/company_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/charts/forms/TFormGraph.h"
#include "reports/employee/forms/TRptParamEmpList.h"
#include "reports/employee/forms/TRptParamEmployee.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/main/forms/TRptParamCode.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

// What each report showed.
struct Seen {
    QString caption;
    report::Document doc;
    bool shown = false;
};

class EmployeeReportsEndToEndTest : public CompanyDbTest {};

TEST_P(EmployeeReportsEndToEndTest, EachReportFromItsMenuItem)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const char* key : {"MainInformation", "AllowancendOtherDetail", "Listing1", "ByEmployeesNo1", "ByEmployeesName1",
                            "ByDepartment1", "ByNRICNo1", "Graphical"})
        ASSERT_TRUE(commands.has(q(key))) << key;
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    services.host = &host;
    createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    {
        auto company = openCompany(q("ACME"));
        app::AddDemoPayroll(*company, months, q("MASTER"));
    }
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    ServiceLogin login(prompt, q("MASTER"), q("master-pw"), months.paidPeriod);
    window.setLoginRunner(&login);

    QMap<QString, Seen> seen;
    int previews = 0;
    bool chartSaved = false;
    QSize chartSize;
    QTemporaryDir pngDir;
    const auto viewerOf = [&](const QString& key) {
        return [&seen, key](const report::Document& d) { seen[key].doc = d; };
    };
    // The employee dialogs: the report laid out by "Preview", then closed.
    const auto employeeDialog = [&](const QString& key) {
        whenShown([] { return shownTopLevel<reports::TRptParamEmployee>() != nullptr; }, [&, key] {
            auto* d = shownTopLevel<reports::TRptParamEmployee>();
            seen[key].shown = true;
            seen[key].caption = d->windowTitle();
            d->setViewer(viewerOf(key));
            d->findChild<QPushButton*>(q("Button1"))->click();
            d->close();
        });
    };
    const auto listDialog = [&](const QString& key) {
        whenShown([] { return shownTopLevel<reports::TRptParamEmpList>() != nullptr; }, [&, key] {
            auto* d = shownTopLevel<reports::TRptParamEmpList>();
            seen[key].shown = true;
            seen[key].caption = d->windowTitle();
            d->setViewer(viewerOf(key));
            d->findChild<QPushButton*>(q("Button2"))->click();
            d->close();
        });
    };
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
        auto* main = shownTopLevel<shell::TFormMain>();
        employeeDialog(q("MainInformation"));
        main->runCommand(q("MainInformation"));
        employeeDialog(q("AllowancendOtherDetail"));
        main->runCommand(q("AllowancendOtherDetail"));
        // The allowance listing: its preview window is looked at and closed.
        whenShown([] { return shownTopLevel<shell::TRptParamCode>() != nullptr; }, [&] {
            auto* d = shownTopLevel<shell::TRptParamCode>();
            seen[q("Listing1")].shown = true;
            seen[q("Listing1")].doc = d->listing();
            whenShown([] { return shownTopLevel<QPrintPreviewDialog>() != nullptr; }, [&] {
                ++previews;
                shownTopLevel<QPrintPreviewDialog>()->reject();
            });
            d->findChild<QPushButton*>(q("BitBtn1"))->click();
            d->close();
        });
        main->runCommand(q("Listing1"));
        for (const char* key : {"ByEmployeesNo1", "ByEmployeesName1", "ByDepartment1", "ByNRICNo1"}) {
            listDialog(q(key));
            main->runCommand(q(key));
        }
        // The charts: the range dialog opens first; its OK draws the chart.
        whenShown([] { return shownTopLevel<reports::TFormGrpParam>() != nullptr; }, [&] {
            shownTopLevel<reports::TFormGrpParam>()->findChild<QPushButton*>(q("OK"))->click();
            whenShown([] { return shownTopLevel<reports::TFormGrpParam>() == nullptr; }, [&] {
                auto* g = shownTopLevel<reports::TFormGraph>();
                seen[q("Graphical")].shown = g != nullptr;
                if (g) {
                    seen[q("Graphical")].caption = g->windowTitle();
                    g->chooseHeadCount(reports::HeadCountKind::HeadCount);
                    const QString path = pngDir.filePath(q("headcount.png"));
                    chartSaved = g->savePng(path);
                    chartSize = QImage(path).size();
                    seen[q("Graphical")].doc.rows = int(g->data().points.size());
                    g->close();
                }
            });
        });
        main->runCommand(q("Graphical"));
        main->close();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(q("BtnLogon")), Qt::LeftButton);

    const QString said = prompt.texts().join(QLatin1Char('|'));
    for (const char* key : {"MainInformation", "AllowancendOtherDetail", "Listing1", "ByEmployeesNo1", "ByEmployeesName1",
                            "ByDepartment1", "ByNRICNo1", "Graphical"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(seen.value(q(key)).shown) << said.toStdString();
        EXPECT_GT(seen.value(q(key)).doc.rows, 0) << said.toStdString();
    }
    EXPECT_EQ(seen[q("MainInformation")].caption, q("Print Employee Detail"));
    EXPECT_EQ(seen[q("MainInformation")].doc.caption, q("Employee Profiles Report"));
    // Identity numbers are masked but for their last four characters.
    const QStringList profileLines = seen[q("MainInformation")].doc.textsOf(q("line"));
    const QStringList ics = profileLines.filter(q("IC#  ["));
    ASSERT_FALSE(ics.isEmpty());
    EXPECT_TRUE(ics.first().startsWith(q("IC#  [*****"))) << ics.first().toStdString();
    EXPECT_EQ(seen[q("AllowancendOtherDetail")].doc.caption, q("Employee Allowance Report"));
    EXPECT_EQ(seen[q("Listing1")].doc.caption, q("Allowance/Deductions Listing"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(seen[q("ByEmployeesNo1")].caption, q("List by Employee No"));
    EXPECT_EQ(seen[q("ByNRICNo1")].caption, q("List by NRIC/Passport"));
    for (const QString& id : seen[q("ByEmployeesNo1")].doc.textsOf(q("identity")))
        EXPECT_TRUE(id.isEmpty() || id.startsWith(QLatin1Char('*')) || id.size() <= 4) << id.toStdString();
    EXPECT_TRUE(seen[q("Graphical")].caption.startsWith(q("Pie Chart -Dept. by Period : Query( ")));
    EXPECT_TRUE(chartSaved);
    EXPECT_GE(chartSize.width(), 640);

}

VELTO_DB_TEST_SUITE(EmployeeReportsEndToEndTest);

} // namespace
} // namespace velto::test
