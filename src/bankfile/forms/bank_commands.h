#pragma once
// The bank commands of the main window: the bank file exports, the payroll
// check, the bank file cycle lock and the e-mail set-up of the first file's
// notice.

#include "bankfile/bank_secret.h"
#include "common/commands/forms/command_table.h"

#include <functional>

namespace velto::bankfile {

// seal: the installation's seal of the stored mail and bank-tool
// passwords, made by the program at first use.
void RegisterBankCommands(shell::CommandTable& commands, std::function<SecretSeal()> seal);

} // namespace velto::bankfile
