#pragma once
// The claim commands of the main window: "Claim Record", "Process Claim
// Entitlement", "Training Course Claim Table" and "Course Fee Table".

#include <memory>

namespace velto::employee {
class ClaimEntitlementService;
}
namespace velto::shell {
class CommandTable;
struct CommandContext;
}
namespace velto::ui {
class Progress;
}
namespace velto::editions {
class Edition;
}

namespace velto::app {

// The edition gives the claim record form.
void registerClaimCommands(shell::CommandTable& commands, const editions::Edition& edition);

// The recomputation of one employee's yearly claim entitlements that the
// employee form's save runs, with the edition's claim diagnostics.
std::unique_ptr<employee::ClaimEntitlementService> makeEmployeeClaimEntitlement(shell::CommandContext& cc,
                                                                                ui::Progress& progress,
                                                                                const editions::Edition& edition);

} // namespace velto::app
