// The year-to-date editor reached from the main window on a created
// company: the user picks an employee hired through "Employee Record",
// keys in the year's basic pay, CPF and an allowance of the year's table,
// recalculates and saves; opening the editor again shows the year as it
// was saved, totals included.
#include "acceptance_library.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class YearToDateAcceptanceTest : public WithAllowanceTable<LibraryAcceptanceTest> {
protected:
    // Picks the employee in the "Employee #" lookup by typing his number
    // and leaving the box with Return.
    static void pickEmployee(QDialog& form, const QString& empNo)
    {
        auto* box = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), empNo);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    static QString field(QDialog& form, const char* column)
    {
        auto* edit = widget<QLineEdit>(form, QLatin1String(column));
        return edit ? edit->text() : QStringLiteral("<no field>");
    }
    // The header's amounts as the form shows them, by column.
    static QStringList fields(QDialog& form, const QStringList& columns)
    {
        QStringList out;
        for (const QString& c : columns)
            out << c + QLatin1Char('=') + field(form, c.toLatin1().constData());
        return out;
    }
};

TEST_P(YearToDateAcceptanceTest, KeyedYearIsRecalculatedSavedAndShownAgain)
{
    createCompany(QStringLiteral("YTDCO"), QStringLiteral("YEAR TO DATE PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("YTDCO"), currentPeriod(), [&](shell::TFormMain& main) {
        enterAllowance(main, QStringLiteral("TRANS"), QStringLiteral("TRANSPORT"));
        ASSERT_TRUE(enterEmployee(main, QStringLiteral("E01"), QStringLiteral("TAN AH KOW"), QStringLiteral("S1234567D"),
                                  QStringLiteral("5000")));
        LibraryMessages messages;
        const QStringList columns{QStringLiteral("BASIC"),          QStringLiteral("CPFEMPEE"),
                                  QStringLiteral("CPFEMPER"),       QStringLiteral("TOTAL_ALLOWANCE"),
                                  QStringLiteral("TOTAL_DEDUCTION"), QStringLiteral("GROSS_WAGE"),
                                  QStringLiteral("NETT_WAGE")};
        // Basic 60,000.05, employee CPF 12,000.01 (a deduction), employer
        // 15,600.02 and a transport allowance of 1,200.50: gross 61,200.55,
        // nett 49,200.54.
        const QStringList expected{QStringLiteral("BASIC=60000.05"),         QStringLiteral("CPFEMPEE=-12000.01"),
                                   QStringLiteral("CPFEMPER=15600.02"),      QStringLiteral("TOTAL_ALLOWANCE=1200.50"),
                                   QStringLiteral("TOTAL_DEDUCTION=0.00"),   QStringLiteral("GROSS_WAGE=61200.55"),
                                   QStringLiteral("NETT_WAGE=49200.54")};
        inLibraryForm(main, QStringLiteral("YearToDateUpdate1"), QStringLiteral("TFormYTD"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Modify Employee YTD record"));
            pickEmployee(form, QStringLiteral("E01"));
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo2"))->currentText(),
                      QStringLiteral("TAN AH KOW"));
            // A new employee's year starts empty.
            EXPECT_EQ(fields(form, columns),
                      (QStringList{QStringLiteral("BASIC=0.00"), QStringLiteral("CPFEMPEE=0.00"),
                                   QStringLiteral("CPFEMPER=0.00"), QStringLiteral("TOTAL_ALLOWANCE=0.00"),
                                   QStringLiteral("TOTAL_DEDUCTION=0.00"), QStringLiteral("GROSS_WAGE=0.00"),
                                   QStringLiteral("NETT_WAGE=0.00")}));
            type(widget<QLineEdit>(form, QStringLiteral("BASIC")), QStringLiteral("60000.05"));
            type(widget<QLineEdit>(form, QStringLiteral("CPFEMPEE")), QStringLiteral("-12000.01"));
            type(widget<QLineEdit>(form, QStringLiteral("CPFEMPER")), QStringLiteral("15600.02"));
            // The allowance: its code in the grid's empty row, then its amount.
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rowCount(), 1);
            grid->setCurrentCell(0, 0);
            grid->item(0, 0)->setText(QStringLiteral("TRANS"));
            ASSERT_EQ(grid->rowCount(), 2) << messages.all().toStdString();
            EXPECT_EQ(rowTexts(*grid, 0).mid(0, 2), (QStringList{QStringLiteral("TRANS"), QStringLiteral("TRANSPORT")}));
            grid->item(0, 2)->setText(QStringLiteral("1200.5"));
            EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("1200.50"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn4")));
            EXPECT_EQ(fields(form, columns), expected) << messages.all().toStdString();
            press(widget<QPushButton>(form, QStringLiteral("BitBtn3")));
            EXPECT_EQ(fields(form, columns), expected) << messages.all().toStdString();
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
        });
        inLibraryForm(main, QStringLiteral("YearToDateUpdate1"), QStringLiteral("TFormYTD"), [&](QDialog& form) {
            pickEmployee(form, QStringLiteral("E01"));
            EXPECT_EQ(fields(form, columns), expected) << messages.all().toStdString();
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->rowCount(), 2);
            EXPECT_EQ(rowTexts(*grid, 0).mid(0, 3), (QStringList{QStringLiteral("TRANS"), QStringLiteral("TRANSPORT"),
                                                               QStringLiteral("1200.50")}));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
        });
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().toStdString();
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

VELTO_ACCEPTANCE_SUITE(YearToDateAcceptanceTest);

} // namespace
} // namespace velto::acceptance
