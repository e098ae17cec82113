#pragma once
// The defaults a company year starts with (year_parameter_defaults.csv.inc):
// the working hours a day of the pay types the employee form offers
// (PPARA_DR) and the rate formulas and yearly hours of the company
// parameters (PAYPARA1) that a new pay group takes.

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::setup {

struct PayTypeHours {
    QString payType;   // DAY_DESC
    double hours = 0;  // DAILY_HOUR
};
const QList<PayTypeHours>& BuiltInPayTypeHours();

struct YearParameterDefault {
    QString column;    // a PAYPARA1 column
    QString value;
};
const QList<YearParameterDefault>& BuiltInYearParameterDefaults();

// Adds the pay types the year lacks in PPARA_DR, and fills each default
// column of the year's PAYPARA1 row that is empty (or 0); what the company
// holds stays. Returns the rows and columns written.
int AddMissingYearParameterDefaults(db::Database& db, const QString& year);

} // namespace velto::setup
