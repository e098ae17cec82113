#include "shell/users/forms/security_commands.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/password_store.h"
#include "shell/users/super_user_password.h"

namespace velto::shell {

void RegisterSecurityCommands(CommandTable& commands)
{
    CommandSpec spec;
    spec.menuKey = QStringLiteral("SuperUserPassword1");
    spec.factory = [](CommandContext& cc) {
        common::Session& s = cc.session;
        if (!MaySetSuperUserPassword(s.UserId)) {
            cc.prompt.error(QStringLiteral("Only the master user may set the super user password."));
            return;
        }
        const PasswordHasher hasher(common::settings());
        const QString userId = s.UserId;
        TFormNewPassword form(
            QStringLiteral("Super User Password"),
            SuperUserPasswordSet(common::settings()) ? QStringLiteral("Enter the new super user password")
                                          : QStringLiteral("No super user password is set yet. Enter one"),
            [&hasher, userId](const QString& password, const QString& confirm) {
                if (password.size() < 6)
                    throw InputError(QStringLiteral("The password must have at least 6 characters."));
                // The program's settings take the new hash at once: the
                // employee form checks against them.
                common::SettingsFile settings = common::settings();
                SetSuperUserPassword(settings, userId, password, confirm, hasher);
                common::setSettings(settings);
            },
            cc.prompt, cc.window);
        form.setObjectName(QStringLiteral("TFormSuperUserPassword"));
        if (form.exec() == QDialog::Accepted) {
            common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Super User Password"), QString());
            cc.prompt.info(QStringLiteral("The super user password is changed."));
        }
    };
    commands.add(std::move(spec));
}

} // namespace velto::shell
