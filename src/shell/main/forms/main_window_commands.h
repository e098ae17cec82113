#pragma once
// The main window's own items as commands of the table: the period and
// company choices, the user and audit screens, the outside programs and the
// module library's forms run, like every other item, after the command
// runner's right check.

namespace velto::shell {

class CommandTable;

// Registers the window's own items; a forms library that registers a
// command of the same name afterwards replaces it.
void RegisterMainWindowCommands(CommandTable& table);

} // namespace velto::shell
