#pragma once
// The month's basic of an employee whose contract or probation ends or
// starts inside the run window: the old salary up to the end event and the
// new salary from the start event, each piece priced by the company's
// hire-and-termination proration method; and the annual leave earned under
// the previous leave scheme up to the end event.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace velto::payrules {

// The divisors of the proration methods, as the run knows them.
struct ProrationDivisors {
    QChar payTypeLetter;      // "D" daily, "H" hourly, other monthly
    QString method;           // PAYPARA1 HIRE_TERMINATE_PRORATE
    DayCount dailyHours;
    DayCount yearWorkingDays;
    DayCount halfMonthWorkDays; // first + second half
    DayCount daysPerWeek;
    DayCount hoursPerYear;
    int daysInMonth = 0;
};

// Pay for `days` at `salary`. A method whose divisor is 0 in the company's
// parameters pays 0 and logs the employee, method and divisor; an unknown
// method pays 0 for a monthly-rated employee. Unrounded (to the grain).
Money ProrateByHireTerminateMethod(const ProrationDivisors& d, DayCount days, Money salary, const QString& empCode,
                                   PayLog* log);

// Months from start to end (x10000): both months counted, less one month
// when the end is before the 15th of an unfinished month and half a month
// when it is later in one, less half a month when the start is on or after
// the 16th.
Money ServiceMonthsWithHalves(QDate end, QDate start);

struct ContractEventInput {
    QDate runStart;
    QDate runEnd;
    QDate endEvent;        // invalid: none
    QDate startEvent;      // invalid: none
    QDate terminated;      // invalid: none
    Money oldSalary;
    Money startEventSalary;
    ProrationDivisors divisors;
    std::function<DayCount(QDate, QDate)> workDays;
    // The period's mid-month record, when there is one.
    std::optional<Money> midMonthBasic;
    DayCount midMonthPayDays;
    QString empCode;
};

struct ContractEventBasic {
    Money basic;      // at cents, net of the mid-month record
    DayCount payDays; // hours for an hourly-rated employee
};

ContractEventBasic ProrateContractEventBasic(const ContractEventInput& in, PayLog* log);

// The leave year in which the end event falls, counted from the hire date's
// anniversaries up to the leave-year set-up's end date.
QDate PreviousSchemeLeaveYearStart(QDate hired, QDate setupEnd, QDate endEvent);

// Days = earned months / 12 x entitlement, up to the next half day, less
// taken, plus brought forward.
DayCount PreviousSchemeLeaveDays(Money serviceMonths, DayCount entitlement, DayCount taken, DayCount broughtForward);

} // namespace velto::payrules
