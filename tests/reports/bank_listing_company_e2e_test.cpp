// The payment listings and the landscape payroll summary from the main
// window's report menu, on a company made by the program's own company
// creation and paid by its pay months, both engines: "Bank Listing" and
// "Cash Listing" through the bank listing dialog's "&Generate", the net pay
// summary "Bank/Cheque/Cash Listing" through its "&Preview" and "Payroll
// Summary Report (Landscape)" through its "&Report"; each previews and
// files its PDF copy in the company's report folder.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/bank/forms/TRptBankDialog.h"
#include "reports/bank/forms/net_pay_summary_form.h"
#include "reports/summary/forms/TQRprnForm2.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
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

// The values the test module wrote down, by name.
QHash<QString, QString> moduleBlock(const QString& path)
{
    QHash<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

class BankListingCompanyEndToEndTest : public CompanyWindowTest {
protected:
    // Logs on to a created company paid by its demo months, runs the menu
    // command and lets `onDialog` press the dialog's button; every preview
    // is closed. Returns the previews seen.
    int runFromMenu(const QString& command, const std::function<bool()>& dialogShown, const std::function<void()>& onDialog)
    {
        ui::ScriptedPrompt prompt;
        months_ = createPaidCompany(prompt);
        QDir().mkpath(common::settings().reportFolder);
        bool shown = false;
        // Every preview is looked at and closed while the command runs.
        PreviewCloser previews;
        logOnAndRun(prompt, months_.paidPeriod, {command}, [&](shell::TFormMain& main) {
            whenShown(dialogShown, [&] {
                shown = true;
                onDialog();
            });
            main.runCommand(command);
        });
        EXPECT_TRUE(shown) << prompt.texts().join(QLatin1Char('|')).toStdString();
        prompts_ = prompt.texts();
        return previews.count();
    }

    void printCheques(bool installed);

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

// "Print Cheque": the dialog's value date; the user's split rows rebuilt,
// then the cheque-printing module called with the date, nothing listed.
// Without the module the user is told and the rows stay prepared.
void BankListingCompanyEndToEndTest::printCheques(bool installed)
{
    const QString library = dir_.filePath(q("libKIV8CHEQ.so"));
    if (installed)
        ASSERT_TRUE(QFile::copy(q(VELTO_TEST_MODULE_FILE), library));
    QTemporaryDir out;
    const QString blockFile = out.filePath(q("block.txt"));
    qputenv("VELTO_TEST_MODULE_OUT", blockFile.toUtf8());
    bool menuShown = false;
    const int previews = runFromMenu(q("PRINTCHEQ"), [] { return shownTopLevel<reports::TRptBankDialog>() != nullptr; }, [&] {
        // The item is offered only while the module lies beside the program.
        menuShown = shownTopLevel<shell::TFormMain>()->menus()[q("PRINTCHEQ")].visible;
        auto* d = shownTopLevel<reports::TRptBankDialog>();
        auto* date = d->findChild<QDateEdit*>(q("DateEditValue"));
        EXPECT_TRUE(date->isVisibleTo(d));
        date->setDate(QDate(2024, 3, 27));
        d->findChild<QPushButton*>(q("BitBtnGenerate"))->click();
    });
    qunsetenv("VELTO_TEST_MODULE_OUT");
    EXPECT_EQ(menuShown, installed);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(filedPdfs().isEmpty());
    const QHash<QString, QString> block = moduleBlock(blockFile);
    if (installed) {
        EXPECT_EQ(block.value(q("formCode")), q("270324")) << prompts_.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(block.value(q("userId")), q("MASTER"));
        EXPECT_EQ(block.value(q("period")), months_.paidPeriod);
    } else {
        EXPECT_TRUE(block.isEmpty());
        EXPECT_TRUE(prompts_.contains(q("The Print Cheque - OCBC module is not installed.")))
            << prompts_.join(QLatin1Char('|')).toStdString();
    }
    // The rows the module reads: the month's pay, to the cent.
    auto company = openCompany(q("ACME"));
    const Money rows = db::Query::scalar(*company, q("SELECT SUM(AMOUNT) FROM EMP_BKDS WHERE USERID = 'MASTER'")).asMoney();
    const Money paid = db::Query::scalar(*company, q("SELECT SUM(BANKAMT + CHEQAMT + CASHAMT) FROM P_HTRX WHERE PERIOD = :P"),
                                         {{q("P"), months_.paidPeriod}}).asMoney();
    EXPECT_GT(rows, Money());
    EXPECT_EQ(rows, paid);
}

TEST_P(BankListingCompanyEndToEndTest, ChequePrintingRebuildsTheRowsThenCallsTheModule)
{
    printCheques(true);
}

TEST_P(BankListingCompanyEndToEndTest, ChequePrintingWithoutTheModuleTellsAndKeepsTheRows)
{
    printCheques(false);
}

VELTO_DB_TEST_SUITE(BankListingCompanyEndToEndTest);

} // namespace
} // namespace velto::test
