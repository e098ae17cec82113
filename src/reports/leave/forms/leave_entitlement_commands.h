#pragma once
// The leave entitlement reports from the HR report criteria dialog: the
// menu entry and the run of the dialog's entitlement mode.

#include "platform/report/report.h"
#include "reports/leave/leave_work_table.h"
#include "reports/leave/report_criteria.h"

#include <functional>

class QWidget;

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

// Shows the report of the criteria's format (through the viewer when one is
// given, else the preview); a format outside the four runs nothing.
void RunEntitlementFromDialog(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                              ui::Prompt& prompt, ui::Progress& progress,
                              const std::function<void(const report::Document&)>& viewer, QWidget* parent);

// "Leave Entitlement" of the leave reports, with the read right of its item.
void registerLeaveEntitlementCommands(shell::CommandTable& commands);

} // namespace velto::reports
