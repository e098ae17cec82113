#pragma once
// The CPF Board's file commands of the main window: the EDI files ("CPF
// LINE" and its MSO and voluntary kinds), the submission files ("CPF PAL"
// and its kinds, the diskette return) and the payment advice.

#include "common/commands/forms/command_table.h"

namespace velto::cpf {

void RegisterCpfCommands(shell::CommandTable& commands);

} // namespace velto::cpf
