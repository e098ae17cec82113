#pragma once
// The gross rate pay checking report: for the login period and cycle, the
// gross-rate figures the pay computation keeps in each employee's
// year-to-date row (basic, allowances, the shift pay of each of the six
// months before the period, their average, the total, the daily and hourly
// rates), one line per employee the user may see, in employee order.

#include "platform/report/report.h"
#include "reports/hr/hr_report_context.h"

#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::reports {

// "Gross Pay Rate Checking Report as of Mid March 2024" for cycle "M";
// "... as of End ..." for any other cycle.
QString GrossRateTitle(const QString& loginPeriod, const QString& cycle);

// The six month headings, the month before the login month first, back
// across the year end: "202403" gives FEB JAN DEC NOV OCT SEP.
QStringList GrossRateMonthHeadings(const QString& loginPeriod);

// The employees' statement: the user's employees with a YTDEMPL row of the
// period and cycle, within the session's selections, without the wages
// the user may not see, by employee number.
common::SqlFilter GrossRateStatement(const HrReportContext& ctx);

report::PreparedReport PrepareGrossRateReport(db::Database& db, const HrReportContext& ctx);

} // namespace velto::reports
