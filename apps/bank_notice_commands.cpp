/*
 * Supplies the seal for stored passwords, taken from the program settings when configured there
 * and otherwise obtained through a settings copy that is installed again.
 */
#include "bank_notice_commands.h"

#include "bankfile/bank_secret.h"
#include "common/session/cipher.h"
#include "common/session/installation_secrets.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"

namespace velto::app {

common::SecretSeal ProgramInstallationSeal()
{
    if (common::SecretSeal::configured(common::settings()))
        return common::SecretSeal::fromSettings(common::settings());
    // InstallationSeal works on this local copy, so setSettings has to put it back before the seal
    // is used.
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

} // namespace velto::app
