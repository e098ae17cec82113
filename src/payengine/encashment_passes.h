#pragma once
// Annual leave paid out (encashed) or deducted through pay: the encashment
// run, the leave-deduction run and a leaver's encashment in the monthly
// run, with the leave adjustment (EMPLIEU), the entitlement, the monthly
// leave ledger, the leave-day row, the pay item and the user's run-report
// row they keep in step.

#include "platform/money.h"

#include <QString>

namespace velto::payrun {

class EmployeePay;

// kind "1": an encashment run; "DEDLV": a leave-deduction run; "TERM": a
// leaver's encashment (the item's amount is left to the allowance pass);
// "2": the item's amount into the report row after the computation.
void ComputeLeaveEncashment(EmployeePay& pay, const QString& kind);

// The day rate of the encashment item: basis "L" from the last salary,
// any other from the new salary; also left in pay.rates.RateBaseAmount.
Money EncashmentDayRate(EmployeePay& pay, const QString& basis);

} // namespace velto::payrun
