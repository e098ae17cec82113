/*
 * Gathers what the system information window lists, from the program folder and from the database
 * server. SystemFileList looks up a fixed set of file names and SystemInfoText formats its result
 * as text. ServerOpenTables and ServerTableUsers read PostgreSQL's lock views, the second for one
 * table named by the first. Both leave out the caller's own connection and return an empty list on
 * other engines.
 */
#include "shell/main/system_info.h"

#include "common/values/text_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFileInfo>

namespace velto::shell {

QList<SystemFile> SystemFileList(const QString& programFile)
{
    const QFileInfo program(programFile);
    // The trailing slash lets the loop below join folder and name directly.
    const QString folder = QDir(program.absolutePath()).absolutePath() + QLatin1Char('/');
    QList<std::pair<QString, const char*>> listed{{program.fileName(), "P"}};
    for (const char* p : {"QGOVRPT.DLL", "KIV8DLL1.DLL", "KIV8DLL2.DLL", "KIV8DLL3.DLL", "KIV8DLL4.DLL", "KIV8DLL5.DLL",
                          "ZEM8DLL1.DLL", "KIV8TFR.DLL", "WX8MTN.exe", "ZKT8DICT.ZIP", "ZKT8DATA.ZIP", "UPDATELV8M.ZIP",
                          "Vantrell.dll"})
        listed.append({QLatin1String(p), "P"});
    for (const char* s : {"XceedZip.dll", "ADSLOC32.dll", "ads.dll", "ace32.dll", "axcws32.dll"})
        listed.append({QLatin1String(s), "S"});

    QList<SystemFile> out;
    for (const auto& [name, type] : listed) {
        const QFileInfo f(folder + name);
        // Absent files are skipped silently, as is a folder that bears a listed name.
        if (!f.exists() || !f.isFile())
            continue;
        out.append({name, f.lastModified(), f.size(), folder, QLatin1String(type)});
    }
    return out;
}

QString SystemInfoText(const QList<SystemFile>& files)
{
    QString text = QStringLiteral(" Velto Payroll & HR System Information\n");
    for (const SystemFile& f : files) {
        // The am/pm mark makes the hour twelve-based: 15:04:05 prints as "03:04:05pm".
        text += QLatin1Char(' ') + common::FitTextToWidth(f.name, 26, true, QLatin1Char(' '), false) +
                f.modified.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                f.modified.time().toString(QStringLiteral("hh:mm:ssap")) + QLatin1Char(' ') +
                common::FitTextToWidth(f.folder, 50, true, QLatin1Char(' '), false) + QLatin1Char(' ') +
                common::FitTextToWidth(f.type, 5, true, QLatin1Char(' '), false) + QLatin1Char('\n');
    }
    return text;
}

QList<OpenTable> ServerOpenTables(db::Database& db)
{
    QList<OpenTable> out;
    if (db.engine() != db::Engine::PostgreSQL)
        return out;
    // One row comes back per lock, so a table held in two modes appears twice. Only ordinary
    // tables of the current schema count, and a lock still waited for is listed as "WAITING".
    db::Query q(db, QStringLiteral(
                        "SELECT c.relname AS TABLENAME, l.mode AS LOCKTYPE, "
                        "CASE WHEN l.granted THEN 'GRANTED' ELSE 'WAITING' END AS LOCKTYPEVALUE "
                        "FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_class c ON c.oid = l.relation "
                        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                        "WHERE c.relkind = 'r' AND n.nspname = current_schema() AND l.pid <> pg_backend_pid() "
                        "ORDER BY c.relname, l.mode"));
    // Names leave here in upper case; ServerTableUsers lowers them again for its lookup.
    for (q.open(); !q.eof(); q.next())
        out.append({q.value(0).asString().toUpper(), q.value(1).asString(), q.value(2).asString()});
    return out;
}

QList<TableUser> ServerTableUsers(db::Database& db, const QString& table)
{
    QList<TableUser> out;
    if (db.engine() != db::Engine::PostgreSQL)
        return out;
    // DISTINCT folds several locks of one connection into one row. Waiting connections are
    // included, since granted is not tested. The user name and the address each fill two columns,
    // and columns are read by position, so their order must follow TableUser.
    db::Query q(db, QStringLiteral(
                        "SELECT DISTINCT a.usename, COALESCE(host(a.client_addr), ''), a.usename, "
                        "COALESCE(host(a.client_addr), ''), '', a.application_name, a.pid "
                        "FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_class c ON c.oid = l.relation "
                        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                        "JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid "
                        "WHERE c.relname = :NAME AND n.nspname = current_schema() AND l.pid <> pg_backend_pid()"));
    // PostgreSQL folds unquoted names to lower case, and relname is compared exactly.
    q.bind(QStringLiteral("NAME"), table.toLower());
    for (q.open(); !q.eof(); q.next())
        out.append({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                    q.value(4).asString(), q.value(5).asString(), q.value(6).asString()});
    return out;
}

} // namespace velto::shell
