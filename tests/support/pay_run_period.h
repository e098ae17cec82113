#pragma once
// An employee's pay set to be computed in a calendar month: the record's
// key, the run year and the month as the run window (the mid-month date on
// the 15th), as the engine's tests compute one employee without a run.

#include "payengine/employee_pay.h"

#include <QDate>
#include <QString>

namespace velto::test {

inline void SetRunMonth(payrun::EmployeePay& pay, const QString& empCode, const QString& period, const QString& runCode)
{
    pay.key.EmpCode = empCode;
    pay.key.Period = period;
    pay.key.RunCode = runCode;
    pay.choices.RunYear = period.left(4).toInt();
    pay.key.PeriodYear = pay.choices.RunYear;
    pay.key.PeriodMonth = period.mid(4, 2).toInt();
    const QDate first(pay.key.PeriodYear, pay.key.PeriodMonth, 1);
    pay.window.RunStartDate = first;
    pay.window.RunMidDate = first.addDays(14);
    pay.window.RunEndDate = first.addDays(first.daysInMonth() - 1);
}

} // namespace velto::test
