#pragma once
// The leave report menu entries and the run of the leave balance report
// from the HR report criteria dialog.

#include "platform/report/report.h"
#include "reports/leave/leave_work_table.h"
#include "reports/leave/report_criteria.h"

#include <functional>

class QWidget;

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

struct LeaveBalanceRunHooks {
    // Shows the laid-out report (empty: the preview window).
    std::function<void(const report::Document&)> viewer;
    // Opens the leave report export for the leave year's period range
    // ("YYYYMM" to "YYYYMM").
    std::function<void(const QString& firstPeriod, const QString& lastPeriod)> offerExport;
};

// Builds the user's leave rows, shows the report of the chosen layout and,
// when the company's PAYROLL/LEAVERPT setting is "YES", offers the
// export, also when the report itself failed after the rows were built
// (the error is raised after the offer).
void RunLeaveBalanceFromDialog(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                               ui::Prompt& prompt, ui::Progress& progress, const LeaveBalanceRunHooks& hooks,
                               QWidget* parent);

// "Leave Balance Report" of the leave menu, with the read right of its item.
void registerLeaveReportCommands(shell::CommandTable& commands);

} // namespace velto::reports
