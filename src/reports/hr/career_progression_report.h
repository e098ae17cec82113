#pragma once
// The career progression report of the HR report criteria dialog's career
// mode: the details report (each selected employee with the career rows
// the "Print By" choice picks: all, the last, those of the current period,
// of the year to date or of a date range) and the last-increment listing
// (one line per employee with the last applied increment of the user's
// service row). Pay figures of an employee whose wages the user may not
// see print as "*.**" and are left out of every total.

#include "platform/report/report.h"
#include "reports/hr/hr_report_context.h"
#include "reports/leave/report_criteria.h"

namespace velto::db {
class Database;
}

namespace velto::reports {

// The company's MVC setting of the login year asks for the MVC line: its
// text lies between "1" and "4".
bool CareerMvcLineShown(const QString& mvc);

// A pay figure as the report prints it: "*.**" when hidden, "0.00" when
// empty, else the amount to the cent (with "%" for a percentage).
QString CareerPayText(const db::Value& v, bool hidden, bool percent = false);

// The employees' statement of the details report (career rows joined, so
// that the code range and the ticked career codes select employees).
common::SqlFilter CareerEmployeeStatement(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c);
// The statement of the last-increment listing; ticked career codes keep
// the employees with a career row of one of them.
common::SqlFilter LastIncrementStatement(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c);

// "Print By" 0 to 4: the details report; "DATE RANGE" with an end before
// its start raises InputError "Invalid Date Range".
report::PreparedReport PrepareCareerProgressionReport(db::Database& db, const HrReportContext& ctx,
                                                      const ReportCriteria& c);
// "Print By" 5 ("LAST INCREMENT RECORD"): the listing.
report::PreparedReport PrepareLastIncrementReport(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c);

// The run of the dialog's Preview: the listing for "LAST INCREMENT
// RECORD", the details report otherwise.
report::PreparedReport PrepareCareerReport(db::Database& db, const HrReportContext& ctx, const ReportCriteria& c);

} // namespace velto::reports
