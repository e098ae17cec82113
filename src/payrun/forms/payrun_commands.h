#pragma once
// The pay-processing commands of the main window: the pay run and its
// voluntary CPF run, the bonus, special, transfer and advance runs, the
// period and record locks, and the maintenance user's run utilities. The
// pay-record editor and the imports register their own.

#include "common/commands/forms/command_table.h"

namespace velto::payrun {

void RegisterPayRunCommands(shell::CommandTable& commands);

// "Pay Record" and "Process Voluntary CPF": the pay-run form for the
// session's period and cycle.
void OpenPayRunForm(shell::CommandContext& cc, bool voluntaryCpf);

} // namespace velto::payrun
