#pragma once
// The company tables and columns of the strict logon that the logon's
// upgrade adds: the password history USEPS, the user name PASS_NAME widened
// to 40 characters, and the PASS columns WIN_ID and PWD_DEACTIVATED_DATE.

#include <QString>

namespace velto::db {
class Database;
}
namespace velto::dbupgrade {
struct UpgradeContext;
class UpgradeChain;
}

namespace velto::editions::strict {

// The size of a field as the database holds it (characters for a
// character field); fails when the table or field does not exist.
int FieldSize(db::Database& db, const QString& table, const QString& field);

// The step; true when it changed the database. A failure names the step
// "UPDATE Pass".
bool AddStrictLogonColumns(dbupgrade::UpgradeContext& ctx);

// The chain with the step.
void AddStrictLogonSteps(dbupgrade::UpgradeChain& chain);

} // namespace velto::editions::strict
