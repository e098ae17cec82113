#pragma once
// The leave balance report: the user's WKLEAVE rows in one of three
// layouts (format 0 "Standard" summary, 1 "Custom" annual-leave statement
// per department, 2 "Landscape" with the leave taken in each month of the
// leave year), grouped as the criteria say. The run builds the work rows
// first, then reads them in the order of the chosen groups.

#include "platform/report/report.h"
#include "reports/leave/leave_work_table.h"
#include "reports/leave/report_criteria.h"

#include <QString>

namespace velto::reports {

// The ORDER BY of the report over WKLEAVE for the two group columns and
// the name order ("EMP_NAME", "EMP_NO" or "LEAVE_CODE"); any other column
// or order raises InputError.
QString LeaveBalanceOrderBy(const QString& group1, const QString& group2, const QString& nameOrder);

// TOTAL of a row: ADJU + FORFEIT + AENTITLE + BF.
Money LeaveBalanceTotal(Money adju, Money forfeit, Money aEntitle, Money bf);

// Column (I) of the statement layout, the leave to be cleared: BF - TAKEN
// when that is 0 or more, else 0.
Money LeaveToBeCleared(Money bf, Money taken);

// Three-letter month captions of the monthly layout, from the leave
// year's first month.
QStringList LeaveYearMonthCaptions(QDate leaveYearStart);

struct LeaveBalanceResult {
    LeaveWorkTableResult build;
    report::PreparedReport report;
};

// Builds the user's rows and the report of the chosen format over them.
// An empty result is a report without rows ("No record found" when shown).
LeaveBalanceResult RunLeaveBalanceReport(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                                         ui::Prompt& prompt, ui::Progress& progress);

// The report over the user's rows as they stand (the build done before).
report::PreparedReport PrepareLeaveBalanceReport(db::Database& db, const LeaveReportContext& ctx,
                                                 const ReportCriteria& criteria, const LoginLeaveYear& leaveYear);

} // namespace velto::reports
