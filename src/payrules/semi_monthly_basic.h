#pragma once
// Basic of the run from working days (daily- and hourly-rated employees,
// and those paid half-monthly): the salary rate times the working days of
// the run's date range, split at a salary change inside the range.

#include "payrules/career_salary.h"
#include "payrules/pay_rule_context.h"

#include <optional>
#include <vector>

namespace velto::payrules {

// The "BASIC" pay item (origin -9900) of the days before a salary change,
// paid at last month's salary.
struct OldSalaryBasicItem {
    DayCount frequency;
    Money rate;
    Money amount;
};

struct RangeBasic {
    Money amount;     // the basic at the new salary, to cents
    DayCount payDays; // days (hours for hourly-rated employees) at the new salary
    std::optional<OldSalaryBasicItem> oldSalaryItem;
};

// The basic for a date range; ctx.monthSalary is the "NEW" and
// ctx.lastMonthSalary the "LMTH" salary.
RangeBasic BasicForRange(const PayRuleContext& ctx, const std::vector<CareerRow>& rows, QDate start, QDate end);

// The range by run code: "M" of a semi-monthly employee the first half;
// "E" the second half, the whole window when it has no split, or the whole
// window for other employees. nullopt when no rule applies (basic 0).
std::optional<RangeBasic> SemiMonthlyFactor(const PayRuleContext& ctx, const std::vector<CareerRow>& rows);

} // namespace velto::payrules
