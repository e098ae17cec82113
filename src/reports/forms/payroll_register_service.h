#pragma once
// The payroll register as a report of the dispatch: the portrait register
// (one-line or two-line layout) or the landscape one, with the payment
// summary for the month keys, laid out and put where the run's output says
// (preview with the PDF copy filed in the company's report folder, printer,
// or a PDF file). A stopped run prints and files nothing.

#include "reports/report_dispatch.h"

namespace velto::reports {

// The keys of the payroll register by department and by cost centre.
QStringList PayrollRegisterKeys();

void RunPayrollRegister(const ReportParams& params, ReportRunContext& ctx);

// The keys of the register over the cost breakdown ("MTH-DeptBrk-Detail",
// "YTD-CostBrk-Summary", ...).
QStringList CostBreakdownRegisterKeys();

// Builds the user's cost breakdown for the dialog's periods, runs and
// employees (its notices told one by one), then prints the register over
// it. A stopped breakdown prints nothing.
void RunCostBreakdownRegister(const ReportParams& params, ReportRunContext& ctx);

// Registers RunPayrollRegister under PayrollRegisterKeys() and
// RunCostBreakdownRegister under CostBreakdownRegisterKeys().
void AddPayrollRegisterReports(ReportRegistry& registry);

// The text told when no pay record of an employee is selected: nothing is
// printed.
QString RegisterEmptyMessage();

// The text told when the user stops the register.
QString RegisterStoppedMessage();

} // namespace velto::reports
