#pragma once
// Whether a salary change, a hire or a termination falls inside the run
// window, whether the run's basic must be prorated, and the prorated basic
// of an employee hired or leaving inside the window.

#include "payrules/career_salary.h"
#include "payrules/pay_rule_context.h"

#include <optional>
#include <vector>

namespace velto::payrules {

// The employee's first career row effective on or after fromDate is
// effective by toDate.
bool IncrementEffectiveInRange(const std::vector<CareerRow>& rows, QDate fromDate, QDate toDate);
// A row from that one on with a non-zero increment whose effective and
// progression dates both lie in [fromDate, toDate]. Rows changing nothing
// (a transfer) do not count.
bool HasIncrementInRange(const std::vector<CareerRow>& rows, QDate fromDate, QDate toDate);
inline bool HasIncrementInRangeByProgression(const std::vector<CareerRow>& rows, QDate fromDate, QDate toDate)
{
    return HasIncrementInRange(rows, fromDate, toDate);
}

// Hired after fromDate and by toDate, and not for the whole run: the days
// from the hire to the run end differ from the run's working days.
bool HiredWithinRange(const PayRuleContext& ctx, QDate fromDate, QDate toDate);
// Hired inside the range with a first salary that takes effect after it.
bool NewHireInPayPeriod(const PayRuleContext& ctx, QDate fromDate, QDate toDate);
// Whether the basic of this run must be prorated for a hire or termination.
bool ProrationRuleByRun(const PayRuleContext& ctx, QDate fromDate, QDate toDate);

// The day rate of hire and termination proration, to cents.
Money HireTerminationDayRate(const PayRuleContext& ctx);

struct ProratedBasic {
    Money amount;     // not rounded to cents; callers do
    DayCount payDays; // days, hours for an hourly-rated employee
};

// The basic for the days from fromDate to toDate. Mode "SE" whole month,
// "SM" mid-month run, "ME" end-of-month run of a semi-monthly employee,
// anything else no whole-period shortcut. midMonth: the employee's
// mid-month record of the period, when there is one.
ProratedBasic ProrateBasicForHireTermination(const PayRuleContext& ctx, const QString& mode, QDate fromDate,
                                             QDate toDate, const std::optional<MidMonthRecord>& midMonth);

} // namespace velto::payrules
