#pragma once
// The main window of a logged-on user: sixteen command buttons with their
// popup menus, the status bar (user, period, cycle, employee count, query,
// lock status, company) and the period and cycle popups. Menu states come
// from the menu rules and rights (menu_rules.h) over the MenuModel; every
// command runs through the command table, the module host or the shell's
// own services.

#include "common/commands/forms/command_table.h"
#include "shell/main/main_menu.h"
#include "shell/main/forms/menu_session.h"
#include "shell/modules/module_host.h"
#include "shell/logon/forms/logon_service.h"
#include "shell/logon/forms/period_session.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

class TFormLogin;

// Everything the main window works with, handed over by the logon sequence.
class LogonPolicy;
struct UserAdminOptions;

struct MainWindowContext {
    common::Session& session;             // filled by the login; outlives the window
    db::Database& company;                // the company database
    ui::Prompt& prompt;
    const common::SettingsFile& settings;
    const CommandTable& commands;         // registered by the subsystems at program start
    QString programFolder;                // module libraries and outside programs live here
    TFormLogin* login = nullptr;          // the logon's login dialog (Change Period re-runs it)
    QString maintenanceUserId;
    QString supportAddress;               // address of the support web page ("FAQ")
    // The login initialisation over the employees the SQL selects, run at
    // each re-login (Change Period); the upgrade subsystem provides it.
    std::function<void(common::Session&, const common::SqlFilter&)> loginInitialisation;
    // The program's logon rules for the re-login and the password change
    // (none: the main program's).
    const LogonPolicy* logonPolicy = nullptr;
    // The program's users form, given the options and the transfer of a
    // user's profile to another company (empty: the main program's form).
    std::function<void(const UserAdminOptions& options,
                       std::function<void(const QString& userId, QWidget* form)> openTransfer, QWidget* parent)>
        usersForm;
};

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(const MainWindowContext& ctx, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The show sequence: company parameters, rights, `CUSTOM` rules, status
    // texts. Runs from the first show; callable directly (tests).
    void showSequence();

    MenuModel& menus() { return menus_; }
    // Runs a command by its item or button name, as a click does. Errors
    // are shown through the prompt.
    void runCommand(const QString& name);
    // Whether a menu item has something to run (registered, module-library
    // or the shell's own); items without are shown disabled.
    bool hasCommand(const QString& name) const;
    // The window's own items (the period and company choices, the
    // password and audit screens, the outside programs, the module
    // library's forms): the command table runs them through this, after
    // its right check.
    void runWindowCommand(const QString& name);
    static QStringList windowCommandNames();
    // The command of the table that a click on the item runs (the form of
    // the code tables, the employee record's pages and the report writer's
    // items; the item's own otherwise), empty for a submenu's item.
    QString commandOf(const QString& name) const;
    // The module library's call that the item makes, for an item of the
    // module dispatch (empty library otherwise).
    ModuleCall moduleCallOf(const QString& name) const;

    // The status-bar texts, in panel order.
    QString statusText(int panel) const;
    void chooseMonth(const QString& itemName);
    void chooseCycle(const QString& itemName);
    // Change Period through the login dialog in re-login mode.
    void changePeriod();

    // The widgets of a command, for tests.
    QToolButton* button(const QString& name) const { return buttons_.value(name); }
    QAction* action(const QString& name) const { return actions_.value(name); }
    // The main window's employee query as the last re-login left it.
    const common::SqlFilter& employeeQuerySql() const { return employeeQuerySql_; }

protected:
    void showEvent(QShowEvent* e) override;
    // Shows the window again after a module call hid it.
    void showAgain();
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // What a re-login of the session hands back to the main window.
    class Relogin : public ReloginHost {
    public:
        explicit Relogin(TFormMain& w) : w_(w) {}
        void runLoginInitialisation(const QString& userId, const common::SqlFilter& sql) override;
        void setEmployeeQuery(const common::SqlFilter& sql) override { w_.employeeQuerySql_ = sql; }

    private:
        TFormMain& w_;
    };
    Relogin relogin_{*this};
    common::SqlFilter employeeQuerySql_;

    void buildWidgets();
    void syncWidgets();
    void updateStatus();
    void refreshEmployeeCount(bool withFilters);
    void onButton(const QString& name);
    void runModuleCommand(const QString& name);
    bool runCodeTableCommand(const QString& name, CommandContext& cc);
    void runStartPrompts();
    bool runShellCommand(const QString& name);
    // "Query Selection": the stored-query lookup and the choice.
    void selectQuery();
    // "Adhoc Query": the ad-hoc selection form, then the query fields.
    void adhocQuery();
    void selectCompany(SelectionKind kind);
    void reapplyCustomAndRights();
    RightsContext rightsContext() const;
    QString coSetupText(const char* column) const;

    MainWindowContext ctx_;
    MenuModel menus_;
    ModuleHost host_;
    bool shown_ = false;
    bool lockPayRecordUnavailable_ = false;
    bool reloginCancelled_ = false;
    bool employeeFormOpen_ = false;   // the whole-record employee form is open

    QHash<QString, QToolButton*> buttons_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> popups_;
    QLineEdit* editPeriod_ = nullptr;
    QLineEdit* editCycle_ = nullptr;
    QLabel* lblUser_ = nullptr;
    QPushButton* btnPeriod_ = nullptr;
    QPushButton* btnCycle_ = nullptr;
    QLabel* lblEmp_ = nullptr;
    QLabel* lblQuery_ = nullptr;
    QLabel* lblLock_ = nullptr;
    QLabel* lblCompany_ = nullptr;
    QPushButton* btnFaq_ = nullptr;
    QMenu* ppmPeriod_ = nullptr;
    QMenu* ppmCycle_ = nullptr;
    QTimer* timer_ = nullptr;
    qint64 employeeCount_ = 0;
};

// The entry point of the logon sequence: the main window of the session,
// shown modally until the user closes it.
int openMainWindow(const MainWindowContext& ctx);

} // namespace velto::shell
