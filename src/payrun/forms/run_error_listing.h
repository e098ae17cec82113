#pragma once
// The printed listing "CHECKING LISTING" of the user's error log of the pay
// runs (ERRORLOG), which a pay-run form previews when it closes.

#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct Document;
}

namespace velto::payrun {

// The listing of the user's log in the order it was written: landscape A4,
// "CHECKING LISTING" with the page number and the print date and time on
// every page, the column "MSG" over a rule, one message a line (a long one
// wraps). printedAt invalid: now.
report::Document ErrorListingDocument(db::Database& db, const QString& userId, const QDateTime& printedAt = {});

} // namespace velto::payrun
