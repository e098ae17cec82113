#pragma once
// The pay-processing commands of the main window: the pay run and its
// voluntary CPF run, the bonus, special, transfer and advance runs, the
// pay-record editor's commands, the time-clock and allowance imports, the
// period and record locks, and the maintenance user's run utilities.

#include "shell/main/command_table.h"

#include <functional>

namespace velto::payrun {

class PayRecordEditor;

// What the program adds to the commands: a step run on the pay-record
// editor before its form is shown (where a program puts its own
// national-service make-up pay step); empty: the editor as it is.
struct PayRunCommandHooks {
    std::function<void(PayRecordEditor& editor, shell::CommandContext& cc)> prepareEditor;
};

void RegisterPayRunCommands(shell::CommandTable& commands, PayRunCommandHooks hooks = {});

} // namespace velto::payrun
