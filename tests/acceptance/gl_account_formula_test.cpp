// A company's GL accountant gives an account a cost-centre formula in "GL
// Table": a formula that does not read is refused with where it goes wrong,
// the mended one is kept, and the paid month previewed from "Journal
// Report" books that account's line on the cost centre the formula makes,
// the other lines as before, balanced.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace velto::acceptance {
namespace {

class GlAccountFormulaTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {};

TEST_P(GlAccountFormulaTest, TheFormulaTypedInGlTableGivesItsAccountsLinesTheirCostCentre)
{
    const QString company = QStringLiteral("FORM"), period = QStringLiteral("202612");
    createCompany(company, QStringLiteral("FORM PTE LTD"));
    qint64 levy = 0;
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QList<CustomSettingRow> settings = glSetupSettings();
        settings << CustomSettingRow{"", "GL ID", "", "GLID", "GFORM"};
        keepCustomSettings(main, settings);
        paidCompany(main);
        const QStringList cpf = cpfReturn(main).filter(QStringLiteral("Grand Total | ")).value(0).split(QStringLiteral(" | "));
        levy = printedCents(cpf.last());
    })) << texts().toStdString();
    ASSERT_GT(levy, 0);

    QStringList journalPreview, said;
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journalPreview << previewLines(p); });
        QList<GlAccount> accounts = monthAccounts();
        accounts.erase(std::remove_if(accounts.begin(), accounts.end(),
                                      [](const GlAccount& a) { return QLatin1String(a.code) == QLatin1String("6200"); }),
                       accounts.end());
        const bool kept = keepGlTable(main, accounts, {}, [&](QDialog& table) {
            keepGlOptions(table, {{QStringLiteral("GLLINE"), QStringLiteral("NEW")}});
            // The levy's account with its formula: the first one typed
            // stops short and is refused, then mended.
            auto* grid = widget<QTableView>(table, QStringLiteral("wwDBGrid1"));
            auto* nav = widget<QWidget>(table, QStringLiteral("wwDBNavigator1"));
            ASSERT_TRUE(grid && nav);
            press(widget<QPushButton>(*nav, QStringLiteral("btnNew")));
            typeCell(grid, "GL Code", QStringLiteral("6200"));
            typeCell(grid, "Description", QStringLiteral("Skills development levy"));
            typeCell(grid, "Type", QStringLiteral("P"));
            typeCell(grid, "Formula", QStringLiteral("'LV-' + CostCentre +"));
            press(widget<QPushButton>(*nav, QStringLiteral("btnSave")));
            EXPECT_EQ(seen, (QStringList{QStringLiteral(
                                "The formula of GL Code 6200 cannot be read. At the end: Expression expected but 'end' found")}));
            seen.clear();
            typeCell(grid, "Formula", QStringLiteral("'LV-' + CostCentre"));
            press(widget<QPushButton>(*nav, QStringLiteral("btnSave")));
            EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
            EXPECT_FALSE(widget<QPushButton>(*nav, QStringLiteral("btnNew"))->isHidden()) << saidSoFar();
            EXPECT_EQ(gridRowOf(*grid, QStringLiteral("GL Code=6200")).section(QLatin1String(" | "), -1),
                      QStringLiteral("Formula='LV-' + CostCentre"));
        });
        EXPECT_TRUE(kept) << saidSoFar();
        keepGlLines(main, monthLines(), seen);
        said = previewJournal(main, seen);
    })) << texts().toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();

    // The levy on the formula's cost centre; the salaries keep the
    // employees' own.
    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    const QStringList debits = journalPreview.filter(QRegularExpression(QStringLiteral("^D \\| ")));
    EXPECT_TRUE(debits.contains(QStringLiteral("D | 6200 | LV-NONE | SDF | Levy | ") + printedAmount(levy) + QStringLiteral(" | 0.00")))
        << shown;
    EXPECT_EQ(debits.filter(QRegularExpression(QStringLiteral("^D \\| 6000 \\| NONE \\| SAL \\| "))).size(), 1) << shown;
    EXPECT_TRUE(journalPreview.contains(QStringLiteral("C | 2200 | SDF | Levy payable | 0.00 | ") + printedAmount(levy))) << shown;
    const QStringList total = journalPreview.filter(QRegularExpression(QStringLiteral("^Total \\| "))).value(0).split(QStringLiteral(" | "));
    ASSERT_EQ(total.size(), 3) << shown;
    EXPECT_EQ(total[1], total[2]) << shown;
}

VELTO_ACCEPTANCE_SUITE(GlAccountFormulaTest);

} // namespace
} // namespace velto::acceptance
