#pragma once
// The small shared routines of the report headings: the month abbreviation,
// the period-and-cycle title, the sub-title that states the employee query
// and the ranges, the user id of the header, and the run codes of a report
// dialog's cycle choice.

#include "reports/report_params.h"
#include "reports/run_codes.h"

#include <QString>

namespace velto::reports {

// 1 .. 12 give "JAN" .. "DEC"; any other number leaves `result` as it was.
void MonthAbbreviation(int month, QString& result);

// " MARCH 2024 /END" for ("202403", "E"): a blank, the month name in
// capitals, a blank, the year, then, with a cycle, " /" and the first four
// letters of the cycle word ("E" End, "M" Mid, "B" Bonus, "S" Special, "F"
// Full; any other text as it is). The title follows the period given, never
// the login period.
QString PeriodCycleTitle(const QString& period, const QString& cycle);

// The report sub-title: the active query code, " ( " + its description +
// " ) " when it has one (else a blank), then, when a report dialog is open
// (`params` not null), " plus (" with the ranges whose boxes are shown, and
// ")"; then " (Exclude Hide Wage Employee)" for hide-wage mode "T" or "Q".
QString BuildReportSubtitle(const ReportSession& session, const ReportParams* params);

// The logged-on user id printed in report headers.
QString GetReportUserId(const ReportSession& session);

// The four run codes of a report dialog's cycle choice, joined ("MBSS",
// "CCSC", "3333", or empty when no case applies).
QString CycleCodesFromSelection(const CycleChoice& choice);
// The same for the payslip dialog's own cycle list ("EMSB", "SB", ...).
QString PayslipCycleCodesFromSelection(const CycleChoice& choice);

} // namespace velto::reports
