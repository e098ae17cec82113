#pragma once
// "ANNUAL/SICK/NPL/ABSENT LEAVE REPORT": for every employee the user may
// see, the annual and sick leave of the login period and of the year so
// far against the entitlement, and the no-pay days, no-pay hours and
// absence days of the period and of the year so far, by department and
// category. The figures come from the pay records of the year's first
// period to the login period.

#include "platform/money.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct LeaveSummaryParams {
    QString userId;
    int year = 0, month = 0;
    QString hideWageFlag;      // "T": employees with hidden wages left out
    QString companyHeading;
    QString queryTitle;        // the chosen query's description
    QDateTime printedAt;       // invalid: now
};

struct LeaveSummaryLine {
    QString empNo, name, department, category;
    Money curAnnual, ytdAnnual, annualEntitlement, annualBalance;
    Money curSick, ytdSick, sickEntitlement, sickBalance;
    Money curNpl, ytdNpl, curHours, ytdHours, curAbsence, ytdAbsence;
};

// The employees of the pay year in department and category order.
QList<LeaveSummaryLine> LeaveSummaryLines(db::Database& db, const LeaveSummaryParams& p);
// The portrait report over the lines.
report::PreparedReport LeaveSummaryReport(db::Database& db, const LeaveSummaryParams& p);

} // namespace velto::module
