#pragma once
// Working days of the employee's calendar over a date range: every day
// count of the pay computation (run halves, proration, pay-group periods)
// comes from here.

#include "payrules/pay_rule_context.h"

namespace velto::payrules {

// Days from fromDate to toDate (both included), x10000: "F" 1, "H" 0.5,
// other codes 0 (every row 1 under the company proration code "5"). When
// the first day has no calendar row the count is 15 days, or 0 with a
// logged notice when calendar warnings are on (0 without one for the
// customer "HOLVANE_DRIMSEK"). 0 when fromDate is after toDate.
DayCount CountCalendarWorkDays(const PayRuleContext& ctx, QDate fromDate, QDate toDate);

} // namespace velto::payrules
