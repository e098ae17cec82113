// The program's own wiring: the company window's logon reaches the main
// window with the registered commands, and the upgrade chain the program
// runs leaves a new company as it was made.
#include "company_fixture.h"
#include "support/ui_wait.h"

#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "platform/ui/progress.h"
#include "setup/TFormCode.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Polls the event loop until the predicate holds, then runs the action.
class MainWindowWiringTest : public CompanyDbTest {};

// The click on BtnLogon runs the whole session, and the expectations after it read what the
// callbacks recorded. Everything that has to happen while the main window is up is therefore
// queued with whenShown before the click.
TEST_P(MainWindowWiringTest, LogonOpensTheMainWindowWithTheSetupCommandsAndReturnsToTheCompanyWindow)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    // The services hold a plain pointer to the local host. The host is declared before the window,
    // so it is destroyed after it.
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    createCompany(QStringLiteral("OTHER"), QStringLiteral("OTHER CO"), prompt);
    list_.reset();   // the window keeps its own list

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    // Host and window need each other: the window is built from services that already point to the
    // host, so the host can only learn of the window afterwards.
    host.setCompanyWindow(&window);
    window.show();
    ASSERT_TRUE(window.listConnected());
    const QString year = QString::number(QDate::currentDate().year());
    // The last argument is the current year followed by 03, so 2025 gives 202503.
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
    // Has to be in place before the click, since the logon takes its answers from this runner.
    window.setLoginRunner(&login);

    // The callbacks write to these locals by reference. Each starts at the value that fails its
    // check, so a callback that never ran shows up as a failure.
    bool sawMain = false, companyMinimised = false, codeFormOpened = false, bankFormOpened = false;
    // Starts at -1 so that a session never seen differs from a count of 0.
    int accessDuringSession = -1;
    int supervisorCompanies = 0;
    QString listingTitle;
    QString codeFormTitle, statusCompany;
    QStringList enabled, copySources;
    // The first function is the condition, the second runs once it holds. Nested calls below
    // follow the same pattern for each dialog.
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  sawMain = true;
                  // A picture of the window for a look by eye, when asked.
                  if (const QString shot = qEnvironmentVariable("VELTO_MAIN_WINDOW_SHOT"); !shot.isEmpty())
                      main->grab().save(shot);
                  companyMinimised = window.isMinimized();
                  // Read while the session is open: the count must be 1 here and back at 0 after
                  // the main window has closed.
                  accessDuringSession = window.companyList()->find(QStringLiteral("ACME"))->accessNo;
                  // Names are added in this order and only if the command exists, so the later
                  // comparison with the full list checks presence and nothing else.
                  for (const char* name : {"Branch1", "BankCodes1", "Profiles", "Password1"})
                      if (main->hasCommand(QLatin1String(name)))
                          enabled << QLatin1String(name);
                  // A code-table item reaches the code form through the
                  // registered "TFormCode" command.
                  whenShown([] { return shownTopLevel<QDialog>(QStringLiteral("FormCode")) != nullptr; },
                            [&] {
                                auto* d = shownTopLevel<QDialog>(QStringLiteral("FormCode"));
                                codeFormOpened = true;
                                codeFormTitle = d->windowTitle();
                                d->reject();
                            });
                  // The watcher is armed before the command runs. A modal dialog spins its own
                  // event loop, and it is there that the watcher fires and rejects the dialog;
                  // armed afterwards, nothing would close it.
                  main->runCommand(QStringLiteral("Branch1"));
                  // A set-up form registered by its menu key.
                  whenShown(
                      [main] {
                          // This form is found as the active modal widget, not by object name. The
                          // main window is ruled out because it could itself be that widget, and
                          // the callback would then close it and end the session early.
                          QWidget* m = QApplication::activeModalWidget();
                          return m && m != main && m->isVisible();
                      },
                      [&] {
                          bankFormOpened = true;
                          QApplication::activeModalWidget()->close();
                      });
                  main->runCommand(QStringLiteral("BankCodes1"));
                  // The copy from another company lists the installation's
                  // other companies.
                  whenShown([] { return shownTopLevel<QDialog>(QStringLiteral("FormCopyTables")) != nullptr; },
                            [&] {
                                auto* d = shownTopLevel<QDialog>(QStringLiteral("FormCopyTables"));
                                // The first combo box in the dialog is taken, whatever its name.
                                // The codes are read from the item data, not from the displayed
                                // text.
                                if (auto* box = d->findChild<QComboBox*>())
                                    for (int i = 0; i < box->count(); ++i)
                                        copySources << box->itemData(i).toString();
                                d->reject();
                            });
                  main->runCommand(QStringLiteral("CopyTablesUtility1"));
                  // The supervisor list opens over the shared folder's
                  // database and offers the installation's companies.
                  whenShown([] { return shownTopLevel<QDialog>(QStringLiteral("FormSupvrSetup")) != nullptr; },
                            [&] {
                                auto* d = shownTopLevel<QDialog>(QStringLiteral("FormSupvrSetup"));
                                // Looked up by name here; if the box is missing, the count stays 0
                                // and the check for at least 2 fails.
                                if (auto* box = d->findChild<QComboBox*>(QStringLiteral("ComboCompany")))
                                    supervisorCompanies = box->count();
                                d->reject();
                            });
                  main->runCommand(QStringLiteral("SupervisorSetup1"));
                  // A code listing through the registered listing dialog.
                  whenShown([] { return shownTopLevel<QDialog>(QStringLiteral("RptParamCode")) != nullptr; },
                            [&] {
                                auto* d = shownTopLevel<QDialog>(QStringLiteral("RptParamCode"));
                                listingTitle = d->windowTitle();
                                d->reject();
                            });
                  main->runCommand(QStringLiteral("DepartmentalList"));
                  // Ends the session, which lets the click return. It comes last because the
                  // commands above need the open main window.
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    EXPECT_EQ(login.runs, 1);
    // Without a main window none of the later values mean anything, so the test stops here and
    // prints what the prompt was told, which is the likeliest clue to a failed logon.
    ASSERT_TRUE(sawMain) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(companyMinimised);
    EXPECT_EQ(accessDuringSession, 1);
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("Branch1"), QStringLiteral("BankCodes1"),
                                    QStringLiteral("Profiles"), QStringLiteral("Password1")}));
    EXPECT_TRUE(codeFormOpened);
    EXPECT_EQ(codeFormTitle, QStringLiteral("Branch Code Maintenance"));
    EXPECT_TRUE(bankFormOpened);
    // Two companies exist, ACME and OTHER. ACME is the one logged on to, so only OTHER may be
    // offered as a source.
    EXPECT_EQ(copySources, QStringList{QStringLiteral("OTHER")});
    // ACME and OTHER make two; the lower bound leaves room for further entries.
    EXPECT_GE(supervisorCompanies, 2);
    // The shared folder has its own database: on PostgreSQL one named after the base name plus
    // _share_folder, otherwise a file below the data directory.
    EXPECT_TRUE(isPg() ? db::Database::pgDatabaseExists(server_, base_ + QLatin1String("_share_folder"))
                       : QFileInfo::exists(data_ + QLatin1String("SHARE_FOLDER/SHARE_FOLDER.db")));
    EXPECT_EQ(listingTitle, QStringLiteral("Print Code parameter dialog"));

    // Back on the company window, the session counted off.
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shownTopLevel<shell::TFormMain>(), nullptr);
    EXPECT_EQ(window.companyList()->find(QStringLiteral("ACME"))->accessNo, 0);
    EXPECT_EQ(window.companyList()->find(QStringLiteral("ACME"))->name, QStringLiteral("ACME PTE LTD"));
    // An error passed to the scripted prompt does not fail the test by itself, so the recorded
    // texts are searched for it.
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("Error")) || prompt.anyContains(QStringLiteral("SQL")))
        << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(MainWindowWiringTest, ProgramChainCarriesTheSeedStepsAndANewCompanyHasNothingLeftToDo)
{
    // The names come from one freshly built chain and are compared below with the run of another,
    // so building the chain must give the same steps in the same order each time.
    const QStringList names = dbupgrade::CompanyUpgradeChain().stepNames();
    for (const char* step : {"CreateAllTables_2016", "YearEndCR2017Update", "UPDATE_IBG"})
        EXPECT_TRUE(names.contains(QLatin1String(step))) << step;

    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("NEWCO"), QStringLiteral("NEW CO"), prompt);
    auto company = openCompany(QStringLiteral("NEWCO"));
    ui::CountingProgress progress;
    const auto report =
        dbupgrade::RunLogonUpgrade(*company, {}, prompt, progress, dbupgrade::CompanyUpgradeChain());
    // Ran and changed are separate lists: every step is gone through in chain order even for a new
    // company, but none may report a change. A step that alters a new company means that creation
    // and upgrade have drifted apart.
    EXPECT_EQ(report.ran, names);
    EXPECT_TRUE(report.changed.isEmpty()) << report.changed.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(prompt.anyContains(QStringLiteral("Error"))) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(MainWindowWiringTest, ProgramUpgradeShowsItsStepsInTheSystemUpdateWindow)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("OLDCO"), QStringLiteral("OLD CO"), prompt);
    auto company = openCompany(QStringLiteral("OLDCO"));
    // A company from before the 9.22 tables: that step runs again.
    db::Query::run(*company, QStringLiteral("UPDATE PAYPARA SET VERSION = 9.21"));

    // Declared before the timer, whose handler writes to them, so they outlive it.
    QStringList titles, texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = shownTopLevel<QDialog>(QStringLiteral("FormUpdate"));
        // The timer also fires before the window opens and after it has gone.
        if (!w)
            return;
        // The same title is seen on many ticks, so it is kept once; the label texts below are
        // treated likewise.
        if (!titles.contains(w->windowTitle()))
            titles << w->windowTitle();
        if (auto* label = w->findChild<QLabel*>(QStringLiteral("Label1")); label && !texts.contains(label->text()))
            texts << label->text();
    });
    // An interval of 0 fires whenever the event loop has nothing else to do. Ticks arrive during
    // the upgrade only when it lets events through, which it must do for its window to be painted.
    poll.start(0);
    app::makeUpgrader(common::settings(), app::UpgradeProgress::Window)->upgrade(*company, prompt);
    poll.stop();

    EXPECT_TRUE(titles.contains(QStringLiteral("System Update Version 9.7.24"))) << titles.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Update Table : IRDX8A Fieldname : DOCUMENT"))) << texts.join('|').toStdString();
    // The window must be gone by the time the upgrade returns.
    EXPECT_EQ(shownTopLevel<QDialog>(QStringLiteral("FormUpdate")), nullptr);

    // The tools' upgrader shows no window.
    db::Query::run(*company, QStringLiteral("UPDATE PAYPARA SET VERSION = 9.21"));
    // The first run left its titles here, so they are cleared before the check for none. The
    // version was set back just above for the same reason: with no step left to run, the absence
    // of a window would prove nothing.
    titles.clear();
    poll.start(0);
    app::makeUpgrader(common::settings())->upgrade(*company, prompt);
    poll.stop();
    EXPECT_TRUE(titles.isEmpty()) << titles.join('|').toStdString();
}

TEST_P(MainWindowWiringTest, OthersCodeTableIsTheCodeTableSubmenuAndNoMenuShowsAnItemTwice)
{
    ui::ScriptedPrompt prompt;
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();

    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    const QString year = QString::number(QDate::currentDate().year());
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
    window.setLoginRunner(&login);

    bool sawMain = false, othersEnabled = false, codeFormOpened = false;
    QStringList tables, listings, duplicates;
    QString codeFormTitle, codeFormCategory;
    whenShown([] { return shownTopLevel<shell::TFormMain>() != nullptr; },
              [&] {
                  auto* main = shownTopLevel<shell::TFormMain>();
                  sawMain = true;
                  QAction* others = main->action(QStringLiteral("OthersCodeTable1"));
                  othersEnabled = others->isEnabled();
                  // Stays null if the submenu lacks the item. The code form is then never opened
                  // and the checks on it fail, instead of the test crashing.
                  QAction* department = nullptr;
                  if (QMenu* sub = others->menu())
                      for (QAction* a : sub->actions()) {
                          // Only items a user could choose are counted, while Department1 is
                          // picked up whatever its state.
                          if (a->isVisible() && a->isEnabled())
                              tables << a->objectName();
                          if (a->objectName() == QLatin1String("Department1"))
                              department = a;
                      }
                  // The second menu, CodeTable, holds the listings; it is read separately so that
                  // the two sets can be checked apart.
                  if (QMenu* sub = main->action(QStringLiteral("CodeTable"))->menu())
                      for (QAction* a : sub->actions())
                          if (a->isVisible() && a->isEnabled())
                              listings << a->objectName();
                  // The search goes through all descendants, so nested submenus are covered as
                  // well. Each menu gets its own list of seen texts, which means that two
                  // different menus may share an item text.
                  for (QMenu* m : main->findChildren<QMenu*>()) {
                      QStringList seen;
                      for (QAction* a : m->actions()) {
                          if (!a->isVisible())
                              continue;
                          // A menu M showing A, B, A records M:A once, at the second A.
                          if (seen.contains(a->text()))
                              duplicates << m->objectName() + QLatin1Char(':') + a->text();
                          seen << a->text();
                      }
                  }
                  whenShown([] { return shownTopLevel<QDialog>(QStringLiteral("FormCode")) != nullptr; },
                            [&] {
                                auto* d = shownTopLevel<QDialog>(QStringLiteral("FormCode"));
                                codeFormOpened = true;
                                codeFormTitle = d->windowTitle();
                                // The cast gives null for a dialog that is not a TFormCode; the
                                // category then stays empty and its check fails.
                                if (auto* code = qobject_cast<setup::TFormCode*>(d))
                                    codeFormCategory = code->category();
                                d->reject();
                            });
                  // Chosen from the submenu as a click does.
                  if (department)
                      department->trigger();
                  main->close();
              });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);

    ASSERT_TRUE(sawMain) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(othersEnabled);
    // The code tables the code form serves, each one item.
    EXPECT_GE(tables.size(), 40) << tables.join(QLatin1Char(',')).toStdString();
    for (const char* t : {"Branch1", "Department1", "Division1", "Category1", "Nationality1", "Race1",
                          "TerminationCode1", "WorkCode1"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;
    // Returns how many entries it removed, so 0 means that no object name occurred twice. It edits
    // the list in place and so follows the other checks on it.
    EXPECT_EQ(tables.removeDuplicates(), 0);
    EXPECT_TRUE(listings.contains(QStringLiteral("DepartmentalList"))) << listings.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(codeFormOpened);
    EXPECT_EQ(codeFormTitle, QStringLiteral("Department Code Maintenance"));
    // The category shows that the form opened on the department table, which the title alone would
    // not prove.
    EXPECT_EQ(codeFormCategory, QStringLiteral("DEP"));
    EXPECT_TRUE(duplicates.isEmpty()) << duplicates.join(QLatin1Char('|')).toStdString();
}

VELTO_DB_TEST_SUITE(MainWindowWiringTest);

} // namespace
} // namespace velto::test
