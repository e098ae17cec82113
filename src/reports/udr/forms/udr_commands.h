#pragma once
// The user-defined report commands of the main window: "Report Generator"
// (design, save and try a report) and "&Custom Report" (run a stored one).

#include "reports/udr/udr_print_service.h"

namespace velto::common {
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
struct CommandContext;
}

namespace velto::reports::udr {

// The logon's values for a run of a stored report from a command: the
// session, the HR columns' preparation, the output folder under the
// report folder.
PrintContext PrintContextOf(const shell::CommandContext& cc, const QString& reportFolder, const QString& maintenanceUserId);

void RegisterUdrCommands(shell::CommandTable& commands, const common::SettingsFile& settings);

} // namespace velto::reports::udr
