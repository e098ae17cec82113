// The statutory paperwork of a company made by the program's own company
// creation and paid by its pay months, from the main window's menu on both
// engines: "SDF/FWL" previews the levy report and files its PDF with the
// month's SDF of the pay records; "CPF-Payment Advice" previews the advice
// and files its PDF; "SRS Checking Report" writes its workbook.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "common/values/format.h"
#include "cpf/forms/TCPFPAL_DIALOG.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/statutory/forms/TFormRep.h"
#include "reports/statutory/forms/TQRFormSDF_FWL.h"
#include "reports/summary/forms/TQRprnForm2.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Creates and pays a company, logs on through the main window, runs one menu command per test and
// checks what it leaves behind: PDFs, workbooks and previews. runFromMenu carries the common path,
// and each test hands it a function that registers the work on the form before the command opens
// it. Values needed later are copied out while the form is open, and the assertions follow once
// the command has returned. The expected figures are queried from the pay records, not fixed in
// the tests.
QString sq(const char* text) { return QString::fromLatin1(text); }

// Searches the report folder with its subfolders, as the PDFs are filed by period. Without a match
// the list is empty, so the callers' check for exactly one file fails there and not on first().
QStringList pdfsNamed(const char* name)
{
    QStringList out;
    for (QDirIterator it(common::settings().reportFolder, {sq(name)}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        out << it.next();
    return out;
}

// Needs the pdftotext program on the path. The final dash sends the text to standard output
// instead of a file. If the program cannot be started the result is empty, and the callers' text
// checks fail.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(sq("pdftotext"), {sq("-layout"), path, sq("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class StatutoryCompanyEndToEndTest : public CompanyWindowTest {
protected:
    // Creates and pays the company, logs on to the paid month and runs the
    // command; `inForm` works the form the command opens.
    void runFromMenu(const QString& command, const std::function<void()>& inForm)
    {
        // The callback gets the company's database and its months, and notes the SDF straight from
        // the pay records, over every cycle of the paid period. The reports are later measured
        // against this sum.
        months_ = createPaidCompany(prompt_, [this](db::Database& company, const app::DemoMonths& months) {
            db::Query sdf(company, sq("SELECT SUM(SDF) AS SDF FROM P_HTRX WHERE PERIOD = :P"));
            sdf.bind(sq("P"), months.paidPeriod);
            sdf.open();
            monthSdf_ = sdf.money(sq("SDF"));
        });
        QDir().mkpath(common::settings().reportFolder);
        // Every preview is counted and closed while the command runs.
        PreviewCloser previews;
        logOnAndRun(prompt_, months_.paidPeriod, {command}, [&](shell::TFormMain& main) {
            // Has to precede runCommand: it only registers what to do once the form appears, and
            // the form appears while the command runs.
            inForm();
            main.runCommand(command);
        });
        // The closer is local to this function, so its count is kept in a member for the
        // assertions.
        previews_ = previews.count();
    }

    // The messages the program showed, joined for the failure output, so that a form that did not
    // open can be explained.
    QString texts() const { return prompt_.texts().join(QLatin1Char('|')); }

    ui::ScriptedPrompt prompt_;
    app::DemoMonths months_;
    Money monthSdf_;
    int previews_ = 0;
};

TEST_P(StatutoryCompanyEndToEndTest, LevyReportFromTheMenuPreviewsAndFilesTheMonthsSdf)
{
    // Stays false if the form does not appear; the action below would then be skipped without any
    // failure of its own.
    bool shown = false;
    QString title, toPay, total;
    runFromMenu(sq("SDFFWL1"), [&] {
        // The first function is the condition waited for, the second the work done once it holds.
        whenShown([] { return shownTopLevel<reports::TQRFormSDF_FWL>() != nullptr; },
                  [&] {
                      auto* form = shownTopLevel<reports::TQRFormSDF_FWL>();
                      shown = true;
                      title = form->windowTitle();
                      form->findChild<QPushButton*>(sq("BitBtnReport"))->click();
                      // The document exists only after the report button was clicked, and it is
                      // read before the form closes. value(0) yields an empty string if the text
                      // is absent, so the comparison fails instead of the index.
                      toPay = form->lastDocument().textsOf(sq("toPaySdl")).value(0);
                      total = form->lastDocument().textsOf(sq("totalSdf")).value(0);
                      form->close();
                  });
    });
    ASSERT_TRUE(shown) << texts().toStdString();
    EXPECT_EQ(title, sq("FWL & SDF Report"));
    EXPECT_GE(previews_, 1) << texts().toStdString();
    // With a sum of zero the comparisons below would hold for an empty report too.
    ASSERT_FALSE(monthSdf_.isZero());
    EXPECT_EQ(total, common::formatMoney(sq("#,##0.00"), monthSdf_));
    // The payable amount drops the cents while the total keeps them: an SDF of 45.75 prints as
    // 45.75 in the total and 45.00 to pay.
    EXPECT_EQ(toPay, common::formatMoney(sq("#,##0.00"), monthSdf_.rounded(0, Rounding::Truncate)));
    const QStringList pdfs = pdfsNamed("LEVYREPORT.pdf");
    ASSERT_EQ(pdfs.size(), 1) << texts().toStdString();
    // The PDF lies in a folder named after the paid period.
    EXPECT_TRUE(pdfs.first().contains(QLatin1Char('/') + months_.paidPeriod + QLatin1Char('/')));
    EXPECT_TRUE(pdfText(pdfs.first()).contains(sq("SDF /FWL REPORT FOR THE MONTH OF")));
}

TEST_P(StatutoryCompanyEndToEndTest, PaymentAdviceFromTheMenuPreviewsAndFilesThePdf)
{
    bool shown = false;
    runFromMenu(sq("CPFPaymentAdvice1"), [&] {
        whenShown([] { return shownTopLevel<cpf::TCPFPAL_DIALOG>() != nullptr; },
                  [&] {
                      auto* dialog = shownTopLevel<cpf::TCPFPAL_DIALOG>();
                      shown = true;
                      dialog->findChild<QPushButton*>(sq("BitBtn2"))->click();
                  });
    });
    ASSERT_TRUE(shown) << texts().toStdString();
    // Exactly one preview here, where the levy report allows more.
    EXPECT_EQ(previews_, 1) << texts().toStdString();
    const QStringList pdfs = pdfsNamed("CPF_ADVISE.pdf");
    ASSERT_EQ(pdfs.size(), 1) << texts().toStdString();
    const QString text = pdfText(pdfs.first());
    EXPECT_TRUE(text.contains(sq("PAYMENT ADVICE")));
    EXPECT_TRUE(text.contains(sq("Skill Development Levy (SDL)")));
    // The advice shows the same truncated amount as the levy report's payable figure.
    EXPECT_TRUE(text.contains(common::formatMoney(sq("#,##0.00"), monthSdf_.rounded(0, Rounding::Truncate))));
}

TEST_P(StatutoryCompanyEndToEndTest, SrsCheckingReportFromTheMenuWritesItsWorkbook)
{
    bool shown = false;
    QString file;
    runFromMenu(sq("SRSChecking1"), [&] {
        whenShown([] { return shownTopLevel<reports::TFormRep>() != nullptr; },
                  [&] {
                      auto* form = shownTopLevel<reports::TFormRep>();
                      // The same form class serves the MSO report, so the title decides whether
                      // the command opened the right kind.
                      shown = form->windowTitle() == sq("SRS Report Dialog");
                      file = dir_.filePath(sq("SRS_E2E.xlsx"));
                      form->findChild<QLineEdit*>(sq("edtFilename"))->setText(file);
                      form->findChild<QPushButton*>(sq("btn2"))->click();
                      form->close();
                  });
    });
    ASSERT_TRUE(shown) << texts().toStdString();
    ASSERT_TRUE(QFile::exists(file)) << texts().toStdString();
    const sheet::Workbook wb = sheet::readXlsx(file);
    ASSERT_EQ(wb.sheets().size(), 2);
    // The first 37 characters are the fixed wording with its final space; the month after them
    // depends on the company's paid period.
    EXPECT_EQ(wb.sheets()[0].value(1, 0).toText().left(37), sq("SRS Contribution Report for month of "));
}

TEST_P(StatutoryCompanyEndToEndTest, PayrollSummarySpreadsheetFromTheMenuHoldsTheMonthsNettPay)
{
    bool shown = false;
    const QString folder = dir_.filePath(sq("sheets"));
    QDir().mkpath(folder);
    runFromMenu(sq("PayrollSummaryReportLandscape1"), [&] {
        whenShown([] { return shownTopLevel<reports::TQRprnForm2>() != nullptr; },
                  [&] {
                      auto* form = shownTopLevel<reports::TQRprnForm2>();
                      shown = true;
                      form->findChild<QCheckBox*>(sq("CheckBox2"))->setChecked(true);
                      // The folder typed here receives the workbook; it was created beforehand.
                      form->findChild<QLineEdit*>(sq("Edit1"))->setText(folder);
                      form->findChild<QCheckBox*>(sq("chkGrandTotalBox"))->setChecked(true);
                      form->findChild<QPushButton*>(sq("Preview"))->click();
                      form->close();
                  });
    });
    ASSERT_TRUE(shown) << texts().toStdString();
    // The file name varies after its prefix, so it is found by pattern, and the folder must hold
    // exactly one.
    const QStringList files = QDir(folder).entryList({sq("PSummXls_*.xlsx")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << texts().toStdString();
    const sheet::Workbook wb = sheet::readXlsx(QDir(folder).filePath(files.first()));
    const sheet::Sheet& s = wb.sheets().first();
    EXPECT_EQ(s.name(), months_.paidPeriod);
    // Headings stand in row 6 and employees start in row 7, counted from 0; column 14 is the
    // spreadsheet's column O.
    EXPECT_EQ(s.value(6, 14).toText(), sq("NETT PAY"));
    // Every employee row of the month's end run, then the grand total.
    auto company = openCompany(sq("ACME"));
    db::Query nett(*company, sq("SELECT COUNT(*) AS N FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'E'"));
    nett.bind(sq("P"), months_.paidPeriod);
    nett.open();
    const int employees = int(nett.value(0).asInt());
    // Without employees the total row would follow the headings directly and its sum would cover
    // no rows.
    ASSERT_GT(employees, 0);
    EXPECT_EQ(s.value(7 + employees, 1).toText(), sq("GRAND TOTAL :"));
    // The formula itself is compared, not a result. Spreadsheet rows count from 1: with 5
    // employees the data fills rows 8 to 12, so the total must read SUM(O8:O12), and 7 + 5 gives
    // that last row.
    EXPECT_EQ(s.value(7 + employees, 14),
              sheet::CellValue::formula(sq("SUM(O8:O") + QString::number(7 + employees) + sq(")")));
}

VELTO_DB_TEST_SUITE(StatutoryCompanyEndToEndTest);

} // namespace
} // namespace velto::test
