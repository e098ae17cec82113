// The strict program end to end: a company made through the program's own
// creation, then the company window's logon through the strict logon
// window to the main window. The program's upgrade gives the company the
// strict logon's columns, and a wrong master password before the right one
// is counted and the good logon audited. A company made through the
// company window gets its administrator ADMIN with the password its
// creator types.

#include "editions/strict/strict_edition.h"
#include "editions/strict/strict_logon.h"
#include "editions/strict/strict_upgrade.h"
#include "shell/company/company_fixture.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/TFormPassword.h"
#include "support/ui_wait.h"

#include <QTableWidget>
#include <QTimer>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

class StrictProgramTest : public CompanyDbTest {};

TEST_P(StrictProgramTest, LogsOnToACreatedCompanyThroughTheStrictLogon)
{
    ui::ScriptedPrompt prompt;
    const editions::Edition& edition = editions::StrictEdition();
    upgrader_ = app::makeUpgrader(common::settings(), app::UpgradeProgress::Counted, edition);
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings(), edition);
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands, edition);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_, edition);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();

    int tries = 0;
    bool mainShown = false;
    whenShown([] { return shownTopLevel<shell::TFormLogin>() != nullptr; }, [&] {
        auto* login = shownTopLevel<shell::TFormLogin>();
        tries = login->attemptLimit();
        whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
            mainShown = true;
            shownTopLevel<shell::TFormMain>()->close();
        });
        for (const char* password : {"not-the-one", "master-pw"}) {
            login->editUser()->setText(QStringLiteral("MASTER"));
            login->editPwd()->setText(QLatin1String(password));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("BtnLogin")), Qt::LeftButton);
        }
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    EXPECT_EQ(tries, 3);
    ASSERT_TRUE(mainShown) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid Password !")));
    // A company made without the company window's creation (as the other
    // programs make it) has no administrator ADMIN: the logon window says
    // so and makes none.
    EXPECT_TRUE(prompt.anyContains(QStringLiteral("administrator ADMIN of this company is missing")));
    auto company = openCompany(QStringLiteral("ACME"));
    EXPECT_EQ(editions::strict::FieldSize(*company, QStringLiteral("PASS"), QStringLiteral("PASS_NAME")), 40);
    EXPECT_TRUE(company->columnExists(QStringLiteral("PASS"), QStringLiteral("WIN_ID")));
    EXPECT_TRUE(company->tableExists(QStringLiteral("USEPS")));
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE USERID = 'MASTER' "
                                                         "AND OPERATION = 'Logon failed'"))
                  .asInt(),
              1);
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE USERID = 'MASTER' "
                                                         "AND OPERATION = 'Logon'"))
                  .asInt(),
              1);
    EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM SYSCONT")).asInt(), 0);
}

// The master-password dialog in front of the user maintenance, reached
// from the main window's menu: its guesses are MASTER's failures of the
// day, and once they are used up the right password opens nothing.
TEST_P(StrictProgramTest, TheUserMaintenancesMasterPasswordCountsItsGuesses)
{
    ui::ScriptedPrompt prompt;
    const editions::Edition& edition = editions::StrictEdition();
    upgrader_ = app::makeUpgrader(common::settings(), app::UpgradeProgress::Counted, edition);
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings(), edition);
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands, edition);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_, edition);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();
    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();

    // Each showing of the dialog gets the next list of passwords, OK after each.
    QList<QStringList> showings = {{QStringLiteral("guess-1"), QStringLiteral("guess-2"), QStringLiteral("guess-3")},
                                   {QStringLiteral("master-pw")}};
    bool usersFormShown = false;
    QStringList afterFirst;
    whenShown([] { return shownTopLevel<shell::TFormLogin>() != nullptr; }, [&] {
        auto* login = shownTopLevel<shell::TFormLogin>();
        whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; }, [&] {
            auto* main = shownTopLevel<shell::TFormMain>();
            QTimer script;
            script.setInterval(10);
            QStringList typing;
            QObject::connect(&script, &QTimer::timeout, [&] {
                if (shownTopLevel<shell::TFormPass>()) {
                    usersFormShown = true;
                    shownTopLevel<shell::TFormPass>()->reject();
                    return;
                }
                auto* pw = main->findChild<shell::TFormPassword*>(QStringLiteral("TFormPassword"));
                if (!pw || !pw->isVisible())
                    return;
                if (typing.isEmpty()) {
                    pw->reject();
                    return;
                }
                pw->oldPasswordEdit()->setText(typing.takeFirst());
                QTest::mouseClick(pw->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
            });
            script.start();
            for (const QStringList& typed : showings) {
                prompt.clear();
                typing = typed;
                main->action(QStringLiteral("Password1"))->trigger();
                if (afterFirst.isEmpty())
                    afterFirst = prompt.texts();
            }
            main->close();
        });
        login->editUser()->setText(QStringLiteral("MASTER"));
        login->editPwd()->setText(QStringLiteral("master-pw"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("BtnLogin")), Qt::LeftButton);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    EXPECT_EQ(afterFirst, QStringList(3, QStringLiteral("Invalid Password !")));
    EXPECT_EQ(prompt.texts(), QStringList{QLatin1String(editions::strict::LockedOutMessage)});
    EXPECT_FALSE(usersFormShown);
    auto company = openCompany(QStringLiteral("ACME"));
    EXPECT_EQ(editions::strict::FailuresToday(*company, QStringLiteral("MASTER"), QDate::currentDate()), 3);
}

TEST_P(StrictProgramTest, ACompanyMadeInTheWindowGetsItsAdministratorWithTheTypedPassword)
{
    ui::ScriptedPrompt prompt;
    const editions::Edition& edition = editions::StrictEdition();
    upgrader_ = app::makeUpgrader(common::settings(), app::UpgradeProgress::Counted, edition);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_, edition);
    list_.reset();
    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    window.show();

    // Each new-password dialog: the master password, then the administrator's.
    QStringList captions;
    QTimer script;
    script.setInterval(10);
    QObject::connect(&script, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::TFormNewPassword*>(w); d && d->isVisible()) {
                captions << d->windowTitle();
                const QString pw = captions.size() == 1 ? QStringLiteral("master-pw") : QStringLiteral("Admin#pass1");
                d->newPasswordEdit()->setText(pw);
                d->confirmPasswordEdit()->setText(pw);
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
                return;
            }
    });
    script.start();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnNew")), Qt::LeftButton);
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("EditCode")), QStringLiteral("ACME"));
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("GridCompany"));
    grid->item(grid->rowCount() - 1, 1)->setText(QStringLiteral("ACME PTE LTD"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnSave")), Qt::LeftButton);
    script.stop();
    usedCodes_ << QStringLiteral("ACME");
    ASSERT_TRUE(prompt.wasShown(QStringLiteral("Create Company completed ! "))) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Company Master Password"), QStringLiteral("Company Administrator Password")}));
    {
        auto company = openCompany(QStringLiteral("ACME"));
        db::Query q(*company, QStringLiteral("SELECT [LOG], PASSWORD FROM SYSCONT WHERE USERID = 'ADMIN'"));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.text(QStringLiteral("LOG")), QStringLiteral("ADMIN"));
        // Kept only as a hash of what was typed.
        EXPECT_TRUE(shell::IsHashedPassword(q.text(QStringLiteral("PASSWORD"))));
        EXPECT_TRUE(shell::VerifyStoredPassword(q.text(QStringLiteral("PASSWORD")), QStringLiteral("Admin#pass1"), QString()));
    }

    // The logon window finds its administrator, who logs on with that password.
    prompt.clear();
    bool loggedOn = false;
    whenShown([] { return shownTopLevel<shell::TFormLogin>() != nullptr; }, [&] {
        auto* login = shownTopLevel<shell::TFormLogin>();
        login->editUser()->setText(QStringLiteral("ADMIN"));
        login->editPwd()->setText(QStringLiteral("Admin#pass1"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("BtnLogin")), Qt::LeftButton);
        loggedOn = login->loggedOn();
        if (login->isVisible())
            login->reject();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);
    EXPECT_TRUE(loggedOn) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("ADMIN")));
}

VELTO_DB_TEST_SUITE(StrictProgramTest);

} // namespace
} // namespace velto::test
