#pragma once
// Every row of every table of a company database, for comparing a restored
// company with the company at its backup.

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

namespace velto::test {

// Table name -> its rows, each row its column values joined, sorted.
using BackupSnapshot = QMap<QString, QStringList>;

inline QStringList backupTableNames(db::Database& db)
{
    const QString sql = db.engine() == db::Engine::SQLite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name")
        : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_type = 'BASE TABLE' ORDER BY table_name");
    QStringList names;
    db::Query q(db, sql);
    for (q.open(); !q.eof(); q.next())
        names << q.value(0).asString();
    return names;
}

inline BackupSnapshot takeBackupSnapshot(db::Database& db)
{
    BackupSnapshot snapshot;
    for (const QString& table : backupTableNames(db)) {
        QStringList rows;
        db::Query q(db, QStringLiteral("SELECT * FROM ") + table);
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i) {
                const db::Value v = q.value(i);
                if (v.isNull())
                    cells << QStringLiteral("<null>");
                else if (v.kind() == db::Value::Kind::Blob)
                    cells << QString::fromLatin1(v.asBlob().toHex());
                else
                    cells << v.asString();
            }
            rows << cells.join(QLatin1Char('|'));
        }
        std::sort(rows.begin(), rows.end());
        snapshot.insert(table, rows);
    }
    return snapshot;
}

// The tables whose rows differ, each with its row counts ("CODE 52/60"),
// and tables only one side has; empty when both hold the same rows.
inline QStringList backupSnapshotDifferences(const BackupSnapshot& expected, const BackupSnapshot& actual)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            out << it.key() + QStringLiteral(" missing");
        else if (actual.value(it.key()) != it.value())
            out << QStringLiteral("%1 %2/%3").arg(it.key()).arg(it.value().size()).arg(actual.value(it.key()).size());
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key()))
            out << it.key() + QStringLiteral(" added");
    return out;
}

inline int backupSnapshotRows(const BackupSnapshot& s)
{
    int n = 0;
    for (const QStringList& rows : s)
        n += int(rows.size());
    return n;
}

} // namespace velto::test
