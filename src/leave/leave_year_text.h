#pragma once
// Leave years that need not follow the calendar: the month number of a period
// within a leave year, the leave year of a period or date, the date from
// which an employee's leave service counts, and a length of service in
// decimal years as text.

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Record;
}

namespace velto::common {

// The period's month within the leave year that starts at startYear /
// startMonth: "01" to "12", or "0" outside those twelve months. The prorate
// method is accepted for the callers' sake and not used. A period that is
// not "YYYYMM" with a month 01-12 raises InputError (see date_routines.h).
QString FinancialMonthNo(const QString& period, int startYear, int startMonth,
                         const QString& prorateMethod = QString());

// The leave year (text "YYYY") of the period, for leave years that begin in
// the start date's month. With useDate the date takes the period's place, a
// date in the start month after the start day counting as the next month.
// Without useDate the period is checked as in FinancialMonthNo.
QString LeaveYearForDate(const QString& period, bool useDate, QDate startDate, QDate date);

// The date from which leave service counts: the change date when it is set
// and no old leave scheme is recorded, otherwise the hire date.
QDate LeaveServiceStart(QDate changeDate, const QString& oldLeaveScheme, QDate hiredDate);
// The same from an employee row (`CHANGE_DATE`, `OLD_LVSCHEME`, `HIRED_DATE`).
QDate LeaveServiceStart(const db::Record& employee);

// "2 year 6 month ", "3 month ", "-6 month " from decimal years.
QString YearsToYearMonthText(Money years);

} // namespace velto::common
