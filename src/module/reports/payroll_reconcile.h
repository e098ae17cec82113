#pragma once
// The payroll reconciliation: the basic pay of the login period against the
// period before, and every employee whose basic pay differs, listed once as
// an addition for this period and once as a deduction for the last, by the
// reason found (joined, resigned, salary change, existing), so that the
// signed total of the list is the change of the period totals. The list is
// the user's own work rows in P_HIST2 (the group code in DEPT_CODE).

#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::module {

struct ReconcileOptions {
    QString userId;
    int year = 0, month = 0;          // the login period
    QString hideWageFlag;             // the user's hide-wage flag ("T" hides)
    QString option2;                  // "0": amounts without decimals
    QString companyHeading;
    bool landscape = false;           // "Landscape Format "
};

// One line the reconciliation lists.
struct ReconcileRow {
    QString group;                    // "1".."5" (this period), "7".."11" (the last)
    QString empNo, name, dateText;
    Money amount, monthly, balance;   // COL_VAL1 (negated for the last period), COL_VAL2, COL_VAL3
};

// The group of an employee's pay of one period: "Add" (offset 0) or
// "Less" (offset 6), from the dates that fall within the period's window.
struct ReconcileCase {
    QDate windowStart, windowEnd;
    QDate hired, terminated, salaryChange;
    bool monthlyRated = false;        // pay type "SE" or "SN"
    Money monthlySalary;              // EMPSERV.NEW_SALARY
    Money amount;                     // the period's basic pay
};
// The group code, the date that decided it and the two salary figures; an
// amount of 0 gives no row (an empty group).
struct ReconcileClass {
    QString group;
    QDate date;
    Money monthly, balance;
};
ReconcileClass ClassifyReconcile(const ReconcileCase& c, bool less);

struct ReconcileRun {
    bool cancelled = false;
    Money currentTotal, previousTotal;
    report::PreparedReport report;    // empty when cancelled
};

// Fills the user's P_HIST2 rows and the report over them, in one
// transaction; a cancelled run writes and prints nothing.
ReconcileRun BuildReconciliation(db::Database& db, const ReconcileOptions& options, ui::Progress& progress);

} // namespace velto::module
