#pragma once
// Schema work the upgrade needs beyond the db layer: the indexes a table
// carries, dropping them, building an index from a catalogue key
// expression, and declaring an existing column again with another type.
// Both engines: SQLite and PostgreSQL.

#include "platform/db/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::dbupgrade {

struct IndexInfo {
    QString name;        // upper case, as "<TABLE>_<TAG>"
    bool unique = false;
    QString definition;  // the engine's CREATE INDEX text
};

// While it lives, a schema change that has to wait for another connection's
// hold on its table gives up after a few seconds with an error (PostgreSQL;
// SQLite's own busy handling applies there), so that the change is reported
// instead of hanging the logon.
class LockWait {
public:
    explicit LockWait(db::Database& db, int seconds = 5);
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

private:
    db::Database& db_;
    bool set_ = false;
};

// Every index of the table except the RID primary key, by name.
QList<IndexInfo> tableIndexes(db::Database& db, const QString& table);
// The index name that a tag of the table gets: "<TABLE>_<TAG>" in upper
// case, blanks turned into "_".
QString tagIndexName(const QString& table, const QString& tag);
void dropIndex(db::Database& db, const QString& indexName);

// One element of a key expression: a column, upper-cased or not.
struct KeyElement {
    QString column;     // as the table names it
    bool upper = false;
};
// Splits "A; UPPER(B)" into its elements and resolves each against the
// table's columns (case-insensitive). A column the table lacks raises
// velto::Error.
QList<KeyElement> resolveKey(db::Database& db, const QString& table, const QString& key);

// Builds (or rebuilds under the same name) an index of the table from a
// key expression. UPPER applies to text columns; other columns sort as they
// are. Descending orders the whole key downwards.
void buildIndex(db::Database& db, const QString& table, const QString& tag, const QString& key, bool unique,
                bool descending);

// Declares an existing column again with the given type and width, keeping
// its rows. PostgreSQL converts in place; SQLite rebuilds the table (its
// indexes and triggers come back as they were).
void redeclareColumn(db::Database& db, const QString& table, const db::ColumnDef& column);

} // namespace velto::dbupgrade
