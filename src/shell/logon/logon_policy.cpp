#include "shell/logon/logon_policy.h"

#include "platform/ui/prompt.h"
#include "shell/users/password_store.h"

namespace velto::shell {

int LogonPolicy::prepareLogonWindow(LogonPolicyContext&) const
{
    return 3;
}

bool LogonPolicy::passwordChangeFirst(LogonPolicyContext&, const QString&) const
{
    return false;
}

void LogonPolicy::admitUser(LogonPolicyContext&, const QString&) const {}

LogonCredential LogonPolicy::judgeCredential(LogonPolicyContext&, const LogonCredential& c, int) const
{
    switch (c.kind) {
    case LogonCredential::Kind::SystemControl:
        break;
    case LogonCredential::Kind::User:
    case LogonCredential::Kind::Master:
        if (!c.matches)
            throw LogonRefused(QStringLiteral("Invalid Password !"));
        break;
    case LogonCredential::Kind::Maintenance:
        if (!c.matches)
            throw LogonRefused(QString());
        break;
    case LogonCredential::Kind::None:
        throw LogonRefused(QStringLiteral("Invalid ID !"));
    }
    return c;
}

bool LogonPolicy::maintenancePasswordMatches(const common::SettingsFile& settings, const QString& typed) const
{
    return MatchesSecret(typed, MaintenancePassword(settings));
}

void LogonPolicy::changePassword(PasswordChangeRequest& r) const
{
    if (r.userPassword) {
        if (r.change.matchesTarget(r.target, r.oldPassword) && r.newPassword == r.confirmPassword) {
            r.change.storeUserPassword(r.target, r.newPassword, r.session);
            r.stored = true;
            r.prompt.info(QStringLiteral("User password has been changed "));
        }
    } else if (r.change.matchesMaster(r.target, r.oldPassword, false) && r.newPassword == r.confirmPassword) {
        r.change.storeMasterPassword(r.newPassword, r.session);
        r.stored = true;
        r.prompt.info(QStringLiteral("Master password has been changed "));
    }
}

void LogonPolicy::administratorSetPassword(db::Database&, const QString&, const QString&) const {}

const LogonPolicy& MainLogonPolicy()
{
    static const LogonPolicy policy;
    return policy;
}

} // namespace velto::shell
