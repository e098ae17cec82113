#pragma once
// Small reads the employee form's pages show: what the leave year groups
// employees by, the codes of a code category, whether a bank branch is
// known, the free-field captions, the career salary in force. Kept here so
// the pages hold no statements of their own.

#include "employee/employee_rules.h"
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

// Whether a new employee's NRIC and bank account are checked against the
// employees on file before the record is started (CUSTOM PAYROLL/CHECK_NRIC
// "YES").
bool ChecksNewEmployeeIdentity(db::Database& db);

// One stored EMPLOYEE column of an employee as trimmed text; the column
// name must be a plain identifier.
QString StoredEmployeeText(db::Database& db, const QString& empNo, const QString& column);

// The whole stored EMPLOYEE row of an employee by upper-case column name;
// empty when there is none.
EmployeeFields StoredEmployeeFields(db::Database& db, const QString& empNo);

// The figures of the career row in force on a date: of the rows in date
// order the last one paid by then, and the first one even when it starts
// later (an invalid date, or a row without a date, never stops the walk).
// All zero without a career row.
struct CareerSalary {
    Money oldSalary;
    Money increment;
    Money newSalary;
    Money gross;
};
CareerSalary CareerSalaryInForce(db::Database& db, const QString& empNo, QDate until);
// The salary of the career row the career page stands on for the login
// period (CareerRowForPeriod), so that the first page shows the same one.
CareerSalary CareerSalaryForPeriod(db::Database& db, const QString& empNo, const QString& payGroup, int year,
                                   const QString& period, const QString& cycle);

// The free text fields (1 to 15) filled from a code list: a CUSTOM value
// "FD" followed by the field's number marks one.
QList<int> FreeTextFieldsWithCodes(db::Database& db);

// The captions the company gave the employee form's free fields (FREEFIELD,
// module "UPD"), in line order; none when the company keeps no FREEFIELD.
struct FreeFieldCaption {
    QString control;   // trimmed, upper case ("FIELD12", "NUM3", "BOOL1")
    QString caption;
};
QList<FreeFieldCaption> FreeFieldCaptions(db::Database& db);

// The EMPMISC column a caption's control stands for ("FIELD12" ->
// "CHAR12", "NUM3" -> "NUMERIC3", "DATE10" -> "DATE10", "BOOL1" ->
// "BOOLEAN1"); empty for anything else.
QString FreeFieldReportColumn(const QString& control);

// Every caption becomes the report heading of its EMPMISC column (RTABLE),
// in one transaction; nothing without FREEFIELD or RTABLE.
void StoreFreeFieldReportHeadings(db::Database& db);

} // namespace velto::employee
