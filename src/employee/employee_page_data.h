#pragma once
// Small reads the employee form's pages show: what the leave year groups
// employees by, the codes of a code category, whether a bank branch is
// known. Kept here so the pages hold no statements of their own.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::db { class Database; }

namespace velto::employee {

// The grouping letter of the newest leave set-up row ("C" category, "L"
// leave scheme, anything else job grade); empty without a leave set-up.
QString LatestLeaveGrouping(db::Database& db);

// The codes of one category of the code table, in code order (none when
// the company has no code table).
QStringList CodesOfCategory(db::Database& db, const QString& category);

// True when PAY_BANK holds that bank and branch (true too when the company
// keeps no bank table: nothing to check against).
bool BankBranchKnown(db::Database& db, const QString& bankId, const QString& branch);

// The pay group's periods of a year, each once, in period order.
QStringList PayGroupPeriodsOfYear(db::Database& db, const QString& payGroup, int year);

// Start and end of one period of a pay group (null dates when it has none).
struct PeriodDates {
    QDate start;
    QDate end;
};
PeriodDates PayGroupPeriodDates(db::Database& db, const QString& payGroup, int year, const QString& period);

// The employee's state (EMPLOYMT.STATE), empty without one.
QString EmployeeState(db::Database& db, const QString& empNo);

// True when the year's company parameters count Saturdays as full days.
bool SaturdayFullInYear(db::Database& db, int year);

// The salary of the newest career row paid on or before a date (0 without one).
Money CareerSalaryOn(db::Database& db, const QString& empNo, QDate until);

bool EmployeeExists(db::Database& db, const QString& empNo);

// One stored EMPLOYEE column of an employee as trimmed text; the column
// name must be a plain identifier.
QString StoredEmployeeText(db::Database& db, const QString& empNo, const QString& column);

} // namespace velto::employee
