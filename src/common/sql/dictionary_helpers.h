#pragma once
// Table and column tests, table copies and one-value reads over a company
// database.
//
// Our company databases are all of one kind: the schema is known to the
// database's own catalogue, so the "data dictionary" behaviour applies
// everywhere (table names compared exactly as the database holds them,
// upper case). Table passwords and dictionary grants have no counterpart:
// access is the database user's, so those arguments are accepted and
// ignored.

#include "platform/db/value.h"

#include <QString>

namespace velto::db {
class Database;
class Record;
class Table;
}
namespace velto::ui {
class Progress;
}

namespace velto::common {

// True when the table exists under exactly this name (our tables are named
// in upper case, so "employee" is not "EMPLOYEE"). Database errors pass on.
bool TableExists(db::Database& db, const QString& table, bool setPassword = false);

// True when the table has the column (case-insensitive, as a field lookup
// by name). A missing table raises db::DbError.
bool FieldExists(db::Database& db, const QString& table, const QString& column, bool setPassword = false);

// Grants the program's user group its rights on a new table. Access to our
// databases is granted per database user when the database is created, so
// there is nothing to grant per table; kept so that table-creating steps
// read as they always did.
void GrantTableRights(db::Database& db, const QString& table);

// Replaces the rows of the table on the target by those of the source: the
// target's rows are deleted one by one, then CopyAllRows. No transaction: a
// stop (Esc) or an error leaves the rows copied so far.
void CopyTableBetween(db::Database& source, db::Database& target, const QString& table,
                      velto::ui::Progress& progress);

// Copies every row of the source cursor (from its first row) to the target
// with the progress window ("Copy Data in progress!"), stopping when the
// user stops the run.
void CopyAllRows(db::Database& sourceDb, db::Table& source, db::Database& targetDb, db::Table& target,
                 velto::ui::Progress& progress);

// Appends one row to the target: every column of the source's current row
// whose name the target also has receives the source's value (as text for
// the target's text columns); posts it.
void CopyRecordFields(db::Database& sourceDb, db::Table& source, db::Database& targetDb, db::Table& target);

// Runs the SQL and stores the named column of its first row in the result
// (null when there is no row). On an error the result is left as it was and
// db::DbError is raised with the driver's message, " SQL : " and the SQL
// text.
void SqlScalarValue(db::Database& db, const QString& sql, const QString& column, db::Value& result);

} // namespace velto::common
