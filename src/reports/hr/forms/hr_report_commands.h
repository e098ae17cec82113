#pragma once
// The commands of the HR reports of the report menu: career progression
// (through the HR report criteria dialog), the staff turnover report by
// straight method and by moving average, and the gross rate pay checking
// report; each with the read right of its menu item.

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void registerHrReportCommands(shell::CommandTable& commands);

} // namespace velto::reports
