#pragma once
// The user-defined report commands of the main window: "Report Generator"
// (design, save and try a report) and "&Custom Report" (run a stored one).

namespace velto::common {
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports::udr {

void RegisterUdrCommands(shell::CommandTable& commands, const common::SettingsFile& settings);

} // namespace velto::reports::udr
