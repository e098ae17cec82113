#pragma once
// The history rows of the pay-history and variance reports: the pay records
// of a period range turned into the user's P_HIST1 rows, one per employee,
// line, row code and group code, with one amount column per month slot.
//
// Layouts (one per run):
//  - half-year (history, print format item 0): line "1" holds slots 1-6 in
//    YTD01-YTD06, line "2" slots 7-12; DESC02-DESC06 month labels, DESC07
//    "Y-T-D", YTD07 the total (line "2": of the whole range);
//  - twelve-month (print format item 1): slots 1-12 in YTD01-YTD12, DEC the
//    total;
//  - two-period (report keys beginning "VAR-"): the first period's amount in
//    YTD01, the second's in YTD02.
// Month labels name the months of the chosen range (the month of each
// slot), not fixed calendar months.
//
// The preparation runs in one transaction: it replaces the user's rows and
// never reads or deletes another user's. A failure or a cancel rolls back
// and leaves the user's previous rows; nothing partial is printed.

#include "reports/report_params.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <array>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

enum class HistoryLayout { HalfYear, TwelveMonth, TwoPeriod };

// The layout of a run: two-period for "VAR-" keys, else by the format.
HistoryLayout HistoryLayoutFor(const ReportParams& params);

// The period list of a run: slot 1 is `periodFrom`, slot k the (k-1)-th
// month after it, up to slot 12.
std::array<QString, 12> BuildPeriodList(const QString& periodFrom);
// Months from `from` to `to`, both included ("YYYYMM" each).
int MonthCount(const QString& from, const QString& to);

struct HistoryResult {
    int employees = 0;          // employees of the run's employee query
    int rows = 0;               // P_HIST1 rows of the user after the run
    bool cancelled = false;     // the user stopped it: rolled back, nothing to print
};

// Fills the user's P_HIST1 rows for the params' report key ("Pay-History-
// ByEmp", "Pay-History-ByDept", "Pay-History-ByCostCentre", "Pay-History-
// ByCompany", "VAR-BYEMP", "VAR-BYEMPBASIC", "VAR-BYDEPT", "VAR-BYALLW",
// "VAR-BYCO"), its period and employee ranges, print-by choice, print
// format, zero-payment box, cycle choice and section box. Employees are
// those the user may see, through the session's typed filters. A database
// error propagates (rolled back) with its SQL.
HistoryResult PrepareHistoryTable(db::Database& db, const ReportParams& params, const ReportSession& session,
                                  ui::Progress& progress);

} // namespace velto::reports
