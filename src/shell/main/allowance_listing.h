#pragma once
// The printed listing of the login year's allowance and deduction codes
// (`ALLOWNCE`) with their payroll flags, from one code to another, by code
// or by description.
#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct PreparedReport;
}

namespace velto::shell {

struct CategoryCode;

struct AllowanceListingParams {
    QString year;            // "YYYY": the login year
    QString from, to;        // used as they are: an empty "to" lists nothing
    bool byDescription = false;
    QString companyName;
    QString userId;
    QDateTime printedAt;     // invalid: now
};

// The year's codes in code order, as the range boxes list them.
QList<CategoryCode> YearAllowanceCodes(db::Database& company, const QString& year);

// "Working Days/Mth" .. "Base Pay/30" for "1" .. "8", "None" for anything else.
QString GrossRateFormulaName(const QString& code);

report::PreparedReport AllowanceListingDocument(db::Database& company, const AllowanceListingParams& params);

} // namespace velto::shell
