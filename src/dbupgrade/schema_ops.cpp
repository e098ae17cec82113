#include "dbupgrade/schema_ops.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::dbupgrade {

using db::Engine;
using db::Query;

LockWait::LockWait(db::Database& db, int seconds) : db_(db)
{
    if (db.engine() != Engine::PostgreSQL) return;
    db.execScript(QStringLiteral("SET lock_timeout = '%1s'").arg(seconds));
    set_ = true;
}

LockWait::~LockWait()
{
    if (!set_) return;
    try {
        db_.execScript(QStringLiteral("RESET lock_timeout"));
    } catch (const Error&) {
        // Inside a failed transaction: the setting ends with it.
    }
}

QList<IndexInfo> tableIndexes(db::Database& db, const QString& table)
{
    QList<IndexInfo> r;
    if (db.engine() == Engine::SQLite) {
        // Indexes without SQL text are the engine's own (constraints).
        Query q(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND UPPER(tbl_name)=:T "
                                   "AND sql IS NOT NULL ORDER BY name"));
        q.bind(QStringLiteral("T"), table.toUpper());
        for (q.open(); !q.eof(); q.next()) {
            IndexInfo i;
            i.name = q.value(0).asString().toUpper();
            if (i.name.contains(QLatin1String(db::AutoIncIndexMarker))) continue;
            i.definition = q.value(1).asString();
            i.unique = i.definition.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive);
            r << i;
        }
    } else {
        Query q(db, QStringLiteral(
            "SELECT ic.relname, ix.indisunique, pg_catalog.pg_get_indexdef(ix.indexrelid) "
            "FROM pg_catalog.pg_index ix JOIN pg_catalog.pg_class ic ON ic.oid = ix.indexrelid "
            "JOIN pg_catalog.pg_class tc ON tc.oid = ix.indrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = tc.relnamespace "
            "WHERE tc.relname = :T AND n.nspname = current_schema() AND NOT ix.indisprimary ORDER BY ic.relname"));
        q.bind(QStringLiteral("T"), table.toLower());
        for (q.open(); !q.eof(); q.next()) {
            IndexInfo i;
            i.name = q.value(0).asString().toUpper();
            if (i.name.contains(QLatin1String(db::AutoIncIndexMarker))) continue;
            i.unique = q.value(1).asBool();
            i.definition = q.value(2).asString();
            r << i;
        }
    }
    return r;
}

QString tagIndexName(const QString& table, const QString& tag)
{
    QString t = table.toUpper();
    if (t.endsWith(QLatin1String(".ADT"))) t.chop(4);
    return t + QLatin1Char('_') + tag.trimmed().toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
}

void dropIndex(db::Database& db, const QString& indexName)
{
    const QString sql = QStringLiteral("DROP INDEX IF EXISTS ") + db.dialect().quote(indexName);
    db.execScript(sql);
}

QList<KeyElement> resolveKey(db::Database& db, const QString& table, const QString& key)
{
    const QList<db::ColumnInfo>& cols = db.columnInfo(table);
    QList<KeyElement> r;
    for (QString part : key.split(QLatin1Char(';'))) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        KeyElement e;
        if (part.startsWith(QLatin1String("UPPER("), Qt::CaseInsensitive) && part.endsWith(QLatin1Char(')'))) {
            e.upper = true;
            part = part.mid(6, part.size() - 7).trimmed();
        }
        const db::ColumnInfo* found = nullptr;
        for (const db::ColumnInfo& c : cols)
            if (c.name.compare(part, Qt::CaseInsensitive) == 0) found = &c;
        if (!found)
            throw Error(QStringLiteral("Column not found: %1 (table %2, key %3)").arg(part, table, key));
        e.column = found->name;
        // Only text compares without case; other types keep their order.
        if (e.upper && found->type != 'C' && found->type != 'M') e.upper = false;
        r << e;
    }
    if (r.isEmpty()) throw Error(QStringLiteral("Empty index key for table %1").arg(table));
    return r;
}

void buildIndex(db::Database& db, const QString& table, const QString& tag, const QString& key, bool unique,
                bool descending)
{
    QString real = table.toUpper();
    if (real.endsWith(QLatin1String(".ADT"))) real.chop(4);
    const QList<KeyElement> elems = resolveKey(db, real, key);
    const db::Dialect& d = db.dialect();
    const bool pg = db.engine() == Engine::PostgreSQL;
    QStringList parts;
    for (const KeyElement& e : elems) {
        QString p = e.upper ? QStringLiteral("UPPER(%1)").arg(d.quote(e.column)) : d.quote(e.column);
        if (descending) p += QStringLiteral(" DESC");
        // SQLite sorts NULL lowest either way; PostgreSQL is told the same.
        if (pg) p += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        parts << p;
    }
    // Cursors break ties on RID; PostgreSQL's plain indexes carry it last.
    if (pg && !unique) parts << d.quote(QStringLiteral("RID")) + (descending ? QStringLiteral(" DESC") : QString());
    const QString name = tagIndexName(real, tag);
    dropIndex(db, name);
    db.execScript(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(unique ? QStringLiteral("UNIQUE ") : QString(), d.quote(name), d.quote(real),
                           parts.join(QStringLiteral(", "))));
}

namespace {

QString typeOnly(const db::Dialect& d, const db::ColumnDef& c)
{
    QString t = d.columnType(c);
    const int def = int(t.indexOf(QLatin1String(" DEFAULT ")));
    return def < 0 ? t : t.left(def);
}

QString defaultOf(const db::Dialect& d, const db::ColumnDef& c)
{
    const QString t = d.columnType(c);
    const int def = int(t.indexOf(QLatin1String(" DEFAULT ")));
    return def < 0 ? QString() : t.mid(def + 9);
}

} // namespace

void redeclareColumn(db::Database& db, const QString& table, const db::ColumnDef& column)
{
    if (!db::isSafeIdentifier(table) || !db::isSafeIdentifier(column.name))
        throw Error(QStringLiteral("Invalid table or column name %1.%2").arg(table, column.name));
    const db::Dialect& d = db.dialect();
    if (db.engine() == Engine::PostgreSQL) {
        const QString t = typeOnly(d, column), def = defaultOf(d, column);
        QString sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT, ALTER COLUMN %2 TYPE %3 USING CAST(%2 AS %3)")
                          .arg(d.quote(table), d.quote(column.name), t);
        if (!def.isEmpty()) sql += QStringLiteral(", ALTER COLUMN %1 SET DEFAULT %2").arg(d.quote(column.name), def);
        db.execScript(sql);
        db.clearStatementCache();
        return;
    }
    // SQLite keeps a column's declared type for good: build the table anew
    // under a temporary name, copy the rows, and put it in the old one's place.
    const QList<db::ColumnInfo> cols = db.columnInfo(table);
    QStringList saved;
    QString realName;
    {
        Query q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND UPPER(name)=:T"));
        q.bind(QStringLiteral("T"), table.toUpper());
        q.open();
        if (q.eof()) throw Error(QStringLiteral("Table not found: %1").arg(table));
        realName = q.value(0).asString();
        Query s(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index','trigger') AND tbl_name=:T "
                                   "AND sql IS NOT NULL"));
        s.bind(QStringLiteral("T"), realName);
        for (s.open(); !s.eof(); s.next()) saved << s.value(0).asString();
    }
    const QString tmp = realName + QStringLiteral("__REDECLARE");
    QString create = QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY").arg(d.quote(tmp), d.quote(QStringLiteral("RID")));
    QStringList names{d.quote(QStringLiteral("RID"))};
    bool found = false;
    for (const db::ColumnInfo& ci : cols) {
        db::ColumnDef c(ci.name, ci.type, ci.width, ci.decimals);
        if (ci.name.compare(column.name, Qt::CaseInsensitive) == 0) {
            c = column;
            c.name = ci.name;
            found = true;
        }
        create += QStringLiteral(", ") + d.quote(c.name) + QLatin1Char(' ') + d.columnType(c);
        names << d.quote(c.name);
    }
    create += QLatin1Char(')');
    if (!found) throw Error(QStringLiteral("Column not found: %1.%2").arg(table, column.name));
    const QString list = names.join(QStringLiteral(", "));
    db::Transaction tx(db);
    db.execScript(create);
    db.execScript(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(d.quote(tmp), list, d.quote(realName)));
    db.execScript(QStringLiteral("DROP TABLE %1").arg(d.quote(realName)));
    db.execScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(d.quote(tmp), d.quote(realName)));
    for (const QString& s : saved) db.execScript(s);
    tx.commit();
    db.clearStatementCache();
}

} // namespace velto::dbupgrade
