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

std::optional<LogonCredential> LogonPolicy::judgeAtClose(LogonPolicyContext&, const UserLogon&, const QString&,
                                                         const QString&, int) const
{
    return std::nullopt;
}

bool LogonPolicy::checkPassword(LogonPolicyContext&, const PasswordCheck& c) const
{
    if (c.target.kind == PasswordTarget::Kind::Master && !c.masterOnly)
        return c.change.matchesMaster(c.target, c.typed, c.withAlternative);
    return c.change.matchesTarget(c.target, c.typed);
}

bool LogonPolicy::maintenancePasswordMatches(const common::SettingsFile& settings, const QString& typed) const
{
    return MatchesSecret(typed, MaintenancePassword(settings));
}

void LogonPolicy::changePassword(PasswordChangeRequest& r) const
{
    LogonPolicyContext ctx{r.db, r.prompt, r.settings, QString()};
    if (r.userPassword) {
        if (checkPassword(ctx, {r.change, r.target, r.oldPassword}) && r.newPassword == r.confirmPassword) {
            r.change.storeUserPassword(r.target, r.newPassword, r.logonPassword);
            r.stored = true;
            r.prompt.info(QStringLiteral("User password has been changed "));
        }
    } else if (checkPassword(ctx, {r.change, r.target, r.oldPassword}) && r.newPassword == r.confirmPassword) {
        r.change.storeMasterPassword(r.newPassword, r.logonPassword);
        r.stored = true;
        r.prompt.info(QStringLiteral("Master password has been changed "));
    }
}

void LogonPolicy::administratorSetPassword(db::Database&, const QString&, const QString&) const {}

bool CheckCompanyMasterPassword(const LogonPolicy& policy, db::Database& company, const QString& typed,
                                const QString& passwordMethod, ui::Prompt& prompt,
                                const common::SettingsFile& settings)
{
    if (typed.isEmpty())
        return false;
    PasswordChange change(company, passwordMethod, settings);
    LogonPolicyContext ctx{company, prompt, settings, passwordMethod};
    PasswordCheck check{change, PasswordTarget::master(), typed};
    check.masterOnly = true;
    return policy.checkPassword(ctx, check);
}

const LogonPolicy& MainLogonPolicy()
{
    static const LogonPolicy policy;
    return policy;
}

} // namespace velto::shell
