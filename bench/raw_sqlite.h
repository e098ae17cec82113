#pragma once
// The raw side of a benchmark on SQLite: a plain sqlite3 handle on the same
// file, set up the way the program's own connection sets up its (journal,
// synchronous writes, cache, checkpoints, temporary store, busy timeout).
// The settings are read from a connection the program's db layer opens on
// the file, not written here a second time, so the baseline keeps measuring
// the same physical work when that set-up changes: a baseline that waits on
// the disk at every commit while the program does not makes the program
// look faster than the raw statements. For the same reason the benchmarks
// using it time by the clock (UseRealTime): a wait on the disk is a cost.

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace velto::bench {

// The per-connection settings of SQLite that change what a statement or a
// commit costs (reading one has no side effect).
inline const QStringList& connectionPragmas()
{
    static const QStringList names = {
        QStringLiteral("journal_mode"), QStringLiteral("synchronous"), QStringLiteral("locking_mode"),
        QStringLiteral("cache_size"), QStringLiteral("cache_spill"), QStringLiteral("wal_autocheckpoint"),
        QStringLiteral("journal_size_limit"), QStringLiteral("temp_store"), QStringLiteral("mmap_size"),
        QStringLiteral("foreign_keys"), QStringLiteral("recursive_triggers"), QStringLiteral("automatic_index"),
        QStringLiteral("secure_delete"), QStringLiteral("cell_size_check"), QStringLiteral("fullfsync"),
        QStringLiteral("checkpoint_fullfsync"), QStringLiteral("busy_timeout"), QStringLiteral("threads")};
    return names;
}

// The value of a pragma on the raw handle, as text ("" when it gives none).
inline QString rawPragma(sqlite3* raw, const QString& name)
{
    QString value;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, QStringLiteral("PRAGMA %1").arg(name).toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
}

// The program's settings of the file's connections, pragma by pragma.
inline QList<std::pair<QString, QString>> programPragmas(const QString& path)
{
    QList<std::pair<QString, QString>> values;
    const std::unique_ptr<db::Database> db = db::Database::openSqlite(path);
    for (const QString& name : connectionPragmas())
        values.append({name, db::Query::scalar(*db, QStringLiteral("PRAGMA %1").arg(name)).asString()});
    return values;
}

// Opens the file as the program opens it and gives the raw handle the
// program's settings; stops the benchmark when one does not take, since its
// figures would compare unlike work.
inline sqlite3* openRawSqlite(const QString& path)
{
    const QList<std::pair<QString, QString>> wanted = programPragmas(path);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), raw ? sqlite3_errmsg(raw) : "out of memory");
        std::exit(1);
    }
    for (const auto& [name, value] : wanted) {
        if (rawPragma(raw, name) == value)
            continue;
        const QByteArray sql = QStringLiteral("PRAGMA %1=%2").arg(name, value).toUtf8();
        sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
        if (const QString got = rawPragma(raw, name); got != value) {
            std::fprintf(stderr, "raw sqlite3 baseline: PRAGMA %s is %s, the program's connection has %s\n", qPrintable(name),
                         qPrintable(got), qPrintable(value));
            std::exit(1);
        }
    }
    return raw;
}

} // namespace velto::bench
