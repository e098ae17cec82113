// The "Password Parameter" page of the user maintenance: the company's
// password policy in PAYPARA, kept as the page shows it, and the minimum
// length it sets for passwords typed on the screen.
#include "admin_fixture.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/password_parameters.h"
#include "setup/tables.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace velto;
using namespace velto::shell;

namespace {

TEST(PasswordParameterExpiry, RenewalMonthsFromTodayToTheMonthsEnd)
{
    // February has no 31st, so one month after 31 January 2024 becomes the last day of that month,
    // the 29th in a leap year.
    EXPECT_EQ(MasterPasswordExpiry(QDate(2024, 1, 31), 1, QDate()), QDate(2024, 2, 29));
    // Three months from November run into the next year and keep the day: 15 February 2025.
    EXPECT_EQ(MasterPasswordExpiry(QDate(2024, 11, 15), 3, QDate()), QDate(2025, 2, 15));
    // No renewal keeps the date there was.
    EXPECT_EQ(MasterPasswordExpiry(QDate(2024, 11, 15), 0, QDate(2024, 12, 1)), QDate(2024, 12, 1));
}

// Starts each test with one known PAYPARA row. Whether the form offers the policy page is decided
// when a test opens it.
class PasswordParameterTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The setup tables are registered first so that PAYPARA is known when it is created by
        // name in the next line.
        setup::registerTables();
        createTables({"PAYPARA"});
        // Truth values are bound instead of written into the SQL, since database engines differ in
        // how they spell them. The lower-case rule is left out of the columns and reads back as
        // false in the first test.
        db::Query::run(db(), "INSERT INTO PAYPARA (ATTEMPT, MIN_PASSWORD, ISMASTER, NO_OF_USES, NO_OF_DAYS, "
                             "IS_UPPER_CASE, IS_NUMERIC, VALID_CHARS) VALUES (3, 8, 0, 2, 30, :T, :T, '#$')",
                       {{"T", true}});
    }
    // Opens the form with or without the policy page. It has to be shown, because isVisible is
    // false for every child of a window that is not, and the button checks would then prove
    // nothing. The caller owns the form.
    std::unique_ptr<TFormPass> openScreen(bool parameterPage)
    {
        UserAdminOptions o;
        o.maintenanceUserId = "ZMAINT";
        o.passwordParameterPage = parameterPage;
        auto f = std::make_unique<TFormPass>(db(), session(), prompt(), o);
        f->show();
        return f;
    }
    // Finds the page by its caption, so the tests do not depend on the order of the tabs. A result
    // of -1 means that there is no such page.
    static int tabOf(TFormPass& f, const QString& caption)
    {
        auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                return i;
        return -1;
    }
};

// Reads the seeded policy, stores a changed one and reads it again, then tries values outside the
// bounds and checks that none of them was stored.
TEST_P(PasswordParameterTest, PolicyIsReadAndStoredWithItsBounds)
{
    PasswordParameters p = ReadPasswordParameters(db());
    EXPECT_EQ(p.attempts, 3);
    EXPECT_EQ(p.minPassword, 8);
    EXPECT_EQ(p.reuseCycles, 2);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(p.reuseDays.has_value());
    EXPECT_EQ(*p.reuseDays, 30);
    EXPECT_TRUE(p.hasCharacterRules);
    EXPECT_TRUE(p.upperCase);
    EXPECT_FALSE(p.lowerCase);
    EXPECT_TRUE(p.numeric);
    EXPECT_EQ(p.validChars, "#$");

    p.attempts = 5;
    p.minPassword = 12;
    p.renewMonths = 6;
    p.masterExpires = QDate(2025, 6, 30);
    p.lowerCase = true;
    p.reuseDays = 90;
    WritePasswordParameters(db(), p);
    const PasswordParameters back = ReadPasswordParameters(db());
    EXPECT_EQ(back.attempts, 5);
    EXPECT_EQ(back.minPassword, 12);
    EXPECT_EQ(back.renewMonths, 6);
    EXPECT_EQ(back.masterExpires, QDate(2025, 6, 30));
    EXPECT_TRUE(back.lowerCase);
    EXPECT_EQ(*back.reuseDays, 90);

    // The pointer to member lets one loop change a different field in each case.
    struct BoundCase {
        int PasswordParameters::*field;
        int value;
    };
    for (const BoundCase& c : {BoundCase{&PasswordParameters::minPassword, 17},
                               BoundCase{&PasswordParameters::renewMonths, 13},
                               BoundCase{&PasswordParameters::reuseCycles, 11},
                               BoundCase{&PasswordParameters::attempts, -1}}) {
        // Every case starts from the valid policy read back above, so the single changed field is
        // the only reason for a refusal: 17, 13 and 11 lie above their ranges and -1 below.
        PasswordParameters bad = back;
        bad.*c.field = c.value;
        EXPECT_THROW(WritePasswordParameters(db(), bad), InputError) << c.value;
    }
    // Still the 12 stored before the loop, so a refused write leaves the row alone.
    EXPECT_EQ(ReadPasswordParameters(db()).minPassword, 12);
}

// Edits the policy on its page, uses the new minimum on the user page before anything is stored,
// and expects the policy in the table after the form is closed.
TEST_P(PasswordParameterTest, ThePageEditsThePolicyAndSetsTheMinimumLength)
{
    auto screen = openScreen(true);
    const int page = tabOf(*screen, "Password Parameter");
    ASSERT_GE(page, 0);
    auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    EXPECT_EQ(screen->findChild<QLineEdit*>("EditAttempt")->text(), "3");
    EXPECT_EQ(screen->findChild<QSpinBox*>("SpinMinPassword")->value(), 8);
    EXPECT_TRUE(screen->findChild<QCheckBox*>("ChkUpperCase")->isChecked());

    // On the policy page the user record buttons are away.
    tabs->setCurrentIndex(page);
    for (const char* b : {"BtnNew", "BtnDelete", "BtnSave", "BtnCancel", "BtnChangeID"})
        EXPECT_FALSE(screen->findChild<QPushButton*>(b)->isVisible()) << b;
    EXPECT_TRUE(screen->findChild<QPushButton*>("BtnClose")->isVisible());

    // Leaving the renewal box with months sets the master password's expiry.
    auto* renew = screen->findChild<QSpinBox*>("SpinRenewMaster");
    renew->setValue(2);
    // A spin box cuts a value down to its maximum without complaint. The check is fatal so that a
    // lower maximum is reported here and not as a wrong date below.
    ASSERT_EQ(renew->value(), 2) << renew->maximum();
    // Setting the value from code does not count as leaving the box, so the signal that makes the
    // form work out the expiry is emitted by hand.
    emit renew->editingFinished();
    const QDate expires = QDate::currentDate().addMonths(2);
    EXPECT_EQ(screen->findChild<QLineEdit*>("EditExpiredDate")->text(), expires.toString("dd/MM/yyyy"));

    screen->findChild<QSpinBox*>("SpinMinPassword")->setValue(10);
    // With the minimum at 10 the password box on the user page takes up to 19 characters. The form
    // has not been closed yet, so it works from the page and not from the stored 8.
    EXPECT_EQ(screen->findChild<QLineEdit*>("EditPassword")->maxLength(), 19);

    // Back on the first page the record buttons return, and the steps below need them.
    tabs->setCurrentIndex(0);
    for (const char* b : {"BtnNew", "BtnDelete", "BtnSave", "BtnCancel", "BtnChangeID"})
        EXPECT_TRUE(screen->findChild<QPushButton*>(b)->isVisible()) << b;

    // A new user's password under the page's minimum is refused.
    QTest::mouseClick(screen->findChild<QPushButton*>("BtnNew"), Qt::LeftButton);
    QTest::keyClicks(screen->findChild<QLineEdit*>("EditUserID"), "CLERK2");
    QTest::keyClicks(screen->findChild<QLineEdit*>("EditUserName"), "Clerk Two");
    // Seven characters are under the stored minimum of 8 as well, so it is the 10 in the message
    // that proves the page's value was used.
    QTest::keyClicks(screen->findChild<QLineEdit*>("EditPassword"), "short-1");
    QTest::mouseClick(screen->findChild<QPushButton*>("BtnSave"), Qt::LeftButton);
    EXPECT_EQ(prompt().last(), "Passwords must be at least 10 Characters!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'CLERK2'"), 0);
    // Ends the refused record so that the form is closed with no entry open.
    QTest::mouseClick(screen->findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);

    // Closing keeps the policy as the page shows it.
    screen->close();
    // Minimum, months and expiry come from the page, while attempts and the upper-case rule were
    // not touched and must survive the write.
    const PasswordParameters stored = ReadPasswordParameters(db());
    EXPECT_EQ(stored.minPassword, 10);
    EXPECT_EQ(stored.renewMonths, 2);
    EXPECT_EQ(stored.masterExpires, expires);
    EXPECT_EQ(stored.attempts, 3);
    EXPECT_TRUE(stored.upperCase);
}

TEST_P(PasswordParameterTest, WithoutThePageThePolicyIsNeitherShownNorWritten)
{
    // 99 is a value that WritePasswordParameters refuses, since even 17 is too high. Finding it
    // unchanged after the form is closed shows that the policy was not written back.
    db::Query::run(db(), "UPDATE PAYPARA SET MIN_PASSWORD = 99");
    auto screen = openScreen(false);
    EXPECT_EQ(tabOf(*screen, "Password Parameter"), -1);
    // A null result means that the page's widgets were not created at all, not just hidden.
    EXPECT_EQ(screen->findChild<QSpinBox*>("SpinMinPassword"), nullptr);
    screen->close();
    EXPECT_EQ(count("SELECT MIN_PASSWORD FROM PAYPARA"), 99);
}

VELTO_DB_TEST_SUITE(PasswordParameterTest);

} // namespace
