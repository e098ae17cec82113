#pragma once
// What a user does, driven through the windows only. An installation in a
// temporary folder (its settings file, the template archives its installer
// makes, the program's module library beside it), the program's windows as
// its main() makes them, and the steps a user takes: create a company in
// the company window, log on through the login window, click a menu item
// of the main window and work the real widgets of the form it opens.
//
// The tests of this folder hold no SQL text, write no database rows and use
// no fixture of another test folder: what they check, the user sees (a
// form's widgets, a preview's pages, a file written, a message shown).
// acceptance_lint_test.cpp holds them to it.

#include "support/db_fixture.h"
#include "support/ui_wait.h"

#include "platform/ui/scripted_prompt.h"
#include "shell/main/forms/TFormMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velto::app {
class ProgramWindows;
}
namespace velto::editions {
class Edition;
}
namespace velto::shell {
class TFormCompany;
class CommandTable;
} // namespace velto::shell

namespace velto::acceptance {

class AcceptanceTest : public test::DbTest {
protected:
    static constexpr const char* MasterPassword = "Master-Pw-26";

    AcceptanceTest();
    ~AcceptanceTest() override;

    void SetUp() override;
    void TearDown() override;

    ui::ScriptedPrompt& prompt() { return *prompt_; }
    // The program the test starts: the main program's edition unless a
    // suite of one of the further programs gives its own (before the
    // company window is first used).
    void useEdition(const editions::Edition& edition) { edition_ = &edition; }
    // The company window of the program (made on first use).
    shell::TFormCompany& companyWindow();
    const shell::CommandTable& commands();
    // The installation's data folder (ends with '/'), where companies and
    // their reports folders are.
    const QString& dataFolder() const { return data_; }
    // Today's period "YYYYMM".
    static QString currentPeriod();

    // Creates the company in the company window: "New", the code in its
    // box, the name in the new row, "Save", the master password twice.
    // Fails the test when the window does not say it was created.
    void createCompany(const QString& code, const QString& name, const QString& masterPassword = MasterPassword);

    // Logs on to the company through "Logon" and the login window; `body`
    // runs while the main window is up, which is closed after it. Returns
    // whether the main window was reached.
    // When the program asks the user to change his password first (a new
    // user's first logon), he types `newPassword`; without one the test
    // fails there.
    bool logOn(const QString& code, const QString& user, const QString& password, const QString& period,
               const std::function<void(shell::TFormMain&)>& body, const QString& newPassword = QString());
    bool logOnAsMaster(const QString& code, const QString& period,
                       const std::function<void(shell::TFormMain&)>& body)
    {
        return logOn(code, QStringLiteral("MASTER"), QLatin1String(MasterPassword), period, body);
    }

    // Whether a user reaches the main window's item or button by clicks:
    // it is visible and enabled, and so is every menu and button on the way
    // to it. `why` tells what stops him.
    static bool reachable(shell::TFormMain& main, const QString& itemName, QString* why = nullptr);
    // Presses each button that opens a menu and closes the menu again, as
    // a user looking through the menus does (a menu's rules run as it
    // opens).
    static void openEachMenu(shell::TFormMain& main);
    // The path a click on the item takes (fails the test when no user can
    // reach it). A modal form it opens is worked by a whenShown() set up
    // before the click.
    static void click(shell::TFormMain& main, const QString& itemName);

    // Clicks the item; a modal window it opens is closed at once. Returns
    // that window's class name, empty when none opened.
    static QString clickAndClose(shell::TFormMain& main, const QString& itemName);

    // Runs `action` once on the shown top-level window of type T (of the
    // object name, when given) once it is up: for the modal forms a click
    // opens. A wait that nothing answered ends with the test.
    template <class T> void whenShown(std::function<void(T&)> action, const QString& objectName = QString())
    {
        auto* timer = new QTimer(scope_.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action, objectName, tries = 0]() mutable {
            T* t = test::shownTopLevel<T>(objectName);
            if (t || ++tries > 3000) {
                timer->stop();
                timer->deleteLater();
            }
            if (t)
                action(*t);
        });
        timer->start();
    }
    // The named child widget of a window; fails the test when there is none.
    template <class T> static T* widget(QWidget& parent, const QString& name)
    {
        T* w = parent.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << "no widget " << name.toStdString() << " in " << parent.objectName().toStdString();
        return w;
    }
    // In the user screen ("Password1", after the master password): a new
    // user of the id, name and password, the rest of his profile page set
    // by `profile` (when given), his rights set by `setRights` in the "Menu
    // Access" grid (description, Read, Write, Delete), saved.
    void makeUser(shell::TFormMain& main, const QString& id, const QString& name, const QString& password,
                  const std::function<void(QTableWidget& rights)>& setRights,
                  const std::function<void(QDialog& screen)>& profile = {});
    // The grid's row of the description (-1: none).
    static int rowOf(QTableWidget& grid, const QString& description);

    // The module library's form codes that open a form of the library
    // (the others answer that they are still to come).
    static QStringList builtLibraryFormCodes();

    // Types into a line edit as the user does (clears it first).
    static void type(QWidget* edit, const QString& text);
    // Clicks a button.
    static void press(QAbstractButton* button);
    // A text the user types into a window as data, as he would write it
    // (a template's query typed into its grid). The folder's lint lets SQL
    // stand only as the one literal this is called with.
    static QString typedByUser(const QString& text) { return text; }

private:
    void writeSettings();
    void installTemplateArchives();

    QTemporaryDir dir_;
    QString data_;
    QString base_;
    QStringList createdCodes_;
    std::unique_ptr<ui::ScriptedPrompt> prompt_;
    std::unique_ptr<QObject> scope_;   // the test's waits
    std::unique_ptr<app::ProgramWindows> windows_;
    const editions::Edition* edition_ = nullptr;
};

} // namespace velto::acceptance

#define VELTO_ACCEPTANCE_SUITE(Suite) VELTO_DB_TEST_SUITE(Suite)
