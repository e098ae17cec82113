// The total paid-out report, the allowance and deduction report by
// department and the pay-history spreadsheet of a company made by the
// program's own company creation and paid by its pay months, each from its
// entry of the main window's report menu through the report parameter
// form, on both engines.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/export/forms/TFormExportDialog.h"
#include "reports/forms/TQRprnForm.h"
#include "reports/paidout/paid_out_report.h"
#include "reports/register_selection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Drives three reports from the main window's menu to their output, over a company the program
// itself created and paid. runFromMenu() creates the company, logs on, works the parameter form
// and copies what the form dispatched before closing it. The tests then check the dispatched key
// and the preview titles, and two of them reopen the company to compare figures with its tables.
// Since the amounts come from the program's own pay months, expected values are computed by query
// and not written down.
QString q(const char* text) { return QString::fromLatin1(text); }

class PaidOutCompanyEndToEndTest : public CompanyWindowTest {
protected:
    // Holds copies and no pointers to widgets, because the form is closed by the time a test looks
    // at the result. A form that never appeared leaves formShown false and params empty.
    struct Run {
        bool formShown = false;
        QString dispatchedKey;
        QStringList previewTitles;
        std::optional<reports::ReportParams> params;
    };

    // Logs on to a created and paid company, runs the menu entry, chooses
    // the print-by item and presses "&Report"; `during` runs against the
    // form before the button (boxes to tick), `after` while it is still open.
    Run runFromMenu(const QString& menuKey, int printBy, std::function<void(reports::TQRprnForm*)> during = {},
                    std::function<void(db::Database&)> seed = {})
    {
        months_ = createPaidCompany(prompt_, [&](db::Database& company, const app::DemoMonths& months) {
            // Set inside the callback as well as from the return value, so that months_ is already
            // filled while seed runs.
            months_ = months;
            if (seed)
                seed(company);
        });
        Run run;
        // Has to exist before the menu command runs, so that it is there when the Preview button
        // brings up a preview.
        PreviewCloser previews;
        logOnAndRun(prompt_, months_.paidPeriod, {menuKey}, [&](shell::TFormMain& main) {
            // The handler is armed before runCommand() below opens the form; the other way round,
            // nothing would be waiting to work it.
            whenShown([] { return shownTopLevel<reports::TQRprnForm>() != nullptr; }, [&] {
                auto* form = shownTopLevel<reports::TQRprnForm>();
                run.formShown = true;
                // The print-by index is part of the button's object name, so 0 clicks
                // RadioGroupPrint_0.
                form->findChild<QRadioButton*>(QStringLiteral("RadioGroupPrint_%1").arg(printBy))->click();
                if (during) during(form);
                form->findChild<QPushButton*>(q("Preview"))->click();
                // Nothing may have been dispatched, for instance when the form refuses its input.
                // The key then stays empty and the test fails on a plain comparison, not on a null
                // pointer.
                if (form->lastDispatched()) {
                    run.dispatchedKey = form->lastDispatched()->reportKey;
                    run.params = *form->lastDispatched();
                }
                form->close();
            });
            main.runCommand(menuKey);
        });
        run.previewTitles = previews.titles();
        return run;
    }

    ui::ScriptedPrompt prompt_;
    app::DemoMonths months_;
};

TEST_P(PaidOutCompanyEndToEndTest, TotalPaidOutReportByEmployeeFromTheMenu)
{
    const Run run = runFromMenu(q("MenuItem70"), 0);
    ASSERT_TRUE(run.formShown) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(run.dispatchedKey, q("Paid-Out-ByEmp"));
    EXPECT_EQ(run.previewTitles, QStringList{q("Total Cost Report")}) << prompt_.texts().join(QLatin1Char('|')).toStdString();

    // The same parameters over the company: the grand total is the sum of
    // the lines and of the pay records' amounts paid out.
    ASSERT_TRUE(run.params.has_value());
    auto company = openCompany(q("ACME"));
    reports::RegisterSelection s;
    s.reportKey = run.params->reportKey;
    s.userId = q("MASTER");
    s.periodFrom = run.params->periodFrom;
    s.periodTo = run.params->periodTo;
    // The dispatched codes are copied one by one into the list type the selection uses; their
    // order matters, because the first one is tested below.
    s.cycleCodes = QStringList(run.params->cycleCodes.begin(), run.params->cycleCodes.end());
    s.empFrom = run.params->employees.from;
    s.empTo = run.params->employees.to;
    reports::TotalPaidOutReport r(*company, s, reports::PaidOutView::ByEmployee);
    // The query has to be opened before lines() and totals() have anything to give.
    r.OpenPaidOutQuery();
    ASSERT_FALSE(r.lines().isEmpty());
    Money lines;
    for (const reports::PaidOutLine& l : r.lines())
        lines += l.total();
    EXPECT_EQ(r.totals().total(), lines);
    common::SqlFilter cycles;
    // Works out the grand total a second way, as one sum of five pay record columns that does not
    // go through the report's lines.
    QString sql = q("SELECT SUM(GROSS_WAGE + CPFEMPER + FWL + SDF + ANLV_BAL) FROM P_HTRX WHERE PERIOD >= :A AND PERIOD <= :B");
    // F as the first code stands for no restriction by cycle, so the condition is left out. The
    // same test guards the binding below, which keeps placeholders and bound values in step.
    if (s.cycleCodes.value(0) != q("F"))
        sql += q(" AND CYCLE IN (:C1, :C2, :C3, :C4)");
    db::Query plain(*company, sql);
    plain.bind(q("A"), s.periodFrom).bind(q("B"), s.periodTo);
    if (s.cycleCodes.value(0) != q("F"))
        for (int i = 0; i < 4; ++i)
            plain.bind(QStringLiteral("C%1").arg(i + 1), s.cycleCodes.value(i));
    plain.open();
    EXPECT_EQ(r.totals().total(), plain.value(0).asMoney());
}

TEST_P(PaidOutCompanyEndToEndTest, AllowanceDeductionDetailFromTheMenu)
{
    const Run run = runFromMenu(q("Detail1"), 0);
    ASSERT_TRUE(run.formShown) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(run.dispatchedKey, q("Allw-Ded-Detail"));
    // The detail form, or "No record found" for a month without lines.
    EXPECT_TRUE(run.previewTitles == QStringList{q("Allowance/Ded Report")} || prompt_.texts().contains(q("No record found")))
        << run.previewTitles.join(QLatin1Char('|')).toStdString() << prompt_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(PaidOutCompanyEndToEndTest, PayHistorySpreadsheetThroughTheExportDialog)
{
    // The folder and the exported file are removed when the test ends, so the workbook is read
    // back before that.
    QTemporaryDir out;
    const QString file = out.filePath(q("PAYHIS.xlsx"));
    bool dialogShown = false;
    int exports = 0;
    const Run run = runFromMenu(q("PayHistory1"), 0,
        [&](reports::TQRprnForm* form) {
            auto* excel = form->findChild<QCheckBox*>(q("chkExcel"));
            // A failed assertion here leaves this lambda, not the test. The form is still
            // previewed, dialogShown stays false, and the check after the run ends the test.
            ASSERT_TRUE(excel && excel->isVisible());
            excel->setChecked(true);
            // Armed while the parameter form is still waiting, because the export dialog comes up
            // as a result of the Preview click that follows.
            whenShown([] { return shownTopLevel<reports::TFormExportDialog>() != nullptr; }, [&] {
                auto* dialog = shownTopLevel<reports::TFormExportDialog>();
                dialogShown = true;
                dialog->findChild<QLineEdit*>(q("Edit1"))->setText(file);
                dialog->findChild<QPushButton*>(q("BitBtn4"))->click();
                // Read before the dialog is accepted, while it is still known to be there.
                exports = dialog->exports();
                dialog->accept();
            });
        },
        [](db::Database& company) {
            // The template as the export set-up keeps it: the user's history
            // rows of the run.
            db::Query::run(company, q("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'PAYHISRPT', 'YES')"));
            auto param = [&](const char* id, const char* p, const char* v, int seq) {
                db::Query::run(company, q("INSERT INTO EXPORT_PARAMETERS (TABLEID, ID, PARAMETER, PARAMETER_VALUE, SEQNO, DBTYPE) "
                                          "VALUES ('PAYHISRPT', :I, :P, :V, :S, 'C')"),
                               {{"I", q(id)}, {"P", q(p)}, {"V", q(v)}, {"S", seq}});
            };
            param("", "SELECT", "SELECT H.EMPCODE, H.ALW_DESC, H.YTD01, H.DEC FROM P_HIST1 H", 1);
            // Keeps the rows with code zzz, the nett pay rows, and one user's work rows. The PARAM
            // row below supplies the value for :USERID.
            param("", "FILTERS", "WHERE H.USERID = :USERID AND H.ALW_CODE = 'zzz'", 2);
            param("PARAM", "USERID", "USERID", 3);
            param("", "ORDERBY", "ORDER BY H.EMPCODE", 4);
            // The mark is replaced during the export: cell A1 is expected to read ACME PTE LTD.
            param("HEADER", "A1", "<#COMPANY>", 5);
            int no = 0;
            // Column letter, heading, source field and type. The fields must be among those
            // selected above, and the N columns are numbers, which lets column D carry a sum.
            for (const auto& [col, heading, field, type] :
                 {std::tuple{"A", "Employee#", "EMPCODE", "C"}, std::tuple{"B", "Line", "ALW_DESC", "C"},
                  std::tuple{"C", "Jan", "YTD01", "N"}, std::tuple{"D", "Total", "DEC", "N"}})
                db::Query::run(company, q("INSERT INTO EXPORT (SECTION, NO, [COLUMN], DESCRIPTION, FIELD_NAME, [TYPE]) "
                                          "VALUES ('PAYHISRPT', :N, :C, :D, :F, :T)"),
                               {{"N", ++no}, {"C", q(col)}, {"D", q(heading)}, {"F", q(field)}, {"T", q(type)}});
        });
    ASSERT_TRUE(run.formShown) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(run.dispatchedKey, q("Pay-History-ByEmp"));
    ASSERT_TRUE(dialogShown) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(exports, 1) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    const sheet::Workbook wb = sheet::readXlsx(file);
    const sheet::Sheet& s = wb.sheets()[0];
    EXPECT_EQ(s.value(q("A1")).toText(), q("ACME PTE LTD"));
    EXPECT_EQ(s.value(q("A6")).toText(), q("Employee#"));
    // The nett pay rows of the run's employees, with the grand total.
    auto company = openCompany(q("ACME"));
    // One spreadsheet line is expected for each of these rows, so the count tells where the grand
    // total must stand.
    const qint64 rows = db::Query::scalar(*company, q("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'MASTER' AND ALW_CODE = 'zzz'")).asInt();
    // With no rows the position checks below would prove nothing.
    ASSERT_GT(rows, 0);
    EXPECT_EQ(s.value(6 + int(rows), 0).toText(), q("Grand Total"));
    // Row and column are counted from 0 here but from 1 in the formula. With 4 rows, the headings
    // are in sheet row 6, the data in rows 7 to 10 and the total in row 11, index 10, as
    // SUM(D6:D10). The range starts at the heading, whose text SUM ignores.
    EXPECT_EQ(s.value(6 + int(rows), 3).text, QStringLiteral("SUM(D6:D%1)").arg(6 + rows));
}

VELTO_DB_TEST_SUITE(PaidOutCompanyEndToEndTest);

} // namespace
} // namespace velto::test
