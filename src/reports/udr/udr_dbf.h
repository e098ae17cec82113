#pragma once
// The DBF copy of a user-defined report's work table: every column as the
// run filled it, one record per work row in the order the rows were made,
// written as a dBASE III table for a user's own database or spreadsheet.

#include <QString>

namespace velto::db {
class Database;
class TableDef;
}

namespace velto::reports::udr {

// Writes the work table `table` of layout `def` (the run's temporary
// table, on `db`) to `path`. A failure raises Error with the reason,
// " Tablename " and the work table's name; nothing is left at `path` then.
void WriteWorkTableDbf(db::Database& db, const db::TableDef& def, const QString& table, const QString& path);

} // namespace velto::reports::udr
