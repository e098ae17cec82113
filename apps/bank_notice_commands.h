#pragma once
// The installation's seal of the stored mail and bank-tool passwords.

#include "bankfile/bank_secret.h"

namespace velto::common {
class SettingsFile;
}

namespace velto::app {

// The seal under the installation's random key, made (and the program's
// settings installed again) at first use.
common::SecretSeal ProgramInstallationSeal();
// The seal of the stored mail and bank-tool passwords: the same key.
bankfile::SecretSeal BankSeal();
// The text older versions derived that seal's key from (the installation's
// table password); only to seal their values again at logon.
QString LegacyBankSealKey(const common::SettingsFile& settings);

} // namespace velto::app
