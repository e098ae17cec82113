// A company's administrator refuses a clerk the pay run, the bank file and
// the CPF file in the user screen: the clerk is refused each from its menu,
// while MASTER opens each.
#include "acceptance.h"

#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/TFormPassword.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

constexpr const char* ClerkPassword = "Clerk#26";   // the screen takes eight characters

struct Refused {
    const char* item;          // the main window's item
    const char* description;   // its row in the user screen's rights list
};
const Refused kRefused[] = {
    {"Payrecord1", "- Pay Record"},
    {"BankDiskette1", "- Bank Diskette Export"},
    {"CPFPAL", "- CPF PAL - Internet"},
};

class RightsTest : public AcceptanceTest {
protected:
    // The master password the user screen asks for first.
    void answerMasterPassword()
    {
        whenShown<shell::TFormPassword>([](shell::TFormPassword& f) {
            type(f.findChild<QLineEdit*>(QStringLiteral("EditOldPassword")), QLatin1String(MasterPassword));
            press(f.findChild<QPushButton*>(QStringLiteral("BtnOK")));
        });
    }

    // In the user screen: a new user CLERK with every right the screen
    // offers but the refused ones.
    void makeClerk(shell::TFormMain& main)
    {
        answerMasterPassword();
        bool shown = false;
        whenShown<shell::TFormPass>([&](shell::TFormPass& form) {
            shown = true;
            press(widget<QPushButton>(form, QStringLiteral("BtnNew")));
            type(widget<QLineEdit>(form, QStringLiteral("EditUserID")), QStringLiteral("CLERK"));
            type(widget<QLineEdit>(form, QStringLiteral("EditUserName")), QStringLiteral("PAYROLL CLERK"));
            type(widget<QLineEdit>(form, QStringLiteral("EditPassword")), QLatin1String(ClerkPassword));
            widget<QTabWidget>(form, QStringLiteral("PageControl"))->setCurrentIndex(1);
            auto* grid = widget<QTableWidget>(form, QStringLiteral("GridRights"));
            ASSERT_NE(grid, nullptr);
            for (const Refused& r : kRefused) {
                int row = -1;
                for (int i = 0; i < grid->rowCount(); ++i)
                    if (grid->item(i, 0) && grid->item(i, 0)->text() == QLatin1String(r.description))
                        row = i;
                ASSERT_GE(row, 0) << "the user screen offers no right " << r.description;
                QTableWidgetItem* read = grid->item(row, 1);
                ASSERT_TRUE(read->flags() & Qt::ItemIsUserCheckable) << r.description;
                read->setCheckState(Qt::Unchecked);
            }
            press(widget<QPushButton>(form, QStringLiteral("BtnSave")));
            press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
        });
        click(main, QStringLiteral("Password1"));
        EXPECT_TRUE(shown) << "the user screen did not open: " << prompt().texts().join(QLatin1String(" | ")).toStdString();
    }

    // Clicks the item; the window it opens, if any, is closed at once.
    // Returns the window's class name, empty when none opened.
    QString clickAndClose(shell::TFormMain& main, const QString& item)
    {
        QString opened;
        test::Repeating closer([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) {
                    if (opened.isEmpty())
                        opened = QString::fromLatin1(d->metaObject()->className());
                    d->reject();
                }
        });
        click(main, item);
        return opened;
    }
};

TEST_P(RightsTest, AClerkRefusedInTheUserScreenIsRefusedFromTheMenuAndMasterIsNot)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    const QString period = currentPeriod();
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) { makeClerk(main); }))
        << prompt().texts().join(QLatin1String(" | ")).toStdString();

    // The clerk's first logon asks him to choose a password of his own.
    const bool clerkIn = logOn(QStringLiteral("ACME"), QStringLiteral("CLERK"), QLatin1String(ClerkPassword), period,
                               [&](shell::TFormMain& main) {
                                   for (const Refused& r : kRefused) {
                                       const QString item = QLatin1String(r.item);
                                       prompt().clear();
                                       QString why;
                                       if (!reachable(main, item, &why))
                                           continue;   // refused by the menu already
                                       const QString opened = clickAndClose(main, item);
                                       EXPECT_TRUE(opened.isEmpty()) << r.item << " opened " << opened.toStdString();
                                       EXPECT_TRUE(prompt().wasShown(QStringLiteral("Sorry, Access Denied!")))
                                           << r.item << ": " << prompt().texts().join(QLatin1String(" | ")).toStdString();
                                   }
                               },
                               QStringLiteral("Clrk#Own"));
    ASSERT_TRUE(clerkIn) << prompt().texts().join(QLatin1String(" | ")).toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
        for (const Refused& r : kRefused) {
            prompt().clear();
            const QString opened = clickAndClose(main, QLatin1String(r.item));
            EXPECT_FALSE(prompt().wasShown(QStringLiteral("Sorry, Access Denied!"))) << r.item;
            EXPECT_FALSE(opened.isEmpty()) << r.item << " opened nothing for MASTER: "
                                           << prompt().texts().join(QLatin1String(" | ")).toStdString();
        }
    }));
}

VELTO_ACCEPTANCE_SUITE(RightsTest);

} // namespace
} // namespace velto::acceptance
