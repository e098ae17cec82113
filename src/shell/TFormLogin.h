#pragma once
// The login dialog: user id, password, pay period and pay cycle. A good
// logon fills the session with the user's identity, rights, employee
// filters and printer. Run once per logon, and again within a session (in
// re-login mode, user id fixed) by Change Period and Refresh Queries.

#include "common/sql_filter.h"

#include <QDialog>
#include <QString>
#include <QStringList>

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

namespace velto::shell {

// The caption of a cycle code on the main window: "M" "Mid", "1".."6"
// "Week" + digit, anything else "End".
QString CycleCaption(const QString& cycle);
// The next or previous month of a period "YYYYMM".
QString ShiftPeriod(const QString& period, int months);

// The employees over which the login initialisation runs at a re-login:
// every employee of the company.
common::SqlFilter ReloginInitialisationSql();
// The main window's employee query after a re-login: the employees of the
// query profile, through the user's EMPSERV rows when the profile tests
// their columns; every employee when the profile is blank.
common::SqlFilter ReloginEmployeeSql(const QString& userId, const common::SqlFilter& queryProfile);

// What a re-login asks of the main window, which installs itself on the
// dialog before running it in re-login mode.
class ReloginHost {
public:
    virtual ~ReloginHost() = default;
    // The login initialisation for the user over the employees sql selects.
    virtual void runLoginInitialisation(const QString& userId, const common::SqlFilter& sql) = 0;
    // Makes sql the main window's employee query and opens it.
    virtual void setEmployeeQuery(const common::SqlFilter& sql) = 0;
};

class TFormLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogin(common::Session& session, QWidget* parent = nullptr);

    // Re-login mode (Change Period, Refresh Queries): the user id box is
    // disabled, "&Cancel" shown and the password box holds the session's
    // LogonPassword.
    void setReloginMode(bool on);
    bool reloginMode() const { return relogin_; }
    void setReloginHost(ReloginHost* host) { reloginHost_ = host; }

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
    enum class Kind { None, SystemControl, User, Master, Maintenance };
    struct Credential {
        Kind kind = Kind::None;
        QString userId;
        QString typed;
        bool matches = false;
        bool legacy = false;   // stored in an older form: replace by a hash
        qint64 rid = 0;
        QString log;           // SYSCONT.LOG
    };

    Credential identify(const QString& userId, const QString& typed);
    void onLogin();
    void onLogout();
    void onCancel();
    void onUserTextEdited(const QString& text);
    void periodLeft();
    void shiftPeriod(int months);
    bool closeCheck();
    bool logOnOrdinaryUser(const Credential& c);
    void upgradeLegacyPassword(const Credential& c);
    void logOnUnfiltered(const Credential& c, const QString& id, bool viewOnly);
    void finishChecks();
    void fillCycles();

    common::Session& session_;
    db::Database& db_;
    bool relogin_ = false;
    ReloginHost* reloginHost_ = nullptr;
    bool firstShowDone_ = false;
    QString rememberedUser_;
    QString rememberedPeriod_;
    QString rememberedCycle_;
    int attempts_ = 1;
    const int attemptLimit_ = 3;
    bool leaving_ = false;
    bool loggedOn_ = false;
    bool printerFound_ = true;
    bool closing_ = false;
    Credential pending_;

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
