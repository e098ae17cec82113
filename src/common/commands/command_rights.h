#pragma once
// A command's name and the right it checks, without the form it opens:
// what the core side lists of the main window's commands (the user
// screen's rights catalogue). The command table itself, which hands each
// form the logon's session, is on the forms side
// (common/commands/forms/command_table.h) and gives out these rows.

#include "common/session/command_right.h"

#include <QString>

namespace velto::shell {

struct CommandRights {
    QString menuKey;                   // the item or button that runs it
    // The right it checks, its key filled (the menu key where the command
    // named none).
    common::MenuRight right;
    // One form for many items: the right checked is that of the item that
    // runs it, not `right`.
    bool rightOfItem = false;
    // Its caption in the user screen's rights list where no menu item
    // names it (empty: the item's caption, else the key).
    QString caption;
};

} // namespace velto::shell
