#pragma once
// Basic pay of a run window in which the salary changes: the days before
// the change are paid at last month's salary, the days from it at the new
// one. Three variants, for the mid-month run, a new hire and a leaver.

#include "payrules/career_salary.h"
#include "payrules/pay_rule_context.h"

#include <optional>

namespace velto::payengine {

using payrules::DayCount;
using payrules::MidMonthRecord;
using payrules::PayRuleContext;

struct PeriodBasic {
    Money basic;      // to cents
    DayCount payDays; // days, or hours for an hourly-rated leaver
};

// The pay of `units` days (hours for hourly rates) at monthly salary S by
// the pay type and the company proration code, to the grain; 0 for an
// unknown code or a divisor of 0.
Money ProrateByRateCode(const PayRuleContext& ctx, DayCount units, Money salary);

PeriodBasic ProrateMidMonthBasicForIncrement(const PayRuleContext& ctx);
PeriodBasic ProrateBasicForNewHireIncrement(const PayRuleContext& ctx, const std::optional<MidMonthRecord>& midMonth);
PeriodBasic ProrateBasicForTerminationIncrement(const PayRuleContext& ctx, const std::optional<MidMonthRecord>& midMonth);

} // namespace velto::payengine
