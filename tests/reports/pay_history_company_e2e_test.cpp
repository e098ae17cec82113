// The pay history and the variance reports of a company made by the
// program's own company creation and paid by its pay months, from the main
// window's menu through the report parameter form, on both engines: the
// pay history previews and files its PDF copy with the figures of the pay
// records; the basic salary variance previews.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "common/values/format.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/forms/TQRprnForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

class PayHistoryCompanyEndToEndTest : public CompanyWindowTest {
protected:
    // The defaults stand for a command that opened no form, so the tests can assert on formShown
    // before they look at the rest.
    struct Run {
        bool formShown = false;
        QString caption, dispatchedKey;
        int previews = 0;
    };
    // Logs on to a created, paid company, runs the menu command, sets the
    // form with `setUp` and presses "&Report".
    Run runFromMenu(const QString& command, std::function<void(reports::TQRprnForm&)> setUp, QString* basic = nullptr,
                    std::function<void(db::Database&)> prepareCompany = {})
    {
        // The callback gets the company's database before the logon below. It sets months_ itself
        // because the return value arrives after the callback has run.
        months_ = createPaidCompany(prompt_, [&](db::Database& company, const app::DemoMonths& months) {
            months_ = months;
            if (prepareCompany) prepareCompany(company);
            if (basic) {
                // The first employee by code gives the sample figure; BASIC is column 1. It is
                // formatted as the report prints it, so that it can be searched for in the PDF's
                // text.
                db::Query b(company, q("SELECT EMPCODE, BASIC FROM P_HTRX WHERE PERIOD = :P ORDER BY EMPCODE"));
                b.bind(q("P"), months.paidPeriod);
                b.open();
                *basic = common::formatMoney(q("#,##0.00"), b.value(1).asMoney());
            }
        });
        QDir().mkpath(common::settings().reportFolder);

        Run r;
        PreviewCloser previews;
        logOnAndRun(prompt_, months_.paidPeriod, {command}, [&](shell::TFormMain& main) {
            // The handler is set up before runCommand(), so it is in place when the form comes up.
            // It works on the open form: settings first, then the button, then the close.
            whenShown([] { return shownTopLevel<reports::TQRprnForm>() != nullptr; }, [&] {
                auto* form = shownTopLevel<reports::TQRprnForm>();
                r.formShown = true;
                r.caption = form->windowTitle();
                setUp(*form);
                form->findChild<QPushButton*>(q("Preview"))->click();
                // click() calls the button's handlers before it returns, so the dispatched
                // selection can be read at once. If nothing was dispatched, the key stays empty
                // and the test's comparison fails.
                if (form->lastDispatched()) r.dispatchedKey = form->lastDispatched()->reportKey;
                form->close();
            });
            main.runCommand(command);
        });
        r.previews = previews.count();
        return r;
    }
    QStringList filedPdfs() const
    {
        QStringList pdfs;
        // Searches the subfolders too, since the copy need not lie directly in the report folder.
        for (QDirIterator it(common::settings().reportFolder, {q("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            pdfs << it.next();
        return pdfs;
    }
    ui::ScriptedPrompt prompt_;
    app::DemoMonths months_;
};

TEST_P(PayHistoryCompanyEndToEndTest, PayHistoryByEmployeePreviewsAndFilesTheFiguresOfThePayRecords)
{
    QString basic;
    const Run r = runFromMenu(q("PayHistory1"), [](reports::TQRprnForm& form) {
        form.findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
        form.findChild<QComboBox*>(q("wwDBComboBox1"))->setCurrentIndex(1);   // "Landscape Format"
    }, &basic);
    // The prompt's messages are joined both to search them for "not available" and to explain a
    // failed check.
    const QString texts = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(r.formShown) << texts.toStdString();
    EXPECT_EQ(r.caption, q("Print Dialog for Employee Pay History Report"));
    EXPECT_EQ(r.dispatchedKey, q("Pay-History-ByEmp"));
    EXPECT_FALSE(texts.contains(q("not available"))) << texts.toStdString();
    EXPECT_GE(r.previews, 1) << texts.toStdString();
    const QStringList pdfs = filedPdfs();
    // first() needs a non-empty list, hence the ASSERT; exactly one also shows that no second copy
    // was filed.
    ASSERT_EQ(pdfs.size(), 1) << texts.toStdString();
    EXPECT_TRUE(pdfs.first().endsWith(q("/PAYROLL HISTORY REPORT.pdf"))) << pdfs.first().toStdString();
    QProcess p;
    // The last argument "-" makes pdftotext write to standard output. If the tool cannot be
    // started, the text stays empty and the checks below fail.
    p.start(q("pdftotext"), {q("-layout"), pdfs.first(), q("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(q("PAY HISTORY BY EMPLOYEE FROM PERIOD"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(q("Basic Salary")));
    // An empty text is contained in every string, so without this check the next one would pass
    // when no basic salary was read.
    ASSERT_FALSE(basic.isEmpty());
    EXPECT_TRUE(text.contains(basic)) << basic.toStdString();
}

TEST_P(PayHistoryCompanyEndToEndTest, BasicSalaryVariancePreviewsFromTheVarianceMenu)
{
    const Run r = runFromMenu(q("MenuItem69"), [](reports::TQRprnForm& form) {
        form.findChild<QRadioButton*>(q("RadioGroupPrint_3"))->click();   // "By Salary "
    });
    const QString texts = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(r.formShown) << texts.toStdString();
    EXPECT_EQ(r.caption, q("Print Dialog for Variance Report"));
    EXPECT_EQ(r.dispatchedKey, q("VAR-BYEMPBASIC"));
    EXPECT_FALSE(texts.contains(q("not available"))) << texts.toStdString();
    EXPECT_GE(r.previews, 1) << texts.toStdString();
    // The variance reports keep no copy.
    EXPECT_TRUE(filedPdfs().isEmpty());
}

TEST_P(PayHistoryCompanyEndToEndTest, PublishingStoresOneDocumentPerPaidEmployeeInTheCompanysTable)
{
    const Run r = runFromMenu(
        q("PayHistory1"),
        [](reports::TQRprnForm& form) {
            form.findChild<QRadioButton*>(q("RadioGroupPrint_0"))->click();
            auto* publish = form.findChild<QCheckBox*>(q("CheckBoxCostBrk"));
            // A failed ASSERT leaves the lambda alone; runFromMenu() still clicks the button and
            // closes the form.
            ASSERT_TRUE(publish && !publish->isHidden());
            EXPECT_EQ(publish->text(), q("Generate E.Pay History Report?"));
            publish->setChecked(true);
        },
        nullptr,
        [](db::Database& company) {
            // The row is written before the logon; the checkbox asserted above is expected to be
            // visible with it in place.
            db::Query::run(company, q("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('E-PAYSLIP', 'E-PAYSLIP', 'E-PAYSLIP')"));
        });
    const QString texts = prompt_.texts().join(QLatin1Char('|'));
    ASSERT_TRUE(r.formShown) << texts.toStdString();
    EXPECT_EQ(r.dispatchedKey, q("Pay-History-ByEmp"));
    EXPECT_EQ(r.previews, 0);
    auto company = openCompany(q("ACME"));
    // A paid period such as 202403 gives the range 202401 to 202412, the year that one document
    // covers. DISTINCT counts an employee paid in several months once.
    const qint64 paid = db::Query::scalar(*company, q("SELECT COUNT(DISTINCT EMPCODE) FROM P_HTRX WHERE PERIOD >= :A AND PERIOD <= :B"),
                                          {{q("A"), months_.paidPeriod.left(4) + q("01")}, {q("B"), months_.paidPeriod.left(4) + q("12")}})
                            .asInt();
    // With no paid employee the comparisons below would hold as 0 against 0.
    ASSERT_GT(paid, 0);
    // arg() replaces both %1 markers with the same number, so the message has to report all paid
    // employees as published.
    EXPECT_TRUE(texts.contains(QStringLiteral("E.Pay History published: %1 of %1 employee(s).").arg(paid))) << texts.toStdString();
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT COUNT(*) FROM E_IRAS WHERE [TYPE] = '4' AND [YEAR] = :Y"),
                                {{q("Y"), months_.paidPeriod.left(4)}}).asInt(), paid);
    // The documents are the HTML export of each employee's history.
    db::Query doc(*company, q("SELECT EMPNO, REPORT FROM E_IRAS ORDER BY EMPNO"));
    doc.open();
    ASSERT_FALSE(doc.eof());
    const QString html = QString::fromUtf8(doc.value(1).asBlob());
    EXPECT_TRUE(html.contains(q("<table"), Qt::CaseInsensitive)) << html.left(300).toStdString();
    EXPECT_TRUE(html.contains(q("Basic Salary")));
    EXPECT_TRUE(filedPdfs().isEmpty());
}

VELTO_DB_TEST_SUITE(PayHistoryCompanyEndToEndTest);

} // namespace
} // namespace velto::test
