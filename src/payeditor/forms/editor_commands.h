#pragma once
// The pay-record editor's commands of the main window: "Modify Pay Record"
// and its bonus, special and claim variants.

#include "common/commands/forms/command_table.h"

#include <functional>

namespace velto::payrun {

class PayRecordEditor;

// What the program adds to the commands: a step run on the pay-record
// editor before its form is shown (where a program puts its own
// national-service make-up pay step); empty: the editor as it is.
struct PayRunCommandHooks {
    std::function<void(PayRecordEditor& editor, shell::CommandContext& cc)> prepareEditor;
};

void RegisterPayRecordEditorCommands(shell::CommandTable& commands, PayRunCommandHooks hooks = {});

} // namespace velto::payrun
