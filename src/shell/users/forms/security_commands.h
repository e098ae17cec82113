#pragma once
// The tools menu's "Super User Password": the master user sets the password
// that the employee form's irreversible functions ask for.

#include "common/commands/forms/command_table.h"

namespace velto::shell {

void RegisterSecurityCommands(CommandTable& commands);

} // namespace velto::shell
