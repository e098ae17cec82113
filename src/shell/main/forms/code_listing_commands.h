#pragma once
// The code listings of the report menu's "Code Table" items: one dialog
// for every item, checked with the right of the item that runs it.

#include "common/commands/forms/command_table.h"

namespace velto::shell {

// "TRptParamCode": the listing of the category the item hands over.
void RegisterCodeListingCommands(CommandTable& commands);

} // namespace velto::shell
