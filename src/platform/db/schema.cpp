/*
 * Builds table declarations and keeps them in one process-wide catalogue that cursors and table
 * creation consult. A TableDef is handled as a value: renamed, withRole and withFillFactor return
 * altered copies, so they have to be applied before the result goes to Catalogue::add, which
 * stores its own copy. From then on lookups hand out pointers into the catalogue, and
 * createMissingTables walks it to create what a database lacks.
 */
#include "platform/db/schema.h"
#include "platform/db/database.h"

#include <algorithm>

namespace velto::db {

IndexDef::IndexDef(const char* n, const char* cols, bool u)
    : name(QString::fromLatin1(n)), unique(u)
{
    // Empty parts are skipped and names are trimmed, so "empno; period;" gives EMPNO and PERIOD.
    for (const QString& c : QString::fromLatin1(cols).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        columns << c.trimmed().toUpper();
}

TableDef::TableDef(QString name, std::initializer_list<ColumnDef> columns, std::initializer_list<IndexDef> indexes)
    : name_(std::move(name)), columns_(columns), indexes_(indexes)
{
}

TableDef::TableDef(QString name, QList<ColumnDef> columns, QList<IndexDef> indexes)
    : name_(std::move(name)), columns_(std::move(columns)), indexes_(std::move(indexes))
{
}

const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& name) const
{
    for (const IndexDef& i : indexes_)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

// The fill factor goes along but the roles do not, and the indexes keep their names.
TableDef TableDef::renamed(const QString& newName) const
{
    TableDef copy(newName, columns_, indexes_);
    copy.fillFactor_ = fillFactor_;
    return copy;
}

TableDef TableDef::withRole(QString kind, QString keyColumn, int order) const
{
    TableDef copy = *this;
    TableRole role{std::move(kind), std::move(keyColumn), order};
    // Replacing in place keeps the role's position, which matters because role() without a kind
    // answers with the first one.
    for (TableRole& r : copy.roles_)
        if (r.kind == role.kind) {
            r = std::move(role);
            return copy;
        }
    copy.roles_.append(std::move(role));
    return copy;
}

const TableRole* TableDef::role(const QString& kind) const
{
    for (const TableRole& r : roles_)
        if (kind.isEmpty() || r.kind == kind) return &r;
    return nullptr;
}

TableDef TableDef::withFillFactor(int percent) const
{
    // The server's own bounds for a table.
    if (percent < 10 || percent > 100) throw DbError(QStringLiteral("Invalid fill factor"), QString::number(percent));
    TableDef copy = *this;
    copy.fillFactor_ = percent;
    return copy;
}

Catalogue& Catalogue::instance()
{
    static Catalogue c;
    return c;
}

void Catalogue::add(const TableDef& def)
{
    // All checks come before the first change, so a declaration that throws leaves the catalogue
    // as it was.
    if (find(def.name())) throw Error(QStringLiteral("Table %1 is declared twice").arg(def.name()));
    QStringList seen;
    for (const ColumnDef& c : def.columns()) {
        const QString u = c.name.toUpper();
        // Tables have a RID column without declaring it: a declaration may not list it, though an
        // index may name it.
        if (seen.contains(u) || u == QLatin1String("RID"))
            throw Error(QStringLiteral("Column %1 of table %2 is declared twice").arg(c.name, def.name()));
        seen << u;
    }
    for (const IndexDef& ix : def.indexes())
        for (const QString& col : ix.columns)
            if (!seen.contains(col.toUpper()) && col.toUpper() != QLatin1String("RID"))
                throw Error(QStringLiteral("Index %1 of table %2 names unknown column %3").arg(ix.name, def.name(), col));
    defs_.push_back(std::make_unique<TableDef>(def));
    // The map points at the heap object, which stays where it is when defs_ grows.
    byName_.insert(def.name().toUpper(), defs_.back().get());
}

const TableDef* Catalogue::find(const QString& name) const
{
    return byName_.value(name.toUpper(), nullptr);
}

const TableDef& Catalogue::get(const QString& name) const
{
    const TableDef* d = find(name);
    if (!d) throw Error(QStringLiteral("Unknown table %1").arg(name));
    return *d;
}

QList<const TableDef*> Catalogue::all() const
{
    QList<const TableDef*> r;
    for (const auto& d : defs_) r << d.get();
    return r;
}

QList<const TableDef*> Catalogue::withRole(const QString& kind) const
{
    QList<const TableDef*> r;
    for (const auto& d : defs_)
        if (d->role(kind)) r << d.get();
    // Neither role() can be null here, since tables without one were left out above. With an empty
    // kind the tables are sorted by the order of their first role.
    std::stable_sort(r.begin(), r.end(),
                     [&](const TableDef* a, const TableDef* b) { return a->role(kind)->order < b->role(kind)->order; });
    return r;
}

bool Catalogue::hasColumn(const QString& table, const QString& column) const
{
    const TableDef* d = find(table);
    return d && d->column(column);
}

// Only the name is checked: a table that exists but lacks a newly declared column is left alone.
void createMissingTables(Database& db)
{
    for (const TableDef* d : Catalogue::instance().all())
        if (!db.tableExists(d->name())) db.createTable(*d);
}

} // namespace velto::db
