// The module library's set-up forms reached from the main window's menus on
// a created company: what the user types is shown again when he opens the
// form the next time (time-clock layout, compensation table, NPVP set-up,
// allowance formula help, national-service pay set-up), and the panel
// clinics' form lists them in its preview.
#include "acceptance_library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class LibrarySetupAcceptanceTest : public WithAllowanceTable<LibraryAcceptanceTest> {
protected:
    void logOnToNewCompany(const std::function<void(shell::TFormMain&)>& body)
    {
        LibraryAcceptanceTest::logOnToNewCompany(QStringLiteral("SETUP"), QStringLiteral("SETUP PTE LTD"), body);
    }
    static void insertRow(QTableWidget* grid)
    {
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
    }
};

TEST_P(LibrarySetupAcceptanceTest, TimeClockLayoutKeepsItsWidthsAndPayCodeFields)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        int fixedRows = 0;
        inLibraryForm(main, QStringLiteral("TimeClkSetup1"), QStringLiteral("TFormTime"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Timeclock Interface Program"));
            auto* fixed = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            auto* codes = widget<QTableWidget>(form, QStringLiteral("wwDBGrid2"));
            ASSERT_TRUE(fixed && codes);
            // The fixed fields come with the company.
            fixedRows = fixed->rowCount();
            ASSERT_GT(fixedRows, 0);
            fixed->item(0, 2)->setText(QStringLiteral("14"));
            EXPECT_EQ(codes->rowCount(), 0);
            QTest::mouseDClick(codes->viewport(), Qt::LeftButton, {}, QPoint(5, codes->viewport()->height() - 3));
            ASSERT_EQ(codes->rowCount(), 1);
            codes->item(0, 1)->setText(QStringLiteral("MEAL"));
            codes->item(0, 2)->setText(QStringLiteral("MEAL ALLOWANCE"));
            codes->item(0, 3)->setText(QStringLiteral("6"));
            press(widget<QPushButton>(form, QStringLiteral("btnClose")));
        });
        inLibraryForm(main, QStringLiteral("TimeClkSetup1"), QStringLiteral("TFormTime"), [&](QDialog& form) {
            auto* fixed = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            auto* codes = widget<QTableWidget>(form, QStringLiteral("wwDBGrid2"));
            ASSERT_TRUE(fixed && codes);
            ASSERT_EQ(fixed->rowCount(), fixedRows);
            EXPECT_EQ(fixed->item(0, 2)->text(), QStringLiteral("14"));
            ASSERT_EQ(codes->rowCount(), 1);
            const QStringList row = rowTexts(*codes, 0);
            EXPECT_EQ(row.mid(1), (QStringList{QStringLiteral("MEAL"), QStringLiteral("MEAL ALLOWANCE"), QStringLiteral("6")}));
        });
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().toStdString();
    });
}

TEST_P(LibrarySetupAcceptanceTest, PanelDoctorsOfAnEmployeeAreKeptAndListed)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        ASSERT_TRUE(enterEmployee(main, QStringLiteral("E01"), QStringLiteral("TAN AH KOW"), QStringLiteral("S1234567D"),
                                  QStringLiteral("3000")));
        LibraryMessages messages;
        LibraryPreviews previews;
        // A clinic the code table lacks is made in its code maintenance,
        // opened with the typed code: the user gives its description.
        ModalWork codes(QStringLiteral("FormCode"), [&](QDialog& form) {
            auto* grid = widget<QTableView>(form, QStringLiteral("DBGrid1"));
            ASSERT_NE(grid, nullptr);
            const int row = grid->currentIndex().row();
            ASSERT_GE(row, 0);
            EXPECT_EQ(cellText(*grid, row, "Code"), QStringLiteral("RAFF"));
            typeInCell(*grid, cellIndex(*grid, row, "Description"), QStringLiteral("RAFFLES CLINIC"));
            press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
        });
        inLibraryForm(main, QStringLiteral("PanelDoctor1"), QStringLiteral("TFormPanel"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Panel 's Doctor"));
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("wwDBLookupComboDlg2"))->currentText(), QStringLiteral("E01"));
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("wwDBLookupComboDlg1"))->currentText(),
                      QStringLiteral("TAN AH KOW"));
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->rowCount(), 0);
            insertRow(grid);
            ASSERT_EQ(grid->rowCount(), 1);
            grid->setCurrentCell(0, 0);
            grid->item(0, 0)->setText(QStringLiteral("raff"));
            EXPECT_TRUE(codes.shown()) << messages.all().toStdString();
            EXPECT_EQ(rowTexts(*grid, 0), (QStringList{QStringLiteral("RAFF"), QStringLiteral("RAFFLES CLINIC")}));
        });
        inLibraryForm(main, QStringLiteral("PanelDoctor1"), QStringLiteral("TFormPanel"), [&](QDialog& form) {
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(rowTexts(*grid, 0), (QStringList{QStringLiteral("RAFF"), QStringLiteral("RAFFLES CLINIC")}));
            press(widget<QPushButton>(form, QStringLiteral("Button1")));
        });
        EXPECT_EQ(previews.titles(), QStringList{QStringLiteral("Panel Hospital/Clinic Listing")}) << messages.all().toStdString();
        const QString listing = previews.lines(0).join(QLatin1Char('\n'));
        for (const char* shown : {"E01", "TAN AH KOW", "RAFF", "RAFFLES CLINIC"})
            EXPECT_TRUE(listing.contains(QLatin1String(shown))) << shown << " not in:\n" << listing.toStdString();
    });
}

TEST_P(LibrarySetupAcceptanceTest, CompensationTableKeepsItsRowsAndMakesTheNextYears)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        const QString year = currentPeriod().left(4);
        auto cell = [](QTableWidget& g, int row, const char* title) -> QTableWidgetItem* {
            const int c = columnTitled(g, QLatin1String(title));
            EXPECT_GE(c, 0) << title;
            return c >= 0 ? g.item(row, c) : nullptr;
        };
        inLibraryForm(main, QStringLiteral("COMPENSATION"), QStringLiteral("TFormCompensation"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Compensation & Benefit Table"));
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwdbGrid1"));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->rowCount(), 0);
            insertRow(grid);
            ASSERT_EQ(grid->rowCount(), 1);
            cell(*grid, 0, "Location")->setText(QStringLiteral("SG"));
            cell(*grid, 0, "Benefit")->setText(QStringLiteral("SOC"));
            cell(*grid, 0, "Description")->setText(QStringLiteral("SOCIAL CONTRIBUTION"));
            cell(*grid, 0, "Effective Start Date")->setText(year + QLatin1String("01"));
            cell(*grid, 0, "End Date")->setText(year + QLatin1String("12"));
            cell(*grid, 0, "Base Wages Max Ceiling")->setText(QStringLiteral("6000"));
            cell(*grid, 0, "Ee%")->setText(QStringLiteral("2.5"));
            press(widget<QPushButton>(form, QStringLiteral("btnClose")));
        });
        inLibraryForm(main, QStringLiteral("COMPENSATION"), QStringLiteral("TFormCompensation"), [&](QDialog& form) {
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwdbGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rowCount(), 1) << messages.all().toStdString();
            EXPECT_EQ(cell(*grid, 0, "Benefit")->text(), QStringLiteral("SOC"));
            EXPECT_EQ(cell(*grid, 0, "Description")->text(), QStringLiteral("SOCIAL CONTRIBUTION"));
            EXPECT_EQ(cell(*grid, 0, "End Date")->text(), year + QLatin1String("12"));
            EXPECT_EQ(cell(*grid, 0, "Base Wages Max Ceiling")->text(), QStringLiteral("6000.00"));
            EXPECT_EQ(cell(*grid, 0, "Ee%")->text(), QStringLiteral("2.50"));
            // The next year's table from the current row: made for the
            // periods after this one's end, so this year's list keeps its row.
            grid->setCurrentCell(0, 0);
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
            EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Generate New Social Contribution Table?"),
                                                     QStringLiteral("- COMPLETED -")}));
            ASSERT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(cell(*grid, 0, "Effective Start Date")->text(), year + QLatin1String("01"));
        });
    });
}

TEST_P(LibrarySetupAcceptanceTest, NpvpSetupKeepsTheYearsAllowanceItems)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        const QString year = currentPeriod().left(4);
        QString category, allowance;
        enterAllowance(main, QStringLiteral("NPVP"), QStringLiteral("VARIABLE PAY"));
        inLibraryForm(main, QStringLiteral("NPVPSetup"), QStringLiteral("TFormNPVP"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("NPVP & MVP  Setup Table"));
            category = Owned(widget<QComboBox>(form, QStringLiteral("wwDBLookupComboDlg1"))->currentText());
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            const int yearCol = columnTitled(*grid, QStringLiteral("YEAR"));
            const int allowCol = columnTitled(*grid, QStringLiteral("Allowance"));
            const int percentCol = columnTitled(*grid, QStringLiteral("Percentage%"));
            ASSERT_TRUE(yearCol >= 0 && allowCol >= 0 && percentCol >= 0);
            EXPECT_EQ(grid->rowCount(), 0);
            insertRow(grid);
            ASSERT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(grid->item(0, yearCol)->text(), QString());   // a new row starts without its year
            grid->item(0, yearCol)->setText(year);
            // The allowance from the year's allowance items.
            grid->setCurrentCell(0, allowCol);
            grid->editItem(grid->item(0, allowCol));
            auto* box = grid->findChild<QComboBox*>(QStringLiteral("wwDBLookupCombo1"));
            ASSERT_NE(box, nullptr);
            ASSERT_GT(box->count(), 0) << "the company has no allowance item of " << year.toStdString();
            box->setCurrentIndex(0);
            allowance = Owned(box->itemText(0).section(QLatin1Char(' '), 0, 0));
            grid->setCurrentCell(0, percentCol);
            grid->item(0, percentCol)->setText(QStringLiteral("10"));
        });
        inLibraryForm(main, QStringLiteral("NPVPSetup"), QStringLiteral("TFormNPVP"), [&](QDialog& form) {
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("wwDBLookupComboDlg1"))->currentText(), category);
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rowCount(), 1) << messages.all().toStdString();
            EXPECT_EQ(grid->item(0, columnTitled(*grid, QStringLiteral("YEAR")))->text().trimmed(), year);
            EXPECT_EQ(grid->item(0, columnTitled(*grid, QStringLiteral("Allowance")))->text().trimmed(), allowance);
            EXPECT_EQ(grid->item(0, columnTitled(*grid, QStringLiteral("Percentage%")))->text().trimmed(), QStringLiteral("10"));
        });
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().toStdString();
    });
}

TEST_P(LibrarySetupAcceptanceTest, FormulaHelpAndNationalServiceSetupAreKept)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        inLibraryForm(main, QStringLiteral("FormulaSetup2"), QStringLiteral("TFormulaSetup1"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Formula Setup"));
            auto* help = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(help, nullptr);
            const int before = help->rowCount();
            insertRow(help);
            ASSERT_EQ(help->rowCount(), before + 1) << messages.all().toStdString();
            const int r = help->currentRow();
            ASSERT_GE(r, 0);
            help->item(r, 0)->setText(QStringLiteral("91"));
            help->item(r, 1)->setText(QStringLiteral("BASIC SALARY"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
        });
        inLibraryForm(main, QStringLiteral("FormulaSetup2"), QStringLiteral("TFormulaSetup1"), [&](QDialog& form) {
            auto* help = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(help, nullptr);
            bool found = false;
            for (int r = 0; r < help->rowCount(); ++r)
                found = found || rowTexts(*help, r).mid(0, 2) == QStringList{QStringLiteral("91"), QStringLiteral("BASIC SALARY")};
            EXPECT_TRUE(found) << messages.all().toStdString();
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
        });

        std::pair<bool, bool> chosen;
        inLibraryForm(main, QStringLiteral("NSPFORMULA"), QStringLiteral("TFormNSPsetup"), [&](QDialog& form) {
            auto* overtime = widget<QCheckBox>(form, QStringLiteral("DBCheckBox1"));
            auto* shift = widget<QCheckBox>(form, QStringLiteral("DBCheckBox2"));
            auto* formula = widget<QComboBox>(form, QStringLiteral("wwDBComboBox1"));
            ASSERT_TRUE(overtime && shift && formula);
            ASSERT_EQ(formula->count(), 3);
            overtime->setChecked(!overtime->isChecked());
            shift->setChecked(!shift->isChecked());
            formula->setCurrentIndex(2);
            chosen = {overtime->isChecked(), shift->isChecked()};
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
        });
        EXPECT_TRUE(messages.wasShown(QStringLiteral("Data modified , Save ?"))) << messages.all().toStdString();
        inLibraryForm(main, QStringLiteral("NSPFORMULA"), QStringLiteral("TFormNSPsetup"), [&](QDialog& form) {
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("wwDBComboBox1"))->currentIndex(), 2);
            EXPECT_EQ(std::make_pair(widget<QCheckBox>(form, QStringLiteral("DBCheckBox1"))->isChecked(),
                                     widget<QCheckBox>(form, QStringLiteral("DBCheckBox2"))->isChecked()),
                      chosen);
        });
    });
}

VELTO_ACCEPTANCE_SUITE(LibrarySetupAcceptanceTest);

} // namespace
} // namespace velto::acceptance
