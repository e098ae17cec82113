#pragma once
// The report menu's employee reports: the profile ("Main Information"), the
// allowance detail ("Update Allowance && Deduction"), the allowance and
// deduction listing ("Listing") and the four quick employee lists. Each
// runs with the read right of its own menu item.

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void registerEmployeeReportCommands(shell::CommandTable& commands);

} // namespace velto::reports
