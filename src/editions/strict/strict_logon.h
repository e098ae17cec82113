#pragma once
// The strict logon: the company's number of tries (PAYPARA.ATTEMPT, at
// least 3), a per-day count of failed logons with lock-out, a refusal of
// users whose access is pending approval, the expiry of the master
// password, and the password rules with their history on every change.
//
// Ids without a PASS row (administrators of SYSCONT, MASTER and the
// maintenance id) have their failures counted too, in the audit rows
// (AUDITDET "Logon failed" / "Logon"), and are locked out for the rest of a
// day like any user. Every other place that asks a password (the
// change-password dialog's old password, the master-password dialog before
// the user maintenance and the company window's guarded operations, the
// window closed without "&Login") is judged the same way, and a failure is
// counted in one statement, so that logons at the same moment each count.
// The maintenance id logs on only with its own hashed
// credential from the settings ([SECURITY] MAINTENANCE_PASSWORD_HASH); an
// empty setting lets it in nowhere.

#include "shell/logon/logon_policy.h"

#include <QDate>
#include <QString>

namespace velto::editions::strict {

inline constexpr const char* LockedOutMessage =
    "Exceeded maximum tries. Your access right has been locked out. Please contact HR dept to release the lock.";
inline constexpr const char* NotApprovedMessage =
    "Your access right is not approved by the Administrator!. Please contact the Administrator for assistance.";
inline constexpr const char* InvalidUserPasswordMessage = "ERR 1003 Invalid Userid/Password!";

// The tries of a showing: ATTEMPT, raised to 3 when it is 3 or less.
int LogonTries(db::Database& db);

class StrictLogonPolicy : public shell::LogonPolicy {
public:
    int prepareLogonWindow(shell::LogonPolicyContext& ctx) const override;
    int passwordEntryLength() const override { return 20; }
    bool passwordChangeFirst(shell::LogonPolicyContext& ctx, const QString& userId) const override;
    void admitUser(shell::LogonPolicyContext& ctx, const QString& userId) const override;
    shell::LogonCredential judgeCredential(shell::LogonPolicyContext& ctx, const shell::LogonCredential& credential,
                                           int tries) const override;
    bool maintenancePasswordMatches(const common::SettingsFile& settings, const QString& typed) const override;
    std::optional<shell::LogonCredential> judgeAtClose(shell::LogonPolicyContext& ctx,
                                                       const shell::UserLogon& logon, const QString& userId,
                                                       const QString& typed, int tries) const override;
    // Every check counts a failure and refuses a locked-out owner, as the
    // logon does: a PASS user on the row, the others in the audit rows
    // (the master password as "MASTER").
    bool checkPassword(shell::LogonPolicyContext& ctx, const shell::PasswordCheck& check) const override;
    bool checksPasswordOnLeave() const override { return false; }
    // The administrator ADMIN, with the password its creator types.
    QList<shell::CreationAdministrator> creationAdministrators() const override;
    void changePassword(shell::PasswordChangeRequest& request) const override;
    void administratorSetPassword(db::Database& db, const QString& userId,
                                  const QString& storedPassword) const override;

    // The day the counts are kept for (today; tests move it).
    virtual QDate today() const { return QDate::currentDate(); }
};

// The failures of an id without a PASS row counted today since its last
// good logon of the day.
int FailuresToday(db::Database& db, const QString& userId, const QDate& today);

} // namespace velto::editions::strict
