#pragma once
// The login dialog: user id, password, pay period and pay cycle. A good
// logon fills the session with the user's identity, rights, employee
// filters and printer (through the logon service). Run once per logon, and
// again within a session (in re-login mode, user id fixed) by Change Period
// and Refresh Queries.

#include "shell/logon/logon_policy.h"
#include "shell/logon/forms/logon_service.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

class TFormLogin : public QDialog {
    Q_OBJECT
public:
    // Messages and the logon's question go through prompt.
    TFormLogin(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);
    // The program's prompt.
    explicit TFormLogin(common::Session& session, QWidget* parent = nullptr);

    // Re-login mode (Change Period, Refresh Queries): the user id box is
    // disabled, "&Cancel" shown and the password box holds the session's
    // LogonPassword.
    void setReloginMode(bool on);
    bool reloginMode() const { return relogin_; }
    void setReloginHost(ReloginHost* host) { reloginHost_ = host; }
    // The program's logon rules (the main program's when none is set).
    void setPolicy(const LogonPolicy* policy);
    const LogonPolicy& policy() const { return *policy_; }
    // The tries of the current showing.
    int attemptLimit() const { return attemptLimit_; }

    // The run: clears the leaving flag, shows the dialog modally, then
    // copies its period and cycle into the session. True when logged on.
    bool run();
    bool loggedOn() const { return loggedOn_; }
    QString period() const;
    QString cycle() const;
    QString userId() const;

    // Widgets, for the callers that prefill them and for tests.
    QLineEdit* editUser() const { return editUser_; }
    QLineEdit* editPwd() const { return editPwd_; }
    QLineEdit* editPeriod() const { return editPeriod_; }
    QComboBox* editCycle() const { return editCycle_; }

    // The change-password command ("Change Password").
    void changePassword();
    // The session's filters after a good logon (also run by Refresh Queries).
    void ApplyLoginEmployeeFilter();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onLogin();
    void onLogout();
    void onCancel();
    void onUserTextEdited(const QString& text);
    void periodLeft();
    void shiftPeriod(int months);
    bool closeCheck();
    void showNotices();
    // The first master password of a company that has none; false when
    // the user closed the dialog.
    bool setFirstMasterPassword();
    void fillCycles();
    LogonPolicyContext policyContext() const;

    common::Session& session_;
    ui::Prompt& prompt_;
    LogonService service_;
    bool relogin_ = false;
    ReloginHost* reloginHost_ = nullptr;
    bool firstShowDone_ = false;
    QString rememberedUser_;
    QString rememberedPeriod_;
    QString rememberedCycle_;
    const LogonPolicy* policy_ = &MainLogonPolicy();
    int attempts_ = 1;
    int attemptLimit_ = 3;
    bool leaving_ = false;
    bool loggedOn_ = false;
    bool printerFound_ = true;
    bool closing_ = false;
    // The first check's credential, for the close check of the same id
    // and password.
    std::optional<LogonCredential> pending_;
    QString pendingPassword_;

    QLineEdit* editUser_;
    QLineEdit* editPwd_;
    QLineEdit* editPeriod_;
    QToolButton* spinUp_;
    QToolButton* spinDown_;
    QComboBox* editCycle_;
    QPushButton* btnLogin_;
    QPushButton* btnLogout_;
    QPushButton* btnCancel_;
    QPushButton* btnChangePassword_;
};

// dialog.run().
bool RunLoginDialog(TFormLogin& dialog);

} // namespace velto::shell
