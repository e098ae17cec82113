#pragma once
// Where a laid-out report goes, as the run's parameters say: the printer,
// a PDF file, or the preview, after which the copy for the company's report
// folder is filed under its name (a report that names none files none).

#include "reports/report_dispatch.h"

namespace velto::reports {

void DeliverReport(const ReportParams& params, ReportRunContext& ctx, const report::Document& doc,
                   const QString& copyName = QString());

} // namespace velto::reports
