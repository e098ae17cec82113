// The payroll register of a company made by the program's own company
// creation and paid by its pay months: "Payroll Department Report" of the
// main window opens the report parameter form, "&Report" previews the
// register of the login month and files its PDF copy in the company's
// report folder, on both engines.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/TQRprnForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class RegisterCompanyEndToEndTest : public CompanyWindowTest {};

TEST_P(RegisterCompanyEndToEndTest, PayrollDepartmentReportPreviewsAndFilesTheLoginMonth)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = createPaidCompany(prompt);
    QDir().mkpath(common::settings().reportFolder);

    bool formShown = false;
    QString caption, dispatchedKey;
    // Every preview is looked at and closed: the register's, and a payroll
    // check's when the check finds leavers still paid.
    PreviewCloser previews;
    logOnAndRun(prompt, months.paidPeriod, {q("PayrollDepartmentReport")}, [&](shell::TFormMain& main) {
        whenShown([] { return shownTopLevel<reports::TQRprnForm>() != nullptr; }, [&] {
            auto* form = shownTopLevel<reports::TQRprnForm>();
            formShown = true;
            caption = form->windowTitle();
            form->findChild<QComboBox*>(q("wwDBComboBox1"))->setCurrentIndex(0);
            form->findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
            form->findChild<QPushButton*>(q("Preview"))->click();
            if (form->lastDispatched()) dispatchedKey = form->lastDispatched()->reportKey;
            form->close();
        });
        main.runCommand(q("PayrollDepartmentReport"));
    });

    ASSERT_TRUE(formShown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption, q("Print Dialog for Departmental Report"));
    EXPECT_EQ(dispatchedKey, q("Pay-Detail"));
    EXPECT_GE(previews.count(), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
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
