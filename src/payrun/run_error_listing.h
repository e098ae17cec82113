#pragma once
// The user's error log of the pay runs (ERRORLOG) and its printed listing
// "CHECKING LISTING": a pay-run form starts with the user's log empty and,
// when it closes, previews the lines its runs logged.

#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct Document;
}

namespace velto::payrun {

// Deletes the user's rows; other users' logs stay.
void ClearErrorLog(db::Database& db, const QString& userId);
// Whether the user's log holds a row.
bool HasErrorLog(db::Database& db, const QString& userId);

// The listing of the user's log in the order it was written: landscape A4,
// "CHECKING LISTING" with the page number and the print date and time on
// every page, the column "MSG" over a rule, one message a line (a long one
// wraps). printedAt invalid: now.
report::Document ErrorListingDocument(db::Database& db, const QString& userId, const QDateTime& printedAt = {});

} // namespace velto::payrun
