#pragma once
// The catalogue of rights the user screen offers, made from the commands
// themselves: every right a command of the main window checks, under the
// heading of the button whose menu holds it, in the menus' order. The rows
// a company lacks are added at logon; rows it has are never changed, so an
// older company's own catalogue keeps its places and captions.

#include "common/commands/command_rights.h"

#include <QString>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::shell {

class MenuModel;

struct RightsCatalogueRow {
    QString category;
    int itemNo = 0;
    QString description;   // a heading, or "- <caption>" under it
    QString menu;          // the rights key
    bool write = false;
    bool del = false;
};

// The rows for the commands that the menu model reaches (the buttons as
// headings, their menus' items under them; an item's submenu under the
// item), then the rights of commands that no item runs, under a heading of
// their own. Every key once. `commands`: the command table's rights, by name.
std::vector<RightsCatalogueRow> CommandRightsCatalogue(const std::vector<CommandRights>& commands, const MenuModel& menus);

// Adds to `PASSDEF` each row whose rights key it has no row for, at a free
// place of its category; returns how many were added.
int AddMissingCatalogueRows(db::Database& db, const std::vector<RightsCatalogueRow>& rows);

} // namespace velto::shell
