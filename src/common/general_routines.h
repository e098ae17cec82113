#pragma once
// Small helpers: SQL runs with the system's error report and SQL dump,
// find-and-replace in a text file, file copy, drive test, two-way choice.
// (Opening a file in the spreadsheet program and the folder choice are
// desktop calls made by the forms that need them.)

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <utility>

namespace velto::db {
class Query;
}

namespace velto::common {

class SettingsFile;

// Where the SQL of a failed statement is dumped: the configured temp folder
// (settings PATH/TEMP, by default the user's own work folder under the data
// folder) + "ERROR.SQL" / "SQL.txt". The folder and files are readable by
// the user only.
QString ErrorSqlDumpPath(const SettingsFile& settings);
QString SqlTxtDumpPath(const SettingsFile& settings);

// Closes the query and gives it the SQL text. Mode 0 opens it, mode 1
// executes it, any other mode does neither; true. On an error the query is
// closed, the SQL is written to ErrorSqlDumpPath() of the settings, and
// db::DbError is raised with the driver's message, " SQL : " and the SQL
// text (the caller's boundary shows it).
bool RunQuerySql(db::Query& query, const QString& sql, int mode, const SettingsFile& settings);

// As RunQuerySql, with parameters: each given parameter that the SQL uses
// gets the given value; others are ignored. With an empty list and the same
// SQL text as before, the query keeps its own parameter values. On an error
// the SQL is dumped to SqlTxtDumpPath() of the settings and db::DbError is
// raised with the driver's message alone.
bool RunQuerySqlParams(db::Query& query, const QString& sql, int mode,
                       const QList<std::pair<QString, db::Value>>& params, const SettingsFile& settings);

// Replaces every occurrence of the search text (case-sensitive, left to
// right, non-overlapping) in each line of the file and saves it back. The
// file's bytes outside the replaced texts are kept. A missing or unreadable
// file raises velto::Error.
void ReplaceInTextFile(const QString& path, const QString& search, const QString& replacement);

// Copies the whole source into the target (created or emptied); true when
// at least one byte was copied. A missing source raises velto::Error.
bool CopyFileStream(const QString& source, const QString& target);

// Whether the root folder of the drive letter exists and can be entered.
// The current folder is not changed. Platforms without drive letters have
// no such drives.
bool DriveExists(QChar driveLetter);

// The first value when the flag is set, else the second.
inline db::Value IfThenVariant(bool flag, const db::Value& first, const db::Value& second)
{
    return flag ? first : second;
}

// Makes the folder (and its parents) when missing, the folder itself
// readable by the user only. A folder that is a link or belongs to another
// user raises velto::Error, as does one that cannot be made.
void EnsurePrivateFolder(const QString& folder);

// Writes a dump or work file into a folder readable by the user only
// (creates the folder as needed); the file is replaced and readable by the
// user only. Raises velto::Error when it cannot be written.
void WritePrivateFile(const QString& path, const QByteArray& content);

} // namespace velto::common
