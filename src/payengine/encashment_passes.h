#pragma once
// Annual leave paid out (encashed) or deducted through pay: the encashment
// run, the leave-deduction run and a leaver's encashment in the monthly
// run, with the leave adjustment (EMPLIEU), the entitlement, the monthly
// leave ledger, the leave-day row, the pay item and the user's run-report
// row they keep in step.

#include "payengine/employee_state.h"
#include "platform/money.h"

#include <QString>

namespace velto::payrun {

class EmployeeServices;

// The item of the previous leave scheme's days of a contract that ends.
QString PreviousSchemeLeaveItemCode();

// The item the employee's leave is encashed on: the run's, or the previous
// scheme's once the basic-pay step posted his leave of it.
QString EncashmentItemCodeOf(const RunChoices& choices, const StepFlags& flags);

// kind "1": an encashment run; "DEDLV": a leave-deduction run; "TERM": a
// leaver's encashment (the item's amount is left to the allowance pass);
// "2": the item's amount into the report row after the computation.
// itemCode: the employee's encashment item (EncashmentItemCodeOf).
void ComputeLeaveEncashment(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const QString& kind, const QString& itemCode);

// The day rate of the encashment item: basis "L" from the last salary,
// any other from the new salary; also left in the rates' RateBaseAmount.
Money EncashmentDayRate(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const QString& basis, const QString& itemCode);

} // namespace velto::payrun
