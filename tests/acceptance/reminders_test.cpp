// The auto-prompting set-up reached from the main window on a created
// company: a "Free Field" and an "Other" reminder are made in the grid with
// the field each looks at, and the next opening shows them so.
#include "acceptance.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class RemindersTest : public AcceptanceTest {
protected:
    static int columnTitled(QTableWidget* grid, const char* title)
    {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == QLatin1String(title))
                return c;
        return -1;
    }
    static void chooseFamily(QDialog& form, int index)
    {
        auto* type = widget<QComboBox>(form, QStringLiteral("wwDBComboBoxType"));
        type->setCurrentIndex(index);
        emit type->activated(index);
    }
    // Opens the set-up from its menu item and works it.
    void inSetup(shell::TFormMain& main, const std::function<void(QDialog&, QTableWidget&)>& work)
    {
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                if (auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1")))
                    work(form, *grid);
                press(widget<QPushButton>(form, QStringLiteral("btnClose")));
            },
            QStringLiteral("TFormAuto"));
        // A library that cannot open the form says why in a message box.
        QString refused;
        whenShown<QMessageBox>([&](QMessageBox& box) {
            refused = box.text();
            box.reject();
        });
        click(main, QStringLiteral("ConfirmationFWLexpiredListing1"));
        EXPECT_TRUE(shown) << refused.toStdString() << " " << prompt().texts().join(QLatin1String(" | ")).toStdString();
    }
};

TEST_P(RemindersTest, FreeFieldAndOtherRulesAreMadeWithTheirField)
{
    createCompany(QStringLiteral("REMIND"), QStringLiteral("REMINDER PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("REMIND"), currentPeriod(), [&](shell::TFormMain& main) {
        inSetup(main, [&](QDialog& form, QTableWidget& grid) {
            const int field = columnTitled(&grid, "FIELDNAME");
            ASSERT_GE(field, 0);
            chooseFamily(form, 1);   // "Free Field"
            QTest::keyClick(&grid, Qt::Key_Insert);
            int r = grid.rowCount() - 1;
            ASSERT_GE(r, 0);
            grid.item(r, field)->setText(QStringLiteral("DATE3"));
            grid.item(r, 1)->setText(QStringLiteral("LICENCE RENEWAL"));
            grid.item(r, 0)->setText(QStringLiteral("01"));
            chooseFamily(form, 2);   // "Other"
            QTest::keyClick(&grid, Qt::Key_Insert);
            r = grid.rowCount() - 1;
            grid.item(r, field)->setText(QStringLiteral("emp_pass_expiry"));
            grid.item(r, 1)->setText(QStringLiteral("PASS EXPIRY"));
            grid.item(r, 4)->setText(QStringLiteral("3"));
            grid.item(r, 0)->setText(QStringLiteral("05"));
            grid.item(r, 2)->setCheckState(Qt::Checked);
        });
        // Opened again: the rules and their fields are kept.
        inSetup(main, [&](QDialog& form, QTableWidget& grid) {
            const int field = columnTitled(&grid, "FIELDNAME");
            ASSERT_GE(field, 0);
            chooseFamily(form, 1);
            ASSERT_EQ(grid.rowCount(), 1);
            EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("01"));
            EXPECT_EQ(grid.item(0, field)->text(), QStringLiteral("DATE3"));
            chooseFamily(form, 2);
            QStringList rules;
            for (int i = 0; i < grid.rowCount(); ++i)
                rules << grid.item(i, 0)->text() + QLatin1Char(' ') + grid.item(i, field)->text();
            EXPECT_TRUE(rules.contains(QStringLiteral("05 EMP_PASS_EXPIRY"))) << rules.join(QLatin1String(", ")).toStdString();
        });
    }));
}

VELTO_ACCEPTANCE_SUITE(RemindersTest);

} // namespace
} // namespace velto::acceptance
