#include "shell/users/super_user_password.h"

#include "common/session/installation_secrets.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "shell/users/password_store.h"

namespace velto::shell {

bool MaySetSuperUserPassword(const QString& userId)
{
    return userId.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0;
}

void SetSuperUserPassword(common::SettingsFile& settings, const QString& userId, const QString& password,
                          const QString& retyped, const PasswordHasher& hasher)
{
    if (!MaySetSuperUserPassword(userId))
        throw velto::Error(QStringLiteral("Only the master user may set the super user password."));
    if (password.isEmpty())
        throw velto::Error(QStringLiteral("Please enter the password."));
    if (password != retyped)
        throw velto::Error(QStringLiteral("Password verification failed!. Please re-enter the password."));
    common::StoreSettingsValue(settings, QStringLiteral("SECURITY"), QStringLiteral("SUPER_USER_PASSWORD"),
                               hasher.hash(password));
}

bool SuperUserPasswordSet(const common::SettingsFile& settings)
{
    return !settings.value(QStringLiteral("SECURITY"), QStringLiteral("SUPER_USER_PASSWORD")).trimmed().isEmpty();
}

} // namespace velto::shell
