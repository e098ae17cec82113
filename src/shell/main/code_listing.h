#pragma once
// The printed listing of one category of the code table (`CODE`): codes
// from one code to another, by code or by description.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct PreparedReport;
}

namespace velto::shell {

struct CodeListingParams {
    QString category;
    QString from;            // "" -> "000001"
    QString to;              // "" -> "XXXXXX"
    bool byDescription = false;
    QString companyName;     // the report company name
    QString userId;
    QDateTime printedAt;     // invalid: now
};

// A code of the category as the range boxes list it.
struct CategoryCode {
    QString code;
    QString description;
};
// The codes of the category in code order.
QList<CategoryCode> CategoryCodes(db::Database& company, const QString& category);

// The first and the last code of the category (empty when it has none).
QPair<QString, QString> CodeRange(db::Database& company, const QString& category);

// Fills an empty "from" or "to" with its default (the dialog shows them)
// and builds the listing: company name, "Code Listing", the range, page
// "n of m", print date and time and user id at the top of each page; Code,
// Description and Map Code per row.
report::PreparedReport CodeListingDocument(db::Database& company, CodeListingParams& params);

} // namespace velto::shell
