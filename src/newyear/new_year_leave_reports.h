#pragma once
// The year-end leave reports of the roll-over: the leave applications that
// nobody has approved yet at the close of the leave year, and the annual
// leave carried forward and forfeited (the rows the leave-year
// initialisation leaves in `P_HIST1` under "_" + the closing year).

#include "common/session/customer_profile.h"
#include "common/sql/sql_filter.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::newyear {

// The first day the pending-leave check looks at: the last day of the
// month three months before the as-at date's month (31 December 2024
// gives 30 September 2024).
QDate PendingLeaveWindowStart(QDate asAt);

struct PendingLeave {
    QString empNo, empName, leaveCode;
    QDate startDate, endDate;
    Money day, hour;
    QString supervisorCode;
    // Started before the window: pending since before the last three months.
    bool beforeWindow = false;
};

// Unapproved applications (APRROVED null or empty) that start or end on or
// before the as-at date, of the employees the user sees (EMPSERV) and that
// pass the conditions; by leave code, then employee name. Those that
// started before the window are listed as well, marked.
QList<PendingLeave> PendingLeaveApplications(db::Database& db, const QString& userId,
                                             const common::SqlFilter& employeeConditions, QDate asAt);

// "Leave Pending Report as at 31 Dec " + the session year, A4 landscape.
report::PreparedReport PendingLeaveReport(const QList<PendingLeave>& rows, const QString& sessionYear,
                                          QDate windowStart);

// The carry-forward report over the rows of "_" + session year; the
// layout follows the customer (INDIA landscape, KOREA and HK columns).
// currentLeavePeriod gives the headings' years, newLeavePeriod the CF one.
report::PreparedReport CarryForwardReport(db::Database& db, const QString& sessionYear,
                                          const QString& currentLeavePeriod, const QString& newLeavePeriod,
                                          const QString& companyName, const common::CustomerProfile& customer);

// The carry-forward report's headings, left to right, with the P_HIST1
// column each shows; hidden columns are left out.
struct CarryForwardColumn {
    QString heading;
    QString column;
};
QList<CarryForwardColumn> CarryForwardColumns(const QString& currentLeavePeriod, const QString& newLeavePeriod,
                                              const common::CustomerProfile& customer);

// The archive names of the two reports.
QString CarryForwardArchiveName(const QString& newLeavePeriod);   // "LEAVE CF REPORT FOR THE YEAR_2025.PDF"
QString PendingLeaveArchiveName(const QString& newLeavePeriod);   // "LEAVE PENDING REPORT for THE YEAR_2025.PDF"

} // namespace velto::newyear
