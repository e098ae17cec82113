#pragma once
// The pay-processing commands of the main window: the pay run and its
// voluntary CPF run, the bonus, special, transfer and advance runs, the
// pay-record editor's commands, the time-clock and allowance imports, the
// period and record locks, and the maintenance user's run utilities.

#include "shell/main/command_table.h"

namespace velto::payrun {

void RegisterPayRunCommands(shell::CommandTable& commands);

} // namespace velto::payrun
