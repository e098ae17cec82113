// The payment listings and the landscape payroll summary from the main
// window's report menu, on a company made by the program's own company
// creation and paid by its pay months, both engines: "Bank Listing" and
// "Cash Listing" through the bank listing dialog's "&Generate", the net pay
// summary "Bank/Cheque/Cash Listing" through its "&Preview" and "Payroll
// Summary Report (Landscape)" through its "&Report"; each previews and
// files its PDF copy in the company's report folder.

#include "demo_company.h"
#include "support/ui_wait.h"
#include "program_start.h"
#include "shell/company/company_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/bank/forms/TRptBankDialog.h"
#include "reports/bank/forms/net_pay_summary_form.h"
#include "reports/summary/forms/TQRprnForm2.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"

#include <QApplication>
#include <QDirIterator>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

QStringList filedPdfs()
{
    QStringList pdfs;
    for (QDirIterator it(common::settings().reportFolder, {q("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pdfs << it.next();
    return pdfs;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(q("pdftotext"), {q("-layout"), path, q("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BankListingCompanyEndToEndTest : public CompanyDbTest {
protected:
    // Logs on to a created company paid by its demo months, runs the menu
    // command and lets `onDialog` press the dialog's button; every preview
    // is closed. Returns the previews seen.
    int runFromMenu(const QString& command, const std::function<bool()>& dialogShown, const std::function<void()>& onDialog)
    {
        ui::ScriptedPrompt prompt;
        shell::CommandTable commands;
        app::registerCommands(commands, common::settings());
        EXPECT_TRUE(commands.has(command));
        app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
        shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
        services.host = &host;
        createCompany(q("ACME"), q("ACME PTE LTD"), prompt);
        months_ = app::DemoMonthsOf(QDate::currentDate());
        {
            auto company = openCompany(q("ACME"));
            app::AddDemoPayroll(*company, months_, q("MASTER"));
        }
        list_.reset();
        QDir().mkpath(common::settings().reportFolder);
        shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
        host.setCompanyWindow(&window);
        window.show();
        ServiceLogin login(prompt, q("MASTER"), q("master-pw"), months_.paidPeriod);
        window.setLoginRunner(&login);
        int previews = 0;
        bool shown = false, done = false;
        // Every preview is looked at and closed until the command returns.
        std::function<void()> closePreviews = [&] {
            if (auto* p = shownTopLevel<QPrintPreviewDialog>()) {
                ++previews;
                p->reject();
            }
            if (!done) QTimer::singleShot(20, closePreviews);
        };
        whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
            auto* main = shownTopLevel<shell::TFormMain>();
            whenShown(dialogShown, [&] {
                shown = true;
                closePreviews();
                onDialog();
            });
            main->runCommand(command);
            done = true;
            main->close();
        });
        QTest::mouseClick(window.findChild<QPushButton*>(q("BtnLogon")), Qt::LeftButton);
        EXPECT_TRUE(shown) << prompt.texts().join(QLatin1Char('|')).toStdString();
        prompts_ = prompt.texts();
        return previews;
    }

    app::DemoMonths months_;
    QStringList prompts_;
};

TEST_P(BankListingCompanyEndToEndTest, BankListingGeneratesPreviewAndPdf)
{
    const int previews = runFromMenu(q("BankListing1"), [] { return shownTopLevel<reports::TRptBankDialog>() != nullptr; }, [] {
        auto* d = shownTopLevel<reports::TRptBankDialog>();
        EXPECT_EQ(d->windowTitle(), q("Bank Listing for Period ") + d->choices().period);
        d->findChild<QPushButton*>(q("BitBtnGenerate"))->click();
    });
    EXPECT_GE(previews, 1) << prompts_.join(QLatin1Char('|')).toStdString();
    const QStringList pdfs = filedPdfs();
    ASSERT_EQ(pdfs.size(), 1) << prompts_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfs.first().endsWith(q("/") + months_.paidPeriod + q("/BANKLISTING.pdf"))) << pdfs.first().toStdString();
    const QString text = pdfText(pdfs.first());
    EXPECT_TRUE(text.contains(q("BANK REPORT FOR THE MONTH OF"))) << text.toStdString();
    EXPECT_TRUE(text.contains(q("Grand Total"))) << text.toStdString();
}

TEST_P(BankListingCompanyEndToEndTest, CashListingClosedByTheWindowStillPreviews)
{
    runFromMenu(q("CashList"), [] { return shownTopLevel<reports::TRptBankDialog>() != nullptr; }, [] {
        // Closing the window is taken like "&Generate".
        shownTopLevel<reports::TRptBankDialog>()->close();
    });
    // The listing is previewed and filed, or, with no cash payee in the
    // month, told as empty.
    const QStringList pdfs = filedPdfs();
    if (prompts_.contains(q("No record found")))
        EXPECT_TRUE(pdfs.isEmpty());
    else {
        ASSERT_EQ(pdfs.size(), 1) << prompts_.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pdfs.first().endsWith(q("/CASHLISTING.pdf")));
    }
}

TEST_P(BankListingCompanyEndToEndTest, NetPaySummaryPreviewsAndFiles)
{
    const int previews = runFromMenu(q("BankChequeCashListing1"), [] { return shownTopLevel<reports::TFormBankReport>() != nullptr; }, [] {
        auto* f = shownTopLevel<reports::TFormBankReport>();
        EXPECT_EQ(f->windowTitle(), q("Bank Listing"));
        f->findChild<QPushButton*>(q("Button1"))->click();
        f->close();
    });
    EXPECT_GE(previews, 1) << prompts_.join(QLatin1Char('|')).toStdString();
    const QStringList pdfs = filedPdfs();
    ASSERT_EQ(pdfs.size(), 1) << prompts_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfs.first().endsWith(q("/BANKSUMMARY.pdf")));
    EXPECT_TRUE(pdfText(pdfs.first()).contains(q("Net Pay Summary For")));
}

TEST_P(BankListingCompanyEndToEndTest, LandscapeSummaryReportsAndFiles)
{
    const int previews = runFromMenu(q("PayrollSummaryReportLandscape1"), [] { return shownTopLevel<reports::TQRprnForm2>() != nullptr; }, [] {
        auto* f = shownTopLevel<reports::TQRprnForm2>();
        EXPECT_EQ(f->windowTitle(), q("Print Dialog for Payroll Summary Report"));
        f->findChild<QPushButton*>(q("Preview"))->click();
        f->close();
    });
    EXPECT_GE(previews, 1) << prompts_.join(QLatin1Char('|')).toStdString();
    const QStringList pdfs = filedPdfs();
    ASSERT_EQ(pdfs.size(), 1) << prompts_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfs.first().endsWith(q("/PAYROLL SUMMARY REPORT - LANDSCAPE.pdf")));
    const QString text = pdfText(pdfs.first());
    EXPECT_TRUE(text.contains(q("PAYROLL SUMMARY REPORT FOR ") + months_.paidPeriod)) << text.toStdString();
    EXPECT_TRUE(text.contains(q("Grand Total")));
}

VELTO_DB_TEST_SUITE(BankListingCompanyEndToEndTest);

} // namespace
} // namespace velto::test
