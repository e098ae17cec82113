#pragma once
// The report menu's statutory reports with their own dialogs: the levy
// report ("SDF/FWL"), the MSO and SRS checking workbooks.

namespace velto::common {
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void RegisterStatutoryReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings);

} // namespace velto::reports
