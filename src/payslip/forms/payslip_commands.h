#pragma once
// The payslip commands of the main window's payroll report menu: "Pay-Slip",
// "Pay Advice" and the checking report, each the payslip form for the
// session's period.

#include "common/commands/forms/command_table.h"
#include "common/files/outside_programs.h"
#include "common/session/secret_seal.h"
#include "payslip/payslip_context.h"

#include <functional>

namespace velto::common {
class Session;
}
namespace velto::db {
struct ConnectionSettings;
}

namespace velto::payslip {

// What the payslip form reaches outside the payslip and bank libraries,
// handed in by the program.
struct PayslipCommandHooks {
    // The installation's sealing key, made at its first use; it seals the
    // payslip passwords and, as the bank seal, the stored mail passwords.
    std::function<common::SecretSeal()> installationSeal;
    // The company connection a library called through the loader works on.
    std::function<common::LibraryConnection(const db::ConnectionSettings& company)> libraryConnection;
    // Whether the payslip dialog opens with its e-payslip document box ticked.
    bool ePayslipDocumentTicked = true;
};

void RegisterPayslipCommands(shell::CommandTable& commands, PayslipCommandHooks hooks);

// The payslip services' context of the logged-on session.
PayslipContext PayslipContextOf(const common::Session& s);

} // namespace velto::payslip
