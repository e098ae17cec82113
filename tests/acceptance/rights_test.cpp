// A company's administrator refuses a clerk the pay run, the bank file and
// the CPF file in the user screen: the clerk is refused each from its menu,
// while MASTER opens each.
#include "acceptance.h"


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
    // A new user CLERK with every right the screen offers but the refused
    // ones.
    void makeClerk(shell::TFormMain& main)
    {
        makeUser(main, QStringLiteral("CLERK"), QStringLiteral("PAYROLL CLERK"), QLatin1String(ClerkPassword),
                 [](QTableWidget& grid) {
                     for (const Refused& r : kRefused) {
                         const int row = rowOf(grid, QLatin1String(r.description));
                         ASSERT_GE(row, 0) << "the user screen offers no right " << r.description;
                         QTableWidgetItem* read = grid.item(row, 1);
                         ASSERT_TRUE(read->flags() & Qt::ItemIsUserCheckable) << r.description;
                         read->setCheckState(Qt::Unchecked);
                     }
                 });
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
