#pragma once
// The work table of one user-defined report run: the sort fields of the
// run's sort key, the row number ID, one field per report column
// ("field4", ...), COL1, COL2, HIDE_WAGE, EMP_NAME and EMP_NO. It is a
// temporary table of the run's connection, made per run and dropped when
// its owner goes, however the run ends.

#include "reports/udr/definitions.h"
#include "platform/db/schema.h"

#include <QString>
#include <QStringList>
#include <QDateTime>

namespace velto::db {
class Database;
}

namespace velto::reports::udr {

// The shape of the work table, from the report's columns and sort key.
struct WorkTableLayout {
    db::TableDef def;                  // name "#TEMP_..."
    QList<ReportColumn> printed;       // the columns with a field, in order
    QStringList sortFields;            // "field1" .. of the key
    // Messages of columns that got no field or a fallback one.
    QStringList messages;
};

// "#TEMP_" + the user id without blanks + "YYMMDDHHNNSS" of the time.
QString WorkTableName(const QString& userId, const QDateTime& at);
// In mail-merge mode date columns are text of the column's width.
WorkTableLayout BuildWorkTableLayout(const QString& tableName, int sortKey, const QList<ReportColumn>& columns,
                                     bool mailMerge);

// The ORDER BY text of the sorted read, from checked work-column names only:
// the base of the key, then the report's sort columns (each one of the
// report's work columns, else InputError).
QString WorkTableOrderClause(int sortKey, bool descending, const QString& column1, const QString& column2,
                             const WorkTableLayout& layout);

// Owns the temporary table: created in the constructor, dropped in the
// destructor (errors of the drop ignored) unless released to a caller.
class WorkTable {
public:
    WorkTable(db::Database& db, const db::TableDef& def);
    ~WorkTable();
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;
    const QString& name() const { return name_; }
    // Drops the table now.
    void drop();

private:
    db::Database& db_;
    QString name_;
    bool dropped_ = false;
};

} // namespace velto::reports::udr
