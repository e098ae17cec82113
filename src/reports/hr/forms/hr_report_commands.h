#pragma once
// The commands of the HR reports of the report menu: career progression
// (through the HR report criteria dialog), the staff turnover report by
// straight method and by moving average, and the gross rate pay checking
// report; each with the read right of its menu item.

#include "platform/report/report.h"
#include "reports/hr/hr_report_context.h"
#include "reports/leave/report_criteria.h"

#include <functional>

class QWidget;

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

// The career mode's Preview: the details report or, for "LAST INCREMENT
// RECORD", the last-increment listing, shown through `viewer` (empty: the
// preview window).
void RunCareerFromDialog(db::Database& db, const HrReportContext& ctx, const ReportCriteria& criteria,
                         const std::function<void(const report::Document&)>& viewer, QWidget* parent);

void registerHrReportCommands(shell::CommandTable& commands);

} // namespace velto::reports
