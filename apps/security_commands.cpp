#include "security_commands.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/password_store.h"
#include "shell/users/super_user_password.h"

namespace velto::app {

void registerSecurityCommands(shell::CommandTable& commands)
{
    commands.registerCommand(QStringLiteral("SuperUserPassword1"), [](shell::CommandContext& cc) {
        common::Session& s = cc.session;
        if (!shell::MaySetSuperUserPassword(s.UserId)) {
            cc.prompt.error(QStringLiteral("Only the master user may set the super user password."));
            return;
        }
        const shell::PasswordHasher hasher(common::settings());
        const QString userId = s.UserId;
        shell::TFormNewPassword form(
            QStringLiteral("Super User Password"),
            shell::SuperUserPasswordSet(common::settings()) ? QStringLiteral("Enter the new super user password")
                                          : QStringLiteral("No super user password is set yet. Enter one"),
            [&hasher, userId](const QString& password, const QString& confirm) {
                if (password.size() < 6)
                    throw InputError(QStringLiteral("The password must have at least 6 characters."));
                // The program's settings take the new hash at once: the
                // employee form checks against them.
                common::SettingsFile settings = common::settings();
                shell::SetSuperUserPassword(settings, userId, password, confirm, hasher);
                common::setSettings(settings);
            },
            cc.prompt, cc.window);
        form.setObjectName(QStringLiteral("TFormSuperUserPassword"));
        if (form.exec() == QDialog::Accepted) {
            common::AppendAuditDet(s.auditTables().TableAuditHD, s, QStringLiteral("Super User Password"), QString());
            cc.prompt.info(QStringLiteral("The super user password is changed."));
        }
    });
}

} // namespace velto::app
