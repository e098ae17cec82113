#pragma once
// "Graphical Analysis ": the payroll charts window, with the action line
// "Graphical Representation Log in" written after it closes.

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void registerChartCommands(shell::CommandTable& commands);

} // namespace velto::reports
