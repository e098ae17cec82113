#pragma once
// The leave commands of the main window: "Leave Record" and the mobile
// approvals, "Leave Entitlement" and its anniversary-period run, "Leave
// Utility", "Leave Adjustment Record", "Leave Administration" and the
// allocation band editors.

#include "common/commands/forms/command_table.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Progress;
}

namespace velto::leave {

class LeaveEntitlementEngine;

// What the leave forms reach in the subsystems above them, handed in by the
// program.
struct LeaveCommandHooks {
    // The employee search: the chosen employee number, empty when the
    // dialog is cancelled.
    std::function<QString(common::Session& session, QWidget* parent)> searchEmployee;
    // The installation's maintenance user id, read when a form opens.
    std::function<QString()> maintenanceUserId;
    // The lines of a batch written to the user's error log and its listing
    // shown.
    std::function<void(shell::CommandContext& cc, const QStringList& lines)> showErrorLog;
};

void RegisterLeaveCommands(shell::CommandTable& commands, LeaveCommandHooks hooks);

// The session's leave entitlement engine: its connection, user, period,
// customer words and rights on the leave entitlement menu item.
std::unique_ptr<LeaveEntitlementEngine> MakeSessionLeaveEngine(shell::CommandContext& cc, ui::Progress& progress);

} // namespace velto::leave
