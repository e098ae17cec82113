// Job costing switched on for a created company's GL ID under "GL
// Parameters": the company keeps no time-sheet hours, so every employee is
// posted from his pay record and the journal previewed from "Journal
// Report" is the one the GL ID gave before the option was set.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace velto::acceptance {
namespace {

class GlJobCostingTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    // "Journal Report" previewed: the journal's lines and its total.
    QStringList previewJournal(shell::TFormMain& main)
    {
        QStringList seen, lines;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { lines << previewLines(p); });
        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("JournalReport2"));
        EXPECT_TRUE(dialog) << texts().toStdString();
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        return lines.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")));
    }
};

TEST_P(GlJobCostingTest, WithoutTimeSheetHoursTheJournalIsPostedFromThePayRecords)
{
    createCompany(QStringLiteral("JOBC"), QStringLiteral("JOBC PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("JOBC"), period, [&](shell::TFormMain& main) {
        keepCustomSettings(main, glSetupSettings());
        paidCompany(main);
    })) << texts().toStdString();

    QStringList standard, costed;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("JOBC"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        ASSERT_TRUE(keepGlTable(main, monthAccounts()));
        keepGlLines(main, monthLines(), seen);
        standard = previewJournal(main);

        bool option = false;
        whenShown<QDialog>(
            [&](QDialog& table) {
                whenShown<QDialog>(
                    [&](QDialog& options) {
                        option = true;
                        addRow(options, {{"Key", QStringLiteral("JOBCOST")}, {"Parameter", QStringLiteral("YES")}});
                        options.accept();
                    },
                    QStringLiteral("TFormGLPARA"));
                press(widget<QPushButton>(table, QStringLiteral("btnGLPARA")));
                table.accept();
            },
            QStringLiteral("TFormGLTABLE"));
        click(main, QStringLiteral("GLTable1"));
        EXPECT_TRUE(option) << texts().toStdString();
        costed = previewJournal(main);
    })) << texts().toStdString();

    const std::string shown = costed.join(QLatin1Char('\n')).toStdString();
    // The month's six lines and their total, debits equal to credits.
    ASSERT_EQ(standard.size(), 7) << standard.join(QLatin1Char('\n')).toStdString();
    const QStringList total = standard.last().split(QStringLiteral(" | "));
    ASSERT_EQ(total.size(), 3) << shown;
    EXPECT_EQ(printedCents(total[1]), printedCents(total[2])) << shown;
    EXPECT_GT(printedCents(total[1]), 0) << shown;
    EXPECT_EQ(costed, standard) << shown;
}

VELTO_ACCEPTANCE_SUITE(GlJobCostingTest);

} // namespace
} // namespace velto::acceptance
