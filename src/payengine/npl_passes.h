#pragma once
// The pay run's no-pay, lateness and absence steps: rating the no-pay
// detail rows of the employee's record and totalling them, turning the
// leave records of the run into those rows (or, for leave outside the
// company's leave cut-off window, into pay items at the leave month's
// rate), and the leave-linked detail rows of the other leave codes.

#include "payengine/employee_pay.h"
#include "platform/money.h"

namespace velto::payrun {

// Rates the "NPL Day-" rows C, L, N and O.
void ComputeNplDayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                             const NplState& npl);
// Rates "NPL Hr-C" and "NPL Hr-L".
void ComputeNplHourDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                              const NplState& npl);
// Rates the "Absent-" rows C, L, N and O, then totals the three tables
// into the computation; in the pass after the allowance amounts it also
// takes the no-pay amount off the ordinary, CPF and MSO wages.
void ComputeAbsentDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, NplState& npl,
                             CpfState& cpf, FundState& funds, const StepFlags& flags);

// The three no-pay ratings above in their order.
void ComputeNoPayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, NplState& npl,
                            CpfState& cpf, FundState& funds, const StepFlags& flags);

// The leave linkage of a run that links leave to pay: the leave records'
// no-pay leave (customers and companies that deduct it from them), and
// otherwise the month's leave of every leave code.
void LinkLeaveToPay(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates);

// Leave linkage: the month's approved leave of every leave code into the
// no-pay rows, the leave taken on the header and the leave-detail rows of
// leave-linked items. mode 0 leaves the codes "NPL" and "ABSENT" out.
void LeaveAndNplDeductions(db::Database& db, const RunSetup& setup, payrules::PayLog& notices, const RecordKey& key, const SetupRow& employeeRow, const Variants& variants, int mode);

// No-pay leave, absence and no-pay hours of the leave records: inside the
// leave cut-off window into the no-pay rows, older leave as "$" items at
// its own month's rate; each leave day is stamped with the run that took
// it.
void ApplyLeaveNoPayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates);

// The salary increment on no-pay leave, absence and no-pay hours taken
// between a back-dated progression and the run, as "$DEDNPL", "$DEDABS"
// and "$DEDHRS" items at the increment's rate of each leave's month.
void RetroLeaveDeductions(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates);

// The run's "NPL Day-C" and "Absent-C" deductions into the retro history
// ("$DEDNPL", "$DEDABS"), when the allowance codes have retro deduction
// codes.
void PostNplAbsentDeductionCodes(EmployeeServices& env, const EmployeeInputs& in);

// The leave days taken by the run that an allowance proration row
// (PPARA_PR) counts.
Money LeaveDaysOfRunByKind(db::Database& db, const RecordKey& key, const SetupRow& prorationRow);

} // namespace velto::payrun
