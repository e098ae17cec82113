#pragma once
// The overtime, shift and rest-day passes of one employee's run: each
// rates the run's detail rows of every type of the year's set-up (creating
// the rows the employee has none of), writes their amounts and adds them
// to the run's totals; and the monthly OT-hours ceiling, which cuts hours
// off the OT rows and pays them as the "OTALLW" item.

#include "payrun/pay_computation.h"

namespace velto::payrun {

// Rates and amounts of the employee's OT rows (P_DTRXOT) of the run. Once
// the formula pass is done the amounts count into the OT total and the
// wage classes.
void ComputeOvertimePay(PayComputation& pc);

// Cuts the OT hours above the company's monthly ceiling; what was cut is
// kept in OtExcessTable for PostOtAllowance.
void ApplyOtHoursCeiling(PayComputation& pc);

// Pays the cut hours at their rows' rates as the "OTALLW" item.
void PostOtAllowance(PayComputation& pc);

// The OT-capping customer's deductions of a recalculated record: "5018"
// from the basic and no-pay total, and "OTDED" for basic and overtime
// above 7,500.00.
void OtCappingDeductions(PayComputation& pc);

// One customer's variable pay component "VPC" of a special run: the
// header's PI above the end-of-month basic and overtime.
void VariablePayComponent(PayComputation& pc);

// Rates and amounts of the employee's shift rows (P_DTRXSF) of the run.
void ComputeShiftAllowance(PayComputation& pc);

// Rates and amounts of the employee's rest-day rows (P_DTRXRD) of the run.
void ComputeRestDayPay(PayComputation& pc);

// Whether the rest-day pass asks the employee's EMPMISC row: only his
// accumulated NVC, taken off the salary it rates for some, depends on it.
bool RestDayPayAsksMisc(const PayComputation& pc);

// The average of the employee's group shift allowance over the months
// before the run (PAYPARA1 SHF_AVG_MTH), or of the run's own shift rows.
Money AverageShiftAllowance(PayComputation& pc);

} // namespace velto::payrun
