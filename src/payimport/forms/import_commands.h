#pragma once
// The imports' commands of the main window: the time-clock interface and
// the bonus and allowance data import.

#include "common/commands/forms/command_table.h"

namespace velto::payrun {

void RegisterImportCommands(shell::CommandTable& commands);

} // namespace velto::payrun
