#pragma once
// The rules of the logon window and the change-password dialog that differ
// between the programs of the product: how many tries a showing allows,
// what is refused before a password is looked at, how a typed credential
// is judged, which secret the maintenance id logs on with, and what a new
// password must meet. The window and the dialog ask their policy at these
// points; the main program's policy is this class itself, whose every
// method is the main program's behaviour. An edition derives from it and
// overrides what it changes.

#include "shell/logon/user_logon.h"
#include "shell/users/password_change.h"

#include <QList>
#include <QString>

#include <optional>

namespace velto::db {
class Database;
}
namespace velto::common {
class CustomerProfile;
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// What a policy decision reads: the company, the messages, the settings.
struct LogonPolicyContext {
    db::Database& db;
    ui::Prompt& prompt;
    const common::SettingsFile& settings;
    QString passwordMethod;
};

// One press of the change-password dialog's OK in change mode.
struct PasswordChangeRequest {
    db::Database& db;
    ui::Prompt& prompt;
    const common::SettingsFile& settings;
    PasswordChange& change;
    PasswordTarget target;
    bool userPassword = true;     // a PASS or SYSCONT row; false: the master password
    QString loginId;              // the id typed in the logon window
    QString oldPassword;
    QString newPassword;
    QString confirmPassword;
    // The logon's kept password, which follows the new one once it is
    // stored, and the logon's customer codes; none outside a logon.
    QString* logonPassword = nullptr;
    const common::CustomerProfile* customer = nullptr;
    // Out: whether the new password was stored.
    bool stored = false;
    // Out: the policy refused the new password; the logon window's
    // password entry is then left empty.
    bool refused = false;
};

// A password asked outside the logon window's "&Login": the old password
// of the change-password dialog, the master password of the dialog before
// a guarded operation.
struct PasswordCheck {
    PasswordChange& change;
    PasswordTarget target;
    QString typed;
    // The master-password dialog also takes the installation's
    // master-password alternative (the main program's).
    bool withAlternative = false;
    // Only the master password itself, no maintenance secret: the global
    // change and the transfers into another company ask for it so.
    bool masterOnly = false;
};

// An administrator (a SYSCONT row) that a new company gets at creation,
// with a password its creator types in a dialog of this caption and text.
struct CreationAdministrator {
    QString log;
    QString userId;
    QString caption;
    QString text;
};

class LogonPolicy {
public:
    virtual ~LogonPolicy() = default;

    // Showing the logon window: the tries of a showing (L). The main
    // program allows 3.
    virtual int prepareLogonWindow(LogonPolicyContext& ctx) const;

    // The most characters the logon window's password entry takes (0: no
    // limit, the main program's).
    virtual int passwordEntryLength() const { return 0; }

    // "&Login": whether the change-password action runs before anything
    // else is checked for the typed id (none in the main program).
    virtual bool passwordChangeFirst(LogonPolicyContext& ctx, const QString& userId) const;

    // "&Login", for an id of PASS, before the first-logon and expiry
    // change: refusals (LogonRefused) that come before any password check.
    virtual void admitUser(LogonPolicyContext& ctx, const QString& userId) const;

    // "&Login": the verdict on the credential of the typed id and password,
    // with the tries of the showing. Returns the credential the close check
    // goes on with; raises LogonRefused for a refusal.
    virtual LogonCredential judgeCredential(LogonPolicyContext& ctx, const LogonCredential& credential,
                                            int tries) const;

    // Whether the typed text is the maintenance id's password: the
    // enciphered setting in the main program.
    virtual bool maintenancePasswordMatches(const common::SettingsFile& settings, const QString& typed) const;

    // The window closes (Esc, the close box) with an id and password that
    // "&Login" did not judge: the credential the close check goes on with
    // (refusals as judgeCredential's), or none, for the close check to
    // identify the user itself (the main program's).
    virtual std::optional<LogonCredential> judgeAtClose(LogonPolicyContext& ctx, const UserLogon& logon,
                                                        const QString& userId, const QString& typed,
                                                        int tries) const;

    // Whether the typed text is the password of the check's target. The
    // main program verifies it; an edition may count a failure and refuse
    // an owner who is locked out (InputError).
    virtual bool checkPassword(LogonPolicyContext& ctx, const PasswordCheck& check) const;

    // Whether the password dialogs verify the old or master password as
    // soon as its box is left (the main program's), before OK.
    virtual bool checksPasswordOnLeave() const { return true; }

    // The administrators a new company gets at creation (none in the main
    // program).
    virtual QList<CreationAdministrator> creationAdministrators() const { return {}; }

    // The change-password dialog's OK in change mode: checks, stores, and
    // says so.
    virtual void changePassword(PasswordChangeRequest& request) const;

    // The users form stored a password the administrator typed for a
    // user (its stored form).
    virtual void administratorSetPassword(db::Database& db, const QString& userId,
                                          const QString& storedPassword) const;
};

// The main program's policy.
const LogonPolicy& MainLogonPolicy();

// The master password of a company asked before an operation on it (the
// global change, a transfer into that company), judged by the policy in
// that company, where a failure is counted. An empty text matches nothing.
bool CheckCompanyMasterPassword(const LogonPolicy& policy, db::Database& company, const QString& typed,
                                const QString& passwordMethod, ui::Prompt& prompt,
                                const common::SettingsFile& settings);

} // namespace velto::shell
