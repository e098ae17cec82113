#pragma once
// The leave taken records report, the leave taken checking report (the
// days on the leave records against the no-pay and absence days of the
// login period's pay records), the in-lieu and adjustment credits report
// and the leave deduction report, each from the HR report criteria
// window's criteria.
//
// Days and hours are summed as Money (1/10000 of a day or hour).

#include "platform/money.h"
#include "platform/report/report.h"
#include "reports/leave/leave_work_table.h"
#include "reports/leave/report_criteria.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace velto::reports {

struct LeaveTakenOptions {
    // LEAVE/PROCESS_CANCEL "YES": days of a cancelled approved application
    // ("Z") count negative.
    bool processCancel = false;
    // Each application prints its whole days and hours and adds nothing
    // to the totals (a customer's variant).
    bool wholeApplication = false;
    // The remarks print at the end of the first line (a customer's variant).
    bool remarksOnFirstLine = false;
    // The company's date format of the detail dates (PAYPARA1.G_DATEFORMAT).
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
};

// The setting and the company's date format of the login year.
LeaveTakenOptions ReadLeaveTakenOptions(db::Database& db, const QString& loginYear);

// One leave application of the taken or checking report.
struct LeaveTakenLine {
    QString empNo, empName, leaveCode, approved, ampm, remarks, reference;
    QString group1, group2;          // the values of the group columns
    QDate hired, changed, start, end;
    Money day1, hour1;               // printed (taken) / pay-record days -C and -L (checking)
    std::optional<Money> day2, hour2;   // what the totals add (taken)
    Money checkedDays;               // the leave records' days (hours for NPLHOUR) in the range (checking)
    // The entitlement line of the employee and leave code (taken): shown
    // when the ledger holds the login month's row and the year's
    // entitlement row.
    struct Entitlement {
        Money full, total, adjust, forfeit, broughtForward, ytdEntitled, ytdTaken, balance;
    };
    std::optional<Entitlement> entitlement;
};

// The checks of the leave taken run before anything is read: "Invalid
// Date Range", "1st and 2nd Group Order must be unique!", "Invalid 1st
// Group Order Selection !", "Invalid 2st Group Order Selection !".
void CheckLeaveTakenCriteria(const ReportCriteria& c);

// The applications of the report (format 0: taken, 1: checking), in print order.
// The prompt takes the leave-year lookup's notices.
QList<LeaveTakenLine> ReadLeaveTaken(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                     const LeaveTakenOptions& o, ui::Prompt& prompt);
report::PreparedReport PrepareLeaveTakenReport(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c,
                                               const LeaveTakenOptions& o, ui::Prompt& prompt);

// One in-lieu or adjustment credit.
struct LeaveAdjustmentLine {
    QString empNo, empName, leaveCode, approval, approvalDesc, remarks;
    QDate leaveDate, expiredDate;
    Money day, hour, taken, balance, forfeit, actualBalance;
};
// A credit whose code begins with "LIEU" is forfeited from the start of its
// expiry day.
QList<LeaveAdjustmentLine> ReadLeaveAdjustments(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c);
report::PreparedReport PrepareLeaveAdjustmentReport(db::Database& db, const LeaveReportContext& ctx,
                                                    const ReportCriteria& c);

// The leave codes that lead to a pay deduction: those of CODE category
// "LEA" with an allowance code, in code order, then "NPL", "NPLHOUR" and
// "ABSENT".
QStringList DeductibleLeaveCodes(db::Database& db);

struct LeaveDeductionLine {
    QString empNo, empName, leaveCode, payPeriod, payCycle;
    QDate date;
    Money day, hour;
};
QList<LeaveDeductionLine> ReadLeaveDeductions(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& c);
report::PreparedReport PrepareLeaveDeductionReport(db::Database& db, const LeaveReportContext& ctx,
                                                   const ReportCriteria& c);

} // namespace velto::reports
