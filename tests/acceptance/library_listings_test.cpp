// The module library's listings and reports reached from the main window's
// menus on a created company: each runs over the company's employees and,
// while it has none, says so under its report's own name; the
// auto-prompting set-up opens over the reminder types of the company.
#include "acceptance_library.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class LibraryListingsAcceptanceTest : public LibraryAcceptanceTest {
protected:
    void logOnToNewCompany(const std::function<void(shell::TFormMain&)>& body)
    {
        LibraryAcceptanceTest::logOnToNewCompany(QStringLiteral("LISTS"), QStringLiteral("LISTINGS PTE LTD"), body);
    }
    // The employee the listing's one preview shows, by number and name.
    static void expectListed(const LibraryPreviews& previews)
    {
        const QString text = previews.lines(0).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("E01")) && text.contains(QStringLiteral("TAN AH KOW"))) << text.toStdString();
    }
    // The one "No record found" the report told, under its title (when
    // it names one).
    static void expectNoRecord(const LibraryMessages& messages, const LibraryPreviews& previews, const char* title)
    {
        EXPECT_EQ(previews.count(), 0) << previews.titles().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("No record found")}) << messages.all().toStdString();
        if (title)
            EXPECT_EQ(messages.titles().first(), QLatin1String(title));
    }
};

TEST_P(LibraryListingsAcceptanceTest, QuickSearchByDatesRunsItsListing)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        LibraryPreviews previews;
        inLibraryForm(main, QStringLiteral("DiaryListing"), QStringLiteral("TFormDairyDialog"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Quick Search Listing"));
            auto* selection = widget<QComboBox>(form, QStringLiteral("ComboBox1"));
            ASSERT_NE(selection, nullptr);
            EXPECT_GT(selection->count(), 1);
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
        });
        expectNoRecord(messages, previews, "Quick Search Report");
    });
}

TEST_P(LibraryListingsAcceptanceTest, HireConfirmListingRunsItsListing)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        LibraryPreviews previews;
        inLibraryForm(main, QStringLiteral("HireConfirmListing"), QStringLiteral("TFormDate"), [&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm & hire Listing"));
            auto* from = widget<QDateEdit>(form, QStringLiteral("DateEdit1"));
            auto* to = widget<QDateEdit>(form, QStringLiteral("DateEdit2"));
            ASSERT_TRUE(from && to);
            from->setDate(QDate(QDate::currentDate().year(), 1, 1));
            to->setDate(QDate(QDate::currentDate().year(), 12, 31));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
        });
        expectNoRecord(messages, previews, "Employee Listing");
    });
}

TEST_P(LibraryListingsAcceptanceTest, LeaveReportOfTheLibraryRunsAtOnce)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        LibraryPreviews previews;
        click(main, QStringLiteral("LVREPORT"));
        expectNoRecord(messages, previews, nullptr);
    });
}

TEST_P(LibraryListingsAcceptanceTest, AutoPromptingSetupOpensAndPreviewsItsList)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        LibraryMessages messages;
        LibraryPreviews previews;
        inLibraryForm(main, QStringLiteral("ConfirmationFWLexpiredListing1"), QStringLiteral("TFormAuto"),
                      [&](QDialog& form) {
                          EXPECT_EQ(form.windowTitle(), QStringLiteral("Auto prompting Setup Table"));
                          auto* types = widget<QComboBox>(form, QStringLiteral("wwDBComboBoxType"));
                          ASSERT_NE(types, nullptr);
                          EXPECT_GT(types->count(), 1);
                          ASSERT_NE(widget<QTableWidget>(form, QStringLiteral("wwDBGrid1")), nullptr);
                          press(widget<QPushButton>(form, QStringLiteral("Button1")));
                          press(widget<QPushButton>(form, QStringLiteral("btnClose")));
                      });
        EXPECT_EQ(previews.count() + messages.texts().count(QStringLiteral("No record found")), 1)
            << messages.all().toStdString();
    });
}

// With an employee entered in the employee form, each listing previews
// the dates that hold him and finds nothing outside them.
TEST_P(LibraryListingsAcceptanceTest, ListingsOfAnEmployeesDates)
{
    logOnToNewCompany([&](shell::TFormMain& main) {
        // Born 15 March 1990, hired 2 January two years ago.
        ASSERT_TRUE(enterEmployee(main, QStringLiteral("E01"), QStringLiteral("TAN AH KOW"), QStringLiteral("S1234567D"),
                                  QStringLiteral("3000")));
        const int hired = QDate::currentDate().year() - 2;
        struct Search {
            int selection;
            QString from, to;
            bool found;
        };
        const Search searches[] = {
            {0, QStringLiteral("01/03/1990"), QStringLiteral("31/03/1990"), true},
            {0, QStringLiteral("01/04/1990"), QStringLiteral("30/04/1990"), false},
            {1, QStringLiteral("01/01/%1").arg(hired), QStringLiteral("31/01/%1").arg(hired), true},
        };
        for (const Search& q : searches) {
            SCOPED_TRACE(q.from.toStdString());
            LibraryMessages messages;
            LibraryPreviews previews;
            inLibraryForm(main, QStringLiteral("DiaryListing"), QStringLiteral("TFormDairyDialog"), [&](QDialog& form) {
                widget<QComboBox>(form, QStringLiteral("ComboBox1"))->setCurrentIndex(q.selection);
                widget<QLineEdit>(form, QStringLiteral("MaskEdit1"))->setText(q.from);
                widget<QLineEdit>(form, QStringLiteral("MaskEdit2"))->setText(q.to);
                press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
                press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            });
            if (q.found) {
                EXPECT_EQ(previews.titles(), QStringList{QStringLiteral("Quick Search Report")}) << messages.all().toStdString();
                expectListed(previews);
                EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().toStdString();
            } else {
                expectNoRecord(messages, previews, "Quick Search Report");
            }
        }
        {
            LibraryMessages messages;
            LibraryPreviews previews;
            inLibraryForm(main, QStringLiteral("HireConfirmListing"), QStringLiteral("TFormDate"), [&](QDialog& form) {
                widget<QDateEdit>(form, QStringLiteral("DateEdit1"))->setDate(QDate(hired, 1, 1));
                widget<QDateEdit>(form, QStringLiteral("DateEdit2"))->setDate(QDate(hired, 1, 31));
                press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
                press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
            });
            EXPECT_EQ(previews.titles(), QStringList{QStringLiteral("Employee Listing")}) << messages.all().toStdString();
            expectListed(previews);
        }
        {
            LibraryMessages messages;
            LibraryPreviews previews;
            click(main, QStringLiteral("LVREPORT"));
            EXPECT_EQ(previews.titles(), QStringList{QStringLiteral("Leave Report")}) << messages.all().toStdString();
            expectListed(previews);
        }
    });
}

VELTO_ACCEPTANCE_SUITE(LibraryListingsAcceptanceTest);

} // namespace
} // namespace velto::acceptance
