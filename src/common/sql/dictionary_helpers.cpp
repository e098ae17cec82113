/*
 * Tests for tables and columns, copies rows between databases and reads single values. The copy
 * functions build on each other: `CopyTableBetween` empties the target and calls `CopyAllRows`,
 * which shares the row writer `dictCopyRow` with `CopyRecordFields`. What gets copied is decided
 * by the column names both tables have, as listed by `dictSharedColumns`.
 */
#include "common/sql/dictionary_helpers.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QList>

namespace velto::common {

bool TableExists(db::Database& db, const QString& table, bool /*setPassword*/)
{
    // Our tables are created with upper-case names; a name spelled any other
    // way is not the table's name.
    if (table.isEmpty() || table != table.toUpper())
        return false;
    return db.tableExists(table);
}

bool FieldExists(db::Database& db, const QString& table, const QString& column, bool /*setPassword*/)
{
    if (!db.tableExists(table))
        throw db::DbError(QStringLiteral("Table not found: ") + table, QStringLiteral("SELECT * FROM ") + table);
    return db.columnExists(table, column);
}

void GrantTableRights(db::Database& /*db*/, const QString& /*table*/)
{
    // Rights are those of the database user the program connects as; a
    // new table needs no grant of its own.
}

namespace {

// A column present in both tables; `text` is set from the target's type, since that side receives
// the value.
struct DictCopyColumn {
    QString name;
    bool text;
};

// Lists the shared columns in the target's order. Names are compared exactly, including case, and
// a column found on one side only is left out without an error.
QList<DictCopyColumn> dictSharedColumns(db::Database& sourceDb, const QString& sourceTable,
                                        db::Database& targetDb, const QString& targetTable)
{
    QList<DictCopyColumn> cols;
    const QList<db::ColumnInfo> src = sourceDb.columnInfo(sourceTable);
    for (const db::ColumnInfo& t : targetDb.columnInfo(targetTable)) {
        for (const db::ColumnInfo& s : src) {
            if (s.name == t.name) {
                cols.append({t.name, t.type == 'C' || t.type == 'M'});
                break;
            }
        }
    }
    return cols;
}

void dictCopyRow(db::Table& source, db::Table& target, const QList<DictCopyColumn>& cols)
{
    target.append();
    for (const DictCopyColumn& c : cols) {
        const db::Value v = source.value(c.name);
        // A null stays null for text columns too, instead of going through the text conversion.
        target.setValue(c.name, c.text && !v.isNull() ? db::Value(v.asString()) : v);
    }
    target.post();
}

} // namespace

void CopyRecordFields(db::Database& sourceDb, db::Table& source, db::Database& targetDb, db::Table& target)
{
    // The column list is worked out anew on each call, so for many rows `CopyAllRows` is the
    // cheaper way.
    dictCopyRow(source, target, dictSharedColumns(sourceDb, source.tableName(), targetDb, target.tableName()));
}

void CopyAllRows(db::Database& sourceDb, db::Table& source, db::Database& targetDb, db::Table& target,
                 velto::ui::Progress& progress)
{
    const QList<DictCopyColumn> cols = dictSharedColumns(sourceDb, source.tableName(), targetDb, target.tableName());
    source.first();
    progress.start(int(source.recordCount()), QStringLiteral("Copy Data in progress!"));
    // The end is tested first, so `step` runs once per row to be copied; when it returns false the
    // loop stops before that row.
    while (!source.eof() && progress.step()) {
        dictCopyRow(source, target, cols);
        source.next();
    }
    progress.end();
}

void CopyTableBetween(db::Database& source, db::Database& target, const QString& table,
                      velto::ui::Progress& progress)
{
    db::Table src(source, table);
    db::Table dst(target, table);
    src.open();
    dst.open();
    // There is no `next` here: the loop relies on `remove` to bring up the following row.
    while (!dst.eof())
        dst.remove();
    CopyAllRows(source, src, target, dst, progress);
}

void SqlScalarValue(db::Database& db, const QString& sql, const QString& column, db::Value& result)
{
    try {
        db::Query q(db, sql);
        q.open();
        // No row: the column reads as null, as a field of an empty result does.
        result = q.value(column);
    } catch (const velto::Error& e) {
        // Whatever `velto::Error` arrives leaves as a `DbError` carrying this SQL; a `DbError`
        // contributes just its driver message.
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        throw db::DbError(dbe ? dbe->driverMessage() : e.message(), sql);
    }
}

} // namespace velto::common
