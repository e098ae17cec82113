#pragma once
// What the report parameter form reads from the company and keeps there:
// the department and cost-centre codes it offers, and the register format it
// remembers between runs (PAYPARA.NUMERIC4, where PAYPARA has the column).

#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::reports {

// The codes of a CODE category ("CST", "DEP"), in code order.
QStringList CodesOfCategory(db::Database& db, const QString& category);
// The register format chosen last time; empty when none is kept.
std::optional<int> RememberedRegisterFormat(db::Database& db);
void RememberRegisterFormat(db::Database& db, int format);

} // namespace velto::reports
