#pragma once
// The main window's commands of the checking reports: the overtime, shift,
// no-pay and rest-day check ("Check Data Entry", "Rate List"), the
// allowance and deduction checking report and its diem variant, and the
// RMB tax report. Each runs with the read right of its own menu item.

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void RegisterCheckingReportCommands(shell::CommandTable& commands);

} // namespace velto::reports
