#pragma once
// Small routines of the employee record, the payslip and the main window:
// confirmation dates from the probation period, whether a recurring pay
// item is paid in a period and cycle, and a date from its parts.
#include "common/session/session_context.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
class Record;
class Table;
}

namespace velto::common {

class CustomerProfile;

struct ConfirmationDates {
    QDate due;         // CONFIRM_DUE_DATE: the day before confirmation
    QDate confirmOn;   // CONFIRM_ON_DATE
};

// From the hire date and the probation period: unit "" or "M" calendar
// months (the day clamped to the month's end), "D" days, "W" weeks; any
// other unit gives the blank date 30 December 1899 and the day before it.
ConfirmationDates ConfirmationDatesOf(QDate hired, int probation, const QString& unit);

// Writes both confirmation dates into the current row of the employee
// table (HIRED_DATE, PROBATION_PRD, IC_CHECK_NO), which is put into edit
// mode; the caller posts. A view-only user changes nothing.
void ComputeConfirmDueDate(db::Table& employee, const UserContext& user);

// Whether a recurring pay item row (IS_PAY_MONTHLY, START_MTH, START_YEAR,
// END_MTH, END_YEAR, EFFDATE, ENDDATE) is paid in the period and cycle:
// "T" items with the end-of-month cycle "E", "F" items with the mid-month
// cycle "M".
bool RecurringItemDue(const db::Record& item, const QString& period, const QString& cycle);

// DateOrMonthEnd under its other name: day 0 is the month's last day.
QDate DateOrMonthEnd2(int month, int year, int day);

// The employee's self-service log-on row (`INTPASS`, key ID = employee
// number). An existing row changes only in mode "ZUV" (password and change
// date); a missing row is added with the password, or in mode "Y" with a
// newly generated one. The password is kept as a salted one-way hash, never
// in the clear. Returns the password now in force when this call set it
// (the caller hands a generated one out), else "".
QString StoreEmployeeLoginPassword(db::Database& company, const QString& empNo, const QString& password,
                                   const QString& mode, const CustomerProfile& customer);

// A salted one-way hash (argon2id) of a password, in the self-describing
// text form that verifies it.
QString HashLoginPassword(const QString& password);

} // namespace velto::common
