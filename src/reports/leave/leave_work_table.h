#pragma once
// The leave work-table build: the leave records of the selected employees
// become one WKLEAVE row per employee and leave code, for the leave year
// that covers the login period. The leave balance report and the
// entitlement report print from these rows.
//
// Figures are days, held as Money (1/10000 day). The build reads the
// entitlement rows (EMPENT, EMP_LVTX) as the entitlement engine left them,
// the approved leave days (LEAV_TRX, summed once per build) and the
// in-lieu credits (EMPLIEU, LIEUTRX1); it writes only the user's WKLEAVE
// rows, in one transaction.

#include "common/sql/sql_filter.h"
#include "platform/money.h"
#include "reports/leave/report_criteria.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// What the leave reports take of the logon.
struct LeaveReportContext {
    QString userId;
    QString loginPeriod;                      // "YYYYMM"
    QString companyName;
    QString queryCode = QStringLiteral("ALL");   // printed after "Query : "
    common::SqlFilter loginEmployeeFilter;    // the user's query profile
    common::SqlFilter queryFilter;            // the selected query and company selection
    bool originalHireDate = false;            // ORIGINAL_HIRED_DATE read as the hire date
    bool anniversaryMode = false;             // LEAVE/ENTITLEMENT "ANNIVERSARY"
    QString lvAllocation;                     // LEAVE/LVALLOCATION
    bool julyCutOffBands = false;             // a customer's bands from July
    QString maintenanceUserId;                // its diagnostics are shown to this user only
    QDateTime now;                            // in-lieu expiry; invalid: the current time

    QString loginYear() const { return loginPeriod.left(4); }
    int loginMonth() const { return loginPeriod.mid(4, 2).toInt(); }
};

// The leave year of the login period as the leave-year set-up gives it.
struct LoginLeaveYear {
    bool found = false;
    QString key;              // LEAVESET.PERIOD; the login year "YYYY" when no row covers the month
    QString prorateMethod;    // of the row found; of the last row when none
    QDate start, end;         // of the row found; the calendar year when none
};

// The row of LEAVESET (PERIOD order) whose dates cover the login month,
// found as the leave-year lookup of the leave records finds it.
LoginLeaveYear FindLoginLeaveYear(db::Database& db, const LeaveReportContext& ctx, ui::Prompt& prompt);

// "A", "Z" and "B" count the leave year from each employee's anniversary.
bool IsAnniversaryProrate(const QString& prorateMethod);

// The entitlement of the service band to date, in days: the employee's
// band (FROM < service years <= TO) prorated over the days of the login
// year served up to the login month's end (or the termination date), over
// 366 days in a leap year and 365 otherwise.
struct ProrateInput {
    QDate serviceStart;
    QDate terminationDate;
    int curYear = 0, curMonth = 0;
};
Money ProratedEntitlementToDate(const ProrateInput& in, const QList<std::pair<double, std::pair<double, double>>>& bands);

// The money value of a month-to-date balance: the daily rate (salary x 12
// / (days a week x 52), to the cent) times the days, to the cent. Nothing
// when the employee works no days a week.
std::optional<Money> LeaveAccrual(Money monthlySalary, double daysPerWeek, Money days);

struct LeaveWorkTableResult {
    LoginLeaveYear leaveYear;
    int employees = 0;        // employees of the selection
    int rows = 0;             // rows written
    bool cancelled = false;   // stopped on the progress window; the rows so far are kept
};

class LeaveWorkTableBuilder {
public:
    LeaveWorkTableBuilder(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                          ui::Prompt& prompt, ui::Progress& progress);

    // Replaces the user's WKLEAVE rows. group1 and group2 are WKLEAVE
    // columns (GroupColumnName) or "NA".
    LeaveWorkTableResult FillWorkTable(const QString& group1, const QString& group2);

    // The employee statement of the build (for tests of the selection).
    common::SqlFilter EmployeeStatement() const;

private:
    db::Database& db_;
    const LeaveReportContext& ctx_;
    const ReportCriteria& c_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
};

} // namespace velto::reports
