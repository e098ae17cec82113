#pragma once
// What the reports take of the logon, copied from the session once when a
// command or form starts a run.

#include "reports/hr/hr_report_context.h"
#include "reports/leave/leave_work_table.h"
#include "reports/report_params.h"

#include <QString>

namespace velto::common {
class Session;
}

namespace velto::reports {

// The logon's values; the folders are left to the caller.
ReportSession ReportSessionOf(const common::Session& s);
HrReportContext HrReportContextOf(const common::Session& s);
// The LEAVE/LVALLOCATION setting is read from the session's database.
LeaveReportContext LeaveReportContextOf(common::Session& s, const QString& maintenanceUserId);

} // namespace velto::reports
