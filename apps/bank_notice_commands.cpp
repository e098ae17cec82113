#include "bank_notice_commands.h"

#include "bankfile/bank_secret.h"
#include "bankfile/forms/TForm1CycleLock.h"
#include "bankfile/forms/TFormEmail.h"
#include "common/audit/audit.h"
#include "common/session/cipher.h"
#include "common/session/installation_secrets.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"

namespace velto::app {

common::SecretSeal ProgramInstallationSeal()
{
    if (common::SecretSeal::configured(common::settings()))
        return common::SecretSeal::fromSettings(common::settings());
    common::SettingsFile settings = common::settings();
    common::SecretSeal seal = common::InstallationSeal(settings);
    common::setSettings(settings);
    return seal;
}

bankfile::SecretSeal BankSeal()
{
    return bankfile::SecretSeal(ProgramInstallationSeal());
}

QString LegacyBankSealKey(const common::SettingsFile& settings)
{
    return QStringLiteral("velto-bank-seal:") + common::StoredTablePassword(settings);
}

void registerBankNoticeCommands(shell::CommandTable& commands, const common::SettingsFile&)
{
    commands.registerCommand(QStringLiteral("LOCKBANK"), [](shell::CommandContext& cc) {
        bankfile::TForm1CycleLock form(cc.db, common::AuditContext::of(cc.session), cc.prompt, cc.window);
        form.exec();
    });
    commands.registerCommand(QStringLiteral("EMAILSETUP"), [](shell::CommandContext& cc) {
        const bankfile::SecretSeal seal = BankSeal();
        bankfile::TFormEmail form(cc.db, seal, cc.prompt, cc.window);
        form.exec();
    });
}

} // namespace velto::app
