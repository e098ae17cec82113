#pragma once
// The days of a run window for which a recurring allowance is not payable
// because the employee joins or leaves within the window, or the
// allowance itself starts or ends within it.

#include "payengine/pay_totals.h"
#include "payrules/pay_rule_context.h"
#include "payrules/proration_rules.h"

#include <optional>
#include <vector>

namespace velto::payengine {

struct AllowanceServiceInputs {
    QString code;                                  // the allowance being prorated
    std::optional<payrules::AllowanceRow> row;     // the employee's allowance row in use, if any
    bool calendarDays = false;                     // PRORATE_ALLW_FMLR "5": calendar days, not working days
    bool fixedAmountMode = false;
    bool secondHalfOnly = false;                   // only the second half of a half-monthly window is prorated
    payrules::DayCount firstHalfDays;              // the caller's day counts of the window's halves
    payrules::DayCount secondHalfDays;
};

// Days (x10000, to 2 decimals, never negative). ctx: the employee's run
// window, hire and termination dates and calendar.
payrules::DayCount DaysOutsideServiceForAllowance(const payrules::PayRuleContext& ctx, const AllowanceServiceInputs& in);

// A recurring formula item's value prorated by the working days of its
// allowance's own dates within the run window.
struct FormulaItemProration {
    QString empCode;
    QDate periodStart;
    QDate periodEnd;
    std::vector<payrules::AllowanceRow> rows;       // the employee's recurring allowances
    const payrules::EmployeeCalendar* calendar = nullptr;
    payrules::PayLog* log = nullptr;                 // where an unprorated value is reported
};
// The item's value for the days of its allowance row (the row whose ID is
// the item's NO) out of the window's working days; the value as it is when
// the item has no such row, or when the window has no working day (then
// logged).
Money ProrateFormulaItem(const FormulaItemProration& proration, const PayItem& item, Money value);

} // namespace velto::payengine
