// The strict program's own forms offscreen through their real widgets: the
// users form with its "Password Parameter" page, whose minimum length holds
// for the passwords the administrator types and whose typed passwords enter
// the history; the logon window and the change-password dialog at the size
// they open at.

#include "dbupgrade/index_catalogue.h"
#include "editions/strict/strict_edition.h"
#include "platform/error.h"
#include "editions/strict/strict_logon.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/users/admin_fixture.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/TFormPassword.h"
#include "support/cramped_widgets.h"
#include "support/ui_wait.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace velto;

namespace {

QStringList cramped(QWidget* window) { return test::crampedWidgets(window); }

class StrictForms : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        createTables({"PAYPARA", "PAYPARA1", "CUSTOM", "USEPS"});
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (MIN_PASSWORD, ATTEMPT) VALUES (8, 5)"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                                            "VALUES ('001', 10, 'Employee', 'EMPLOYEE', 'Y', 'Y')"));
    }

    template <class T> static T* child(QWidget* form, const char* name)
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void type(QWidget* form, const char* name, const QString& text)
    {
        QLineEdit* e = child<QLineEdit>(form, name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    static void click(QWidget* form, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton);
    }
    qint64 historyRows(const char* user)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM USEPS WHERE USERID = '%1'").arg(QLatin1String(user)));
    }
};

TEST_P(StrictForms, UsersFormShowsThePolicyAndKeepsTypedPasswords)
{
    QStringList pages;
    QStringList faults;
    test::whenShown([] { return test::shownTopLevel<shell::TFormPass>() != nullptr; }, [&] {
        shell::TFormPass* form = test::shownTopLevel<shell::TFormPass>();
        auto* tabs = form->findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                pages << tabs->tabText(i);
        faults << cramped(form);
        // A password shorter than the policy's minimum is refused.
        click(form, "BtnNew");
        type(form, "EditUserID", QStringLiteral("NEWF"));
        type(form, "EditPassword", QStringLiteral("Short#1"));
        click(form, "BtnSave");
        EXPECT_TRUE(prompt().wasShown(QStringLiteral("Passwords must be at least 8 Characters!")));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PASS WHERE ID = 'NEWF'")), 0);
        // Long enough: stored, and its hash enters the history once.
        type(form, "EditPassword", QStringLiteral("Long#enough1"));
        click(form, "BtnSave");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PASS WHERE ID = 'NEWF'")), 1);
        EXPECT_EQ(historyRows("NEWF"), 1);
        form->reject();
    });
    editions::UsersFormRequest request{db(), session(), prompt(), shell::UserAdminOptions{}, nullptr};
    editions::StrictEdition().runUsersForm(request);
    EXPECT_TRUE(pages.contains(QStringLiteral("Password Parameter"))) << pages.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString stored = db::Query::scalar(db(), QStringLiteral("SELECT PASSWORD FROM PASS WHERE ID = 'NEWF'")).asString();
    // The entry takes the whole password, beyond the main program's 8 characters.
    EXPECT_TRUE(shell::VerifyStoredPassword(stored, QStringLiteral("Long#enough1"), QString()));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT PASSWORD FROM USEPS WHERE USERID = 'NEWF'")).asString(), stored);
}

TEST_P(StrictForms, SavingWithoutATypedPasswordKeepsNoHistoryRow)
{
    // The main program's users form keeps none at all.
    test::whenShown([] { return test::shownTopLevel<shell::TFormPass>() != nullptr; }, [&] {
        shell::TFormPass* form = test::shownTopLevel<shell::TFormPass>();
        click(form, "BtnNew");
        type(form, "EditUserID", QStringLiteral("MAIN"));
        type(form, "EditPassword", QStringLiteral("Long#enough1"));
        click(form, "BtnSave");
        form->reject();
    });
    editions::UsersFormRequest main{db(), session(), prompt(), shell::UserAdminOptions{}, nullptr};
    editions::MainEdition().runUsersForm(main);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PASS WHERE ID = 'MAIN'")), 1);
    EXPECT_EQ(historyRows("MAIN"), 0);
}

TEST_P(StrictForms, LogonWindowAndChangeDialogOpenReadable)
{
    session().UserId.clear();
    auto& policy = editions::StrictEdition().logonPolicy();
    shell::TFormLogin login(session(), prompt());
    login.setPolicy(&policy);
    login.show();
    EXPECT_EQ(login.attemptLimit(), 5);
    EXPECT_EQ(login.editUser()->maxLength(), 8);
    EXPECT_EQ(login.editPwd()->maxLength(), 20);
    EXPECT_TRUE(cramped(&login).isEmpty()) << cramped(&login).join(QLatin1Char('\n')).toStdString();
    shell::TFormPassword change(db(), prompt(), &login);
    change.setChangeMode(true);
    change.setPolicy(&policy);
    change.show();
    EXPECT_EQ(change.windowTitle(), QStringLiteral("Change Password"));
    EXPECT_TRUE(cramped(&change).isEmpty()) << cramped(&change).join(QLatin1Char('\n')).toStdString();
    change.reject();
    login.reject();
}

// Where the reindex of all tables rebuilds the password history: after
// E_IRAS in its group in the strict program, nowhere in the main one.
TEST(StrictIndexes, ThePasswordHistoryIsRebuiltAfterE_IRAS)
{
    auto position = [](const dbupgrade::IndexCatalogue& c) -> std::pair<int, int> {
        const auto& groups = c.reindexAll();
        for (int g = 0; g < groups.size(); ++g)
            for (int i = 0; i < groups[g].items.size(); ++i)
                if (groups[g].items[i].byName && groups[g].items[i].key == QLatin1String("USEPS"))
                    return {g, i};
        return {-1, -1};
    };
    auto eiras = [](const dbupgrade::IndexCatalogue& c) -> std::pair<int, int> {
        const auto& groups = c.reindexAll();
        for (int g = 0; g < groups.size(); ++g)
            for (int i = 0; i < groups[g].items.size(); ++i)
                if (groups[g].items[i].key == QLatin1String("E_IRAS"))
                    return {g, i};
        return {-1, -1};
    };
    EXPECT_EQ(position(editions::MainEdition().indexCatalogue()).first, -1);
    const auto& strict = editions::StrictEdition().indexCatalogue();
    const auto [g, i] = eiras(strict);
    ASSERT_GE(g, 0);
    EXPECT_EQ(position(strict), std::make_pair(g, i + 1));
    EXPECT_THROW(dbupgrade::IndexCatalogue(strict).reindexByNameAfter(QStringLiteral("NO_SUCH"), QStringLiteral("X")),
                 Error);
}

VELTO_DB_TEST_SUITE(StrictForms);

} // namespace
