#pragma once
// The pay history and the variance reports as reports of the dispatch: the
// history rows are prepared for the run, then the report is laid out and
// put where the run's output says (preview with its PDF copy filed in the
// company's report folder, printer, or a PDF file), or the pay histories
// are published to the employee portal when that was asked. A stopped run
// prints, files and publishes nothing.

#include "reports/report_dispatch.h"

namespace velto::reports {

QStringList PayHistoryKeys();
QStringList VarianceKeys();

void RunPayHistory(const ReportParams& params, ReportRunContext& ctx);
void RunVarianceReport(const ReportParams& params, ReportRunContext& ctx);

// Registers both under their keys.
void AddHistoryReports(ReportRegistry& registry);

// The texts told to the user.
QString HistoryStoppedMessage();
QString PublishedMessage(int stored, int employees);

} // namespace velto::reports
