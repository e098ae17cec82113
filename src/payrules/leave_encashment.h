#pragma once
// The day arithmetic of leave encashment: how many days a method encashes,
// a leaver's balance rounded by the company's rule, and the day rate of the
// encashment item by its rate basis. Days are held like money (x 10000).

#include "platform/money.h"

#include <QString>

#include <functional>

namespace velto::payrules {

struct EncashmentLimitInput {
    QString method;          // "C", "L", "B", "TERM" or another encashment method
    Money days;              // days found so far (brought forward, or the leaver's balance)
    Money taken;             // TXTAKE of the leave month
    Money balance;           // TXBALANCE of the leave month
    Money encashDays;        // the run's maximum days, or the percentage
    bool byPercentage = false;
};

struct EncashmentDays {
    Money days;    // days to encash
    Money balance; // the balance the run report shows ("B" only; else unchanged)
    bool balanceSet = false;
};

// Limits the days by the method: "TERM" keeps them; "C" and "L" take the
// days taken off, no more than the run's maximum and never below 0; "B"
// takes the balance (up to the maximum, or the whole days of the
// percentage of it); any other method no more than the maximum.
EncashmentDays LimitEncashmentDays(const EncashmentLimitInput& in);

// A leaver's days rounded by PAYPARA1 CODE7: "2" down to whole days, "3"
// to whole days with halves up, "4" to half days (a fraction below .25
// dropped, up to .74 a half, above that the next day); other codes leave
// the days.
Money RoundTerminationDays(const QString& code7, Money days);

// What the rate bases need besides the salary.
struct EncashmentRateInputs {
    Money windowWorkDays; // working days of the run window
    Money daysPerWeek;
    // The calendar-month and year-hours day rates of an amount ("5", "6").
    std::function<double(Money)> calendarMonthRate;
    std::function<Money(Money)> yearHoursRate;
};

// The amount divided as the rate basis (IS_GROSS_RATEPAY) says: "1" by the
// window's working days, "2" x 12 / (days a week x 52), "3" / 26, "7" / 14,
// "0" / 24, "9" / 16, "8" / 30, "4" / 22, "B" / 20, "C" / 10, "5" by the
// days of the month, "6" the annualised rate; every result but "1" to
// cents. Another basis, or a zero divisor, gives 0 (zeroDivisor is set for
// the latter so the caller can say so).
Money EncashmentRateByBasis(const QString& basis, Money amount, const EncashmentRateInputs& in, bool* zeroDivisor = nullptr);

} // namespace velto::payrules
