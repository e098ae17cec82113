// The payroll register of a company made by the program's own company
// creation and paid by its pay months: "Payroll Department Report" of the
// main window opens the report parameter form, "&Report" previews the
// register of the login month and files its PDF copy in the company's
// report folder, on both engines.

#include "demo_company.h"
#include "support/ui_wait.h"
#include "program_start.h"
#include "shell/company/company_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/TQRprnForm.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class RegisterCompanyEndToEndTest : public CompanyDbTest {};

TEST_P(RegisterCompanyEndToEndTest, PayrollDepartmentReportPreviewsAndFilesTheLoginMonth)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    ASSERT_TRUE(commands.has(q("PayrollDepartmentReport")));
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
    QDir().mkpath(common::settings().reportFolder);

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    ServiceLogin login(prompt, q("MASTER"), q("master-pw"), months.paidPeriod);
    window.setLoginRunner(&login);

    bool formShown = false;
    QString caption, dispatchedKey;
    int previews = 0;
    // Every preview is looked at and closed: the register's, and a payroll
    // check's when the check finds leavers still paid.
    std::function<void()> closePreviews = [&] {
        if (auto* p = shownTopLevel<QPrintPreviewDialog>()) {
            ++previews;
            p->reject();
        }
        if (shownTopLevel<reports::TQRprnForm>()) QTimer::singleShot(20, closePreviews);
    };
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  whenShown([] { return shownTopLevel<reports::TQRprnForm>() != nullptr; },
                            [&] {
                                auto* form = shownTopLevel<reports::TQRprnForm>();
                                formShown = true;
                                caption = form->windowTitle();
                                form->findChild<QComboBox*>(q("wwDBComboBox1"))->setCurrentIndex(0);
                                form->findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
                                closePreviews();
                                form->findChild<QPushButton*>(q("Preview"))->click();
                                if (form->lastDispatched()) dispatchedKey = form->lastDispatched()->reportKey;
                                form->close();
                            });
                  main->runCommand(q("PayrollDepartmentReport"));
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(q("BtnLogon")), Qt::LeftButton);

    ASSERT_TRUE(formShown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption, q("Print Dialog for Departmental Report"));
    EXPECT_EQ(dispatchedKey, q("Pay-Detail"));
    EXPECT_GE(previews, 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    QStringList pdfs;
    for (QDirIterator it(common::settings().reportFolder, {q("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        pdfs << it.next();
    ASSERT_EQ(pdfs.size(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfs.first().contains(QLatin1Char('/') + months.paidPeriod + QLatin1Char('/'))) << pdfs.first().toStdString();
    QProcess p;
    p.start(q("pdftotext"), {q("-layout"), pdfs.first(), q("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(q("COMPANY TOTAL")));
}

VELTO_DB_TEST_SUITE(RegisterCompanyEndToEndTest);

} // namespace
} // namespace velto::test
