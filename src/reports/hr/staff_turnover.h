#pragma once
// The staff turnover report: for each pair of organisation groups (by
// default department and occupation) the head count of the month before
// the login month and of the login month, the transfers in and out, the
// hires and the leavers, and a turnover rate by the straight method or by
// a moving average. The build classifies each employee the user may see
// from the employee master and the career rows in force at the period's
// cut-off, and replaces the user's WKTFR rows; the report prints them.

#include "platform/report/report.h"
#include "reports/hr/hr_report_context.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// A group choice of the dialog: its text, the career-row column that holds
// the group and the CODE category of its descriptions.
struct TurnoverGroup {
    QString display;
    QString column;
    QString category;
};
// "Department", "Cost Centre", "Company", "Section", "Category", "Job
// Grade", "Occupation", "Job Level", in the dialog's order.
const QList<TurnoverGroup>& TurnoverGroupChoices();

struct StaffTurnoverOptions {
    int method = 1;                // 1 straight method; any other value the moving average
    bool lastMonthRate = true;     // "Last Month Turnover%" (else "Current Month Turnover%")
    QString group1 = QStringLiteral("DEPARTMENT");   // career-row columns of the two groups
    QString group2 = QStringLiteral("OCCUPATION");
    bool excludeZeroGross = false; // "Excludes  Zero Gross wage staff?"
    int layout = 1;                // 1 "Format1", 2 "Format2"
};

// The figures of one row, group or report.
struct TurnoverCounts {
    double headCount = 0, in = 0, out = 0, newHire = 0, resign = 0, curHeadCount = 0, curResign = 0;
};

// The rate text ("0.00", two decimals, no percent sign) of HEADCOUNT,
// RESIGN, CUR_RESIGN and CUR_HEADCOUNT: straight method R/H or CR/CH;
// moving average R or CR over (H + CH) / 2; "0.00" where the divisor is 0.
QString TurnoverRateText(const StaffTurnoverOptions& o, double headCount, double resign, double curResign,
                         double curHeadCount);

// Adds one employee's movement of a kind ("HT", "HIRE", "TERML", "TERMC",
// "IN", "OUT", any other: "HEAD") to the counts, CUR_HEADCOUNT recomputed.
void AddMovementTo(TurnoverCounts& counts, const QString& kind);

struct StaffTurnoverBuild {
    int employees = 0;          // employees of the selection
    int classified = 0;         // those classified (before a stop)
    int rows = 0;               // WKTFR rows written
    bool cancelled = false;
};

// Replaces the user's WKTFR rows for the login month (in one transaction;
// after a stop on the progress window, with the employees classified so
// far). An employee without career rows is told ("Employee record not
// found !" and the number) and counted under empty groups. Group columns
// other than the choices raise InputError.
StaffTurnoverBuild BuildStaffMovement(db::Database& db, const HrReportContext& ctx, const StaffTurnoverOptions& o,
                                      ui::Prompt& prompt, ui::Progress& progress);

// "Staff Turnover Report By Straight Method as at March 2024" / "... By
// Moving Average ...".
QString StaffTurnoverTitle(const StaffTurnoverOptions& o, const QString& loginPeriod);

// The user's WKTFR rows in the chosen layout.
report::PreparedReport PrepareStaffTurnoverReport(db::Database& db, const HrReportContext& ctx,
                                                  const StaffTurnoverOptions& o);

} // namespace velto::reports
