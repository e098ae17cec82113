#pragma once
// Table declarations: each subsystem declares the tables it owns, once, in
// its tables.cpp, and registers them in the catalogue.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>
#include <QHash>

namespace velto::db {

// Column types, by the system's type letters:
//  'C' character(width)     'M' memo             'B' blob
//  '$' money (4 decimals)   'N' numeric(width, decimals)
//  'Z' double               'I' integer          'S' short integer
//  'L' logical (boolean)    'D' date             'T' time
//  'Y' timestamp            '+' autoincrement
struct ColumnDef {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;

    ColumnDef() = default;
    ColumnDef(const char* n, char t, int w = 0, int d = 0)
        : name(QString::fromLatin1(n)), type(t), width(w), decimals(d) {}
    ColumnDef(QString n, char t, int w = 0, int d = 0)
        : name(std::move(n)), type(t), width(w), decimals(d) {}
};

struct IndexDef {
    QString name;
    QStringList columns;   // key order
    bool unique = false;

    IndexDef() = default;
    // columns as "EMPNO;PERIOD"
    IndexDef(const char* n, const char* cols, bool u = false);
    IndexDef(QString n, QStringList cols, bool u = false)
        : name(std::move(n)), columns(std::move(cols)), unique(u) {}
};

// What a table is to the program beyond its columns, so that code which
// must touch every table of a kind (every table of the pay record, say)
// asks the catalogue rather than keeping a list of its own that the next
// table is missing from. The kind names belong to the subsystem that owns
// the tables; `keyColumn` is the column the kind finds its rows by (a
// detail table's type column, the employee's or the user's column), and
// `order` is the kind's working order. A table may be of several kinds (a
// user's work table that holds employees' rows).
struct TableRole {
    QString kind;
    QString keyColumn;
    int order = 0;
};

class TableDef {
public:
    TableDef() = default;
    TableDef(QString name, std::initializer_list<ColumnDef> columns,
             std::initializer_list<IndexDef> indexes = {});
    TableDef(QString name, QList<ColumnDef> columns, QList<IndexDef> indexes);

    const QString& name() const { return name_; }
    const QList<ColumnDef>& columns() const { return columns_; }
    const QList<IndexDef>& indexes() const { return indexes_; }
    const ColumnDef* column(const QString& name) const;   // case-insensitive
    const IndexDef* index(const QString& name) const;     // case-insensitive
    // The same columns and indexes under another name (for temp tables).
    TableDef renamed(const QString& newName) const;
    // PostgreSQL fills a new page of the table only to this percentage (its
    // fillfactor), so that an update of a row that changes no indexed column
    // finds room on the row's own page and writes no index entry (a HOT
    // update). 0 keeps the server's default; SQLite has no such setting.
    TableDef withFillFactor(int percent) const;
    int fillFactor() const { return fillFactor_; }
    // The table also of this kind (a kind given again is replaced).
    TableDef withRole(QString kind, QString keyColumn = {}, int order = 0) const;
    // The table's role of that kind; without a kind its first; nullptr
    // when it has none.
    const TableRole* role(const QString& kind = {}) const;
    const QList<TableRole>& roles() const { return roles_; }

private:
    QString name_;
    QList<ColumnDef> columns_;
    QList<IndexDef> indexes_;
    int fillFactor_ = 0;
    QList<TableRole> roles_;
};

// A column as the database reports it.
struct ColumnInfo {
    QString name;      // upper case
    char type = 'C';   // type letter as in ColumnDef
    int width = 0;     // characters, or numeric precision
    int decimals = 0;
};

// All tables the program knows, by name. Each folder that owns tables has a
// tables.cpp with an idempotent `registerTables()` that adds them here; the
// program calls every folder's at start, a test the ones it needs. A table
// declared twice is a programming error and throws.
class Catalogue {
public:
    static Catalogue& instance();

    void add(const TableDef& def);
    const TableDef* find(const QString& name) const;   // case-insensitive
    const TableDef& get(const QString& name) const;    // throws when unknown
    QList<const TableDef*> all() const;
    bool hasColumn(const QString& table, const QString& column) const;
    // The tables of a kind in the kind's order (then in the order they
    // were added).
    QList<const TableDef*> withRole(const QString& kind) const;

private:
    std::vector<std::unique_ptr<TableDef>> defs_;   // stable addresses
    QHash<QString, const TableDef*> byName_;        // upper-case name
};

// Creates every catalogued table that the database lacks, with its indexes.
void createMissingTables(class Database& db);

} // namespace velto::db
