#pragma once
// The report menu's statutory reports with their own dialogs: the levy
// report ("SDF/FWL"), the MSO and SRS checking workbooks.

#include "reports/report_params.h"
#include "reports/summary/landscape_summary.h"

namespace velto::common {
class SettingsFile;
}
namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}
namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

// "Print To Excel " of the landscape payroll summary: the summary
// spreadsheet written into the folder and opened.
void PayrollSummarySpreadsheet(db::Database& db, const ReportSession& session, ui::Prompt& prompt,
                               const LandscapeSummaryOptions& options, const QString& folder);

void RegisterStatutoryReportCommands(shell::CommandTable& commands, const common::SettingsFile& settings);

} // namespace velto::reports
