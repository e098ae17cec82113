#pragma once
// The project costing ("Total Paid Out Report", key "COSTPAID") and the
// cost-centre allocation listing ("COSTALLOCATE") as reports of the
// report form's dispatch: the form's periods, runs, employees, print-by
// and format go to the costing runs of the set-up, whose report is laid
// out and put where the run's output says.

#include "reports/report_dispatch.h"

namespace velto::setup {
struct CostReportParams;
}

namespace velto::reports {

// "COSTPAID", "COSTALLOCATE".
QStringList CostingReportKeys();

// The costing runs' parameters of a run of the report form. The landscape
// project costing offers only the section print-by items, which are the
// third and fourth of the portrait list.
setup::CostReportParams CostingParamsFrom(const ReportParams& params, const ReportSession& session);

void RunCostingReport(const ReportParams& params, ReportRunContext& ctx);

void AddCostingReports(ReportRegistry& registry);

} // namespace velto::reports
