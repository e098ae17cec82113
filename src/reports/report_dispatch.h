#pragma once
// From the report parameter form's "&Report" to the report: the family key
// refined by the print-by choice, the range checks, the cycle texts, and
// the dispatch of the refined key to the report service registered for it.
//
// Reports register themselves (ReportRegistry::add) under the report keys
// they serve, at program start; a key without a registered service is told
// to the user as not available, and nothing is printed.

#include "reports/report_params.h"
#include "platform/report/report.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// ---- refinement and checks ---------------------------------------------

// The report key of a run: the landscape format (print-by disabled, index 0)
// turns "MTH-Cost" into "MTH-Cost-Detail" and "YTD-Cost" into
// "YTD-Cost-Detail"; then, while the print-by group is enabled, the family
// key and the print-by item choose the key ("Pay-Detail" 4 -> "Pay-Summary",
// "VAR-REPORT" 1 -> "VAR-BYDEPT", ...). Any other combination leaves the key.
QString RefineReportKey(const QString& familyKey, bool printByEnabled, int printBy);

// The combined run code of the cycle choice ("M", "ME", "MSB", "BS", "CS").
QString CycleCode(const CycleChoice& choice);
// "Month : " + the cycle's name + its include-run suffix, with no blank
// between ("Month : Mid Month(include Special & bonus Run)").
QString CycleCaption(const CycleChoice& choice);

// The box a failed check puts the focus on.
enum class RangeBox { Period, Employee, Department, CostCentre };
struct RangeCheckFailure {
    QString message;
    RangeBox box;
};
// The form's checks in order: more than 12 months (unless the key begins
// "VAR"), employee, department, period, and (when its boxes are shown) cost
// centre ranges, each compared character by character. A period whose year
// or month is not a number raises InputError.
std::optional<RangeCheckFailure> CheckReportRanges(const ReportParams& params);

// The month before a period ("202401" -> "202312").
QString PreviousPeriod(const QString& period);

// ---- dispatch ------------------------------------------------------------

// The routes of the dispatch table.
enum class ReportRoute {
    None,
    CostAllocation,
    RegisterByDepartment,
    RegisterByCostCentre,
    BreakdownByCostCentre,
    BreakdownByDepartment,
    AllowanceDeductionDetail,
    AllowanceDeductionSummary,
    PayHistory,
    PayHistoryExport,
    PaidOut,
    Variance,
    ProjectCosting,
};
ReportRoute RouteFor(const QString& reportKey, bool exportExcel);

// What a report service is given besides its parameters.
struct ReportRunContext {
    db::Database& db;
    const ReportSession& session;
    ui::Prompt& prompt;
    ui::Progress& progress;
    QWidget* parent = nullptr;
    // Shows a laid-out report instead of the preview window (tests).
    std::function<void(const report::Document&)> viewer;
};

// A report: builds its rows from the parameters and puts the laid-out
// report where params.output says. Errors are thrown; a cancelled run
// prints nothing and tells the user so.
using ReportService = std::function<void(const ReportParams&, ReportRunContext&)>;

class ReportRegistry {
public:
    // Registers (or replaces) the service of each key.
    void add(const QStringList& reportKeys, ReportService service);
    const ReportService* find(const QString& reportKey) const;
    bool has(const QString& reportKey) const { return find(reportKey) != nullptr; }

private:
    std::vector<std::pair<QString, ReportService>> services_;
};

// The message for a report key whose report this version does not have.
QString ReportNotAvailableMessage(const QString& reportKey);

// Runs the service registered for params.reportKey; a key of a route
// without a registered service is refused with ReportNotAvailableMessage
// (shown through the prompt) and false; a key of no route does nothing
// and gives false.
bool DispatchReport(const ReportRegistry& registry, const ReportParams& params, ReportRunContext& ctx);

} // namespace velto::reports
