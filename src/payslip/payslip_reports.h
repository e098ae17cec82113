#pragma once
// The payslips as report definitions (preview, print, PDF through the
// report layer):
// - the report payslip of the line table: one page per employee with the
//   employee block, the two-column lines in print order and the totals of
//   the pay record (the "Graphical" output);
// - the e-payslip document: one employee's payslip text in a fixed-pitch
//   memo, with the nett wage under it.

#include "payslip/epayslip.h"
#include "payslip/payslip_context.h"
#include "payslip/payslip_options.h"
#include "platform/report/report.h"

#include <QDate>
#include <utility>

namespace velto::payslip {

// The employer a payslip names: the logon's company name, else the company
// name of the year's company parameters.
QString PayslipEmployerName(const PayslipContext& ctx);
// The start and end of the period a report payslip row covers: the
// employee's pay-group dates of the period (the mid-month date ends a
// mid-month run), the calendar month when the group has none, narrowed to
// the hire and termination dates that fall inside.
std::pair<QDate, QDate> PayslipReportPeriod(const report::Row& row, const QString& period, bool midMonth);

// The report payslips of the user's `PAYSLIP` lines (the last build), in
// the sort choice's order; caption "Payslip Statement". Each names the
// employer, the pay date and the period's start and end.
report::PreparedReport PreparePayslipLineReport(const PayslipContext& ctx, const PayslipRunOptions& options);

// The e-payslip document of one employee.
report::PreparedReport PrepareEPayslipReport(const EPayslipDocument& doc);

} // namespace velto::payslip
