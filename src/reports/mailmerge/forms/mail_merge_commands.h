#pragma once
// "Mail Merge" of the report menu: the mail-merge window, with the read
// right of its menu item.

namespace velto::common {
class SettingsFile;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports::mailmerge {

void RegisterMailMergeCommands(shell::CommandTable& commands, const common::SettingsFile& settings);

} // namespace velto::reports::mailmerge
