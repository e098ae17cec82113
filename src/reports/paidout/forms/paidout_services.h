#pragma once
// The report services of the allowance and deduction report by department
// and of the total paid-out report, registered under their report keys.

#include "reports/report_dispatch.h"

namespace velto::reports {

// "Allw-Ded-Detail", "Allw-Ded-Summary".
void RunDeptAllowanceReport(const ReportParams& params, ReportRunContext& ctx);
// "Paid-Out-ByEmp", "Paid-Out-ByDept", "Paid-Out-ByCostCentre".
void RunTotalPaidOutReport(const ReportParams& params, ReportRunContext& ctx);

void AddPaidOutReports(ReportRegistry& registry);

} // namespace velto::reports
