#pragma once
// "Leave Taken Report", "Leave Adjustment Report" and "Leave Deduction
// Report" of the leave menu: the HR report criteria window in its LEAVE,
// ADJUST and PROCLV modes.

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void registerLeaveTakenCommands(shell::CommandTable& commands);

} // namespace velto::reports
