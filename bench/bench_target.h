#pragma once
// The database a benchmark measures on: a fresh SQLite file, or a schema of
// its own in the PostgreSQL cluster that VELTO_TEST_PG names (host=... port=...
// user=... dbname=...), dropped by the returned cleanup.

#include "platform/db/database.h"

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

namespace velto::bench {

inline db::ConnectionSettings pgSettings(const QString& conf)
{
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    for (const QString& part : conf.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        const QString k = part.left(eq), v = part.mid(eq + 1);
        if (k == QLatin1String("host")) s.host = v;
        else if (k == QLatin1String("port")) s.port = v.toInt();
        else if (k == QLatin1String("user")) s.user = v;
        else if (k == QLatin1String("password")) s.password = v;
        else if (k == QLatin1String("dbname")) s.database = v;
    }
    return s;
}

struct Target {
    std::unique_ptr<db::Database> db;
    std::function<void()> drop;
};

// schema: a plain identifier of the benchmark's own.
inline Target openTarget(db::Engine engine, const QString& sqlitePath, const QString& pgConf, const QString& schema)
{
    if (engine == db::Engine::SQLite) {
        QFile::remove(sqlitePath);
        return {db::Database::openSqlite(sqlitePath), [] {}};
    }
    const db::ConnectionSettings s = pgSettings(pgConf);
    {
        db::Database admin(s);
        admin.execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1").arg(schema));
    }
    db::ConnectionSettings inSchema = s;
    inSchema.schema = schema;
    Target t;
    t.db = std::make_unique<db::Database>(inSchema);
    t.drop = [s, schema] {
        db::Database admin(s);
        admin.execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    };
    return t;
}

} // namespace velto::bench
