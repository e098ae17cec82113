#pragma once
// The spreadsheet export by template from the report parameter form: the
// pay-history spreadsheet ("Pay-History-ByEmp" with "Export Excel
// format?" ticked) fills the user's history rows and opens the export
// dialog over the template "PAYHISRPT".

#include "reports/export/export_template.h"
#include "reports/report_dispatch.h"

namespace velto::reports {

// The export-setup right: the stored SQL of the export templates runs only
// for a user who may use the export set-up (menu key "EXPORT1": its read
// right and its write mode).
bool ExportSetupRight(db::Database& db, const common::UserContext& user, const QString& maintenanceUserId);

// The logon's values for an export: user, company heading, login period,
// the employee filters, the right and the program's template folder.
ExportContext ExportContextFor(db::Database& db, const ReportSession& session, const QString& maintenanceUserId);

// Fills the user's history rows and shows the export dialog over "PAYHISRPT".
void RunPayHistoryExport(const ReportParams& params, ReportRunContext& ctx);

// "Pay-History-ByEmp" goes to the export when its box is ticked and to the
// report registered before for it otherwise; add after the history reports.
void AddExportReports(ReportRegistry& registry);

} // namespace velto::reports
