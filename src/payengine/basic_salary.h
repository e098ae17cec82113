#pragma once
// Basic pay of one employee for one run: the full basic of the period, the
// half-month basic, the prorated basic of a hire or leaver, and the basic
// of a period with salary increments. A function of the employee's rule
// context, career rows and the pay-header values it needs.

#include "payengine/increment_basic.h"
#include "payrules/career_salary.h"
#include "payrules/pay_rule_context.h"
#include "payrules/semi_monthly_basic.h"

#include <optional>

namespace velto::payengine {

struct BasicSalaryInputs {
    QString source;                       // run kind of the caller: "TIMECLK", "LV", ""
    const payrules::CareerInputs* career = nullptr; // career rows and salary switches
    std::optional<payrules::MidMonthRecord> midMonth; // the period's "M" header
    DayCount timeClockDays;               // PAYDAY the time-clock transfer left in the header
    double sickLeaveBalance = 0;          // SICKLV_BAL of the header
};

struct BasicSalary {
    Money basic;
    DayCount payDays;
    // Whether the header's PAYDAY takes payDays (a monthly-rated employee
    // without working days keeps the stored value).
    bool writePayDay = true;
    // The "BASIC" item (origin -9900) of days before a salary change, from
    // the working-day rule.
    std::optional<payrules::OldSalaryBasicItem> oldSalaryItem;
    // The header's BASIC is written with this value (customer KVELU).
    std::optional<Money> headerBasic;
};

BasicSalary ComputeBasicSalary(const PayRuleContext& ctx, const BasicSalaryInputs& in);

// The hourly rate of an amount by pay type; kind "BASIC" for the basic
// rate, any other kind adds the no-pay rate base.
double HourlyRateOf(const PayRuleContext& ctx, const QString& kind, Money amount, DayCount hoursPerYear,
                    Money nplRateBase = Money());

// Parts of the computation other steps use.
Money IncrementBasicForRun(const PayRuleContext& ctx, const payrules::CareerInputs& career);

} // namespace velto::payengine
