#include "payslip_commands.h"

#include "bank_notice_commands.h"
#include "bankfile/bank_notice.h"
#include "bankfile/bank_secret.h"
#include "common/session/secret_seal.h"
#include "common/session/session.h"
#include "payslip/payslip_passwords.h"
#include "platform/error.h"

#include <optional>

namespace velto::app {

void SealPayslipPasswordsAtLogon(common::Session& s, const common::SettingsFile& settings)
{
    if (!s.Db)
        return;
    std::optional<common::SecretSeal> seal;
    try {
        seal.emplace(ProgramInstallationSeal());
    } catch (const Error&) {
        // A settings file the program may not write: the key is made (and
        // the failure shown) where a form first needs it.
        return;
    }
    payslip::SealStoredPasswords(*s.Db, *seal);
    // The mail and bank-tool passwords that older versions sealed under a
    // key derived from a setting move to the installation's own key.
    bankfile::ResealBankSecrets(*s.Db, bankfile::SecretSeal(LegacyBankSealKey(settings)), bankfile::SecretSeal(*seal));
}

} // namespace velto::app
