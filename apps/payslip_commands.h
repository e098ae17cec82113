#pragma once
// The payslip passwords sealed at logon under the program's installation
// key; the payslip commands themselves are registered by the payslip forms
// library.

#include "payslip/forms/payslip_commands.h"

namespace velto::common {
class Session;
class SettingsFile;
}

namespace velto::app {

// Seals the clear e-payslip passwords of the company once (when the
// installation has its sealing key).
void SealPayslipPasswordsAtLogon(common::Session& s, const common::SettingsFile& settings);

using payslip::PayslipContextOf;

} // namespace velto::app
