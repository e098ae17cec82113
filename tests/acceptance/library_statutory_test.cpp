// The module library's statutory tables reached from the main window on a
// created company: "CPF Tables" opens the contribution-rate editor of the
// logged-on year, whose fixed-rate row the user changes and finds again;
// "YTD CPFMAX Table" opens the year-to-date CPF maximum of the library.
#include "acceptance_library.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace velto::acceptance {
namespace {

class LibraryStatutoryAcceptanceTest : public LibraryAcceptanceTest {
protected:

    void logOnToNewCompany(const std::function<void(shell::TFormMain&)>& body)
    {
        LibraryAcceptanceTest::logOnToNewCompany(QStringLiteral("STATUT"), QStringLiteral("STATUTORY PTE LTD"), body);
    }
};

TEST_P(LibraryStatutoryAcceptanceTest, CpfTablesOpenTheEditorOfTheYearAndKeepItsFixedRates)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        const QString er = QStringLiteral("DBEditFIX_EMP_R%1");
        const QString ee = QStringLiteral("DBEditFIX_EMP_E%1");
        inLibraryForm(main, QStringLiteral("CPF1"), QStringLiteral("TFormSCPF2016"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("SINGAPORE CPF SETUP"));
            auto* pages = widget<QTabWidget>(form, QStringLiteral("PageControl1"));
            ASSERT_NE(pages, nullptr);
            ASSERT_EQ(pages->count(), 2);
            EXPECT_EQ(pages->tabText(0), QStringLiteral("Standard"));
            EXPECT_EQ(pages->tabText(1), QStringLiteral("FIX Rate"));
            // The year's fixed-rate row is made by the first opening.
            pages->setCurrentIndex(1);
            EXPECT_EQ(widget<QLineEdit>(form, er)->text(), QStringLiteral("10.0000"));
            EXPECT_EQ(widget<QLineEdit>(form, ee)->text(), QStringLiteral("5.0000"));
            type(widget<QLineEdit>(form, er), QStringLiteral("12.5"));
            press(widget<QPushButton>(form, QStringLiteral("btnPost")));
            press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
        });
        inLibraryForm(main, QStringLiteral("CPF1"), QStringLiteral("TFormSCPF2016"), [&](QDialog& form) {
            widget<QTabWidget>(form, QStringLiteral("PageControl1"))->setCurrentIndex(1);
            EXPECT_EQ(widget<QLineEdit>(form, er)->text(), QStringLiteral("12.5000"));
            EXPECT_EQ(widget<QLineEdit>(form, ee)->text(), QStringLiteral("5.0000"));
            press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
        });
        // Nothing was asked: the change was posted before the close.
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().toStdString();
    });
}

TEST_P(LibraryStatutoryAcceptanceTest, YtdCpfMaximumOpensTheLibrarysFormFromTheUtilityMenu)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        inLibraryForm(main, QStringLiteral("YTDCPFmaxTable1"), QStringLiteral("TFormCPFMAX"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("YTD CPF Max Entry"));
            auto* grid = widget<QTableView>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            QStringList titles;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                titles << grid->model()->headerData(c, Qt::Horizontal).toString().simplified();
            EXPECT_TRUE(titles.contains(QStringLiteral("Category"))) << titles.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(titles.contains(QStringLiteral("CPF Max"))) << titles.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(grid->model()->rowCount(), 0);   // a new company has no employee yet
            press(widget<QPushButton>(form, QStringLiteral("BitBtnClose")));
        });
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().toStdString();
    });
}

TEST_P(LibraryStatutoryAcceptanceTest, YtdCpfMaximumOfAnEmployeesLastYearByItsCategoryRule)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        ASSERT_TRUE(enterEmployee(main, QStringLiteral("E01"), QStringLiteral("TAN AH KOW"), QStringLiteral("S1234567D"),
                                  QStringLiteral("5000")));
        LibraryMessages messages;
        const QString lastYear = QString::number(QDate::currentDate().year() - 1);
        inLibraryForm(main, QStringLiteral("YTDCPFmaxTable1"), QStringLiteral("TFormCPFMAX"), [&](QDialog& form) {
            auto* grid = widget<QTableView>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, grid->viewport()->height() - 3));
            ASSERT_EQ(grid->model()->rowCount(), 1) << messages.all().toStdString();
            EXPECT_EQ(cellText(*grid, 0, "Year"), lastYear);
            // The employee from the drop-down of his number.
            const QModelIndex emp = cellIndex(*grid, 0, "Empcode");
            grid->setCurrentIndex(emp);
            grid->edit(emp);
            auto* choice = grid->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp"));
            ASSERT_NE(choice, nullptr);
            ASSERT_EQ(choice->count(), 1);
            choice->setCurrentIndex(0);
            grid->setCurrentIndex(cellIndex(*grid, 0, "Year"));
            EXPECT_EQ(cellText(*grid, 0, "Name"), QStringLiteral("TAN AH KOW"));
            // 60,000.00 and 40,000.00: 100,000.00 in all is the high
            // category already, with no maximum yet.
            typeInCell(*grid, cellIndex(*grid, 0, "Ord Wages"), QStringLiteral("60000"));
            typeInCell(*grid, cellIndex(*grid, 0, "Add Wages"), QStringLiteral("40000"));
            EXPECT_EQ(cellText(*grid, 0, "Category"), QStringLiteral("Category 2"));
            EXPECT_EQ(cellText(*grid, 0, "CPF Max"), QStringLiteral("0.00"));
            // Above 100,000.00 the maximum is what the ordinary wages leave.
            typeInCell(*grid, cellIndex(*grid, 0, "Add Wages"), QStringLiteral("50000"));
            EXPECT_EQ(cellText(*grid, 0, "Category"), QStringLiteral("Category 2"));
            EXPECT_EQ(cellText(*grid, 0, "CPF Max"), QStringLiteral("40000.00"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnClose")));
        });
        EXPECT_TRUE(messages.wasShown(QStringLiteral("Save record ?"))) << messages.all().toStdString();
        inLibraryForm(main, QStringLiteral("YTDCPFmaxTable1"), QStringLiteral("TFormCPFMAX"), [&](QDialog& form) {
            auto* grid = widget<QTableView>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->model()->rowCount(), 1) << messages.all().toStdString();
            EXPECT_EQ(cellText(*grid, 0, "Empcode"), QStringLiteral("E01"));
            EXPECT_EQ(cellText(*grid, 0, "Ord Wages"), QStringLiteral("60000.00"));
            EXPECT_EQ(cellText(*grid, 0, "Add Wages"), QStringLiteral("50000.00"));
            EXPECT_EQ(cellText(*grid, 0, "Category"), QStringLiteral("Category 2"));
            EXPECT_EQ(cellText(*grid, 0, "CPF Max"), QStringLiteral("40000.00"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnClose")));
        });
    });
}

VELTO_ACCEPTANCE_SUITE(LibraryStatutoryAcceptanceTest);

} // namespace
} // namespace velto::acceptance
