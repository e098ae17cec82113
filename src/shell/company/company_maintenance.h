#pragma once
// The company window's maintenance key: the next logon runs the newest
// minor-version steps of the upgrade chain again.
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// Sets `PAYPARA`.`MINOR_VERSION` to 14, so that every minor-version step
// above it runs again at the next logon. On a free-table installation
// (dictionary off) each parameter table that exists is reported with
// "Tablename <name> ok " first.
void ReactivateMinorVersionSteps(db::Database& company, bool dictionary, ui::Prompt& prompt);

} // namespace velto::shell
