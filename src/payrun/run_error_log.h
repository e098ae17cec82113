#pragma once
// The user's error log of the pay runs (ERRORLOG): a pay-run form starts
// with the user's log empty and, when it closes, lists the lines its runs
// logged when there are any.

#include <QString>

#include <memory>

namespace velto::db {
class Database;
class Query;
}

namespace velto::payrun {

// Deletes the user's rows; other users' logs stay.
void ClearErrorLog(db::Database& db, const QString& userId);
// Adds one line to the user's log.
void AppendErrorLog(db::Database& db, const QString& userId, const QString& line);
// Whether the user's log holds a row.
bool HasErrorLog(db::Database& db, const QString& userId);
// The user's lines (column MSG) in the order they were logged, for the
// listing to read.
std::unique_ptr<db::Query> ErrorLogLines(db::Database& db, const QString& userId);
// The user id as ERRORLOG keeps it (cut to its column's width).
QString ErrorLogUser(const QString& userId);

} // namespace velto::payrun
