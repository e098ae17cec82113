#pragma once
// The claim commands of the main window: "Claim Record", "Process Claim
// Entitlement", "Training Course Claim Table", "Course Fee Table" and the
// year-to-date claim report, and the recomputation of one employee's yearly
// claim entitlements that the employee form's save runs.

#include "common/commands/forms/command_table.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace velto::common {
class Session;
}
namespace velto::employee {
class ClaimEntitlementService;
}
namespace velto::ui {
class Progress;
}

namespace velto::claims {

struct ClaimContext;
struct ClaimFormOptions;
class ClaimService;

// What the claim forms reach in the subsystems above them, handed in by the
// program.
struct ClaimCommandHooks {
    // The installation's maintenance user id, read when a context is made.
    std::function<QString()> maintenanceUserId;
    // The program's own preparation of the claim form's and the
    // entitlement run's context (its claim diagnostics).
    std::function<void(ClaimContext& context)> prepareContext;
    // The program's claim record form over its service, shown modally: the
    // employee it was on when it closed ("" when none).
    std::function<QString(shell::CommandContext& cc, ClaimService& service, const ClaimFormOptions& options)>
        showClaimForm;
    // The employee search: the chosen employee number, empty when the
    // dialog is cancelled.
    std::function<QString(common::Session& session, QWidget* parent)> searchEmployee;
};

void RegisterClaimCommands(shell::CommandTable& commands, ClaimCommandHooks hooks);

// The claim entitlement recomputation of the employee form's save, for the
// session of the command that opened the form.
std::unique_ptr<employee::ClaimEntitlementService> MakeEmployeeClaimEntitlement(shell::CommandContext& cc,
                                                                                ui::Progress& progress,
                                                                                ClaimCommandHooks hooks);

} // namespace velto::claims
