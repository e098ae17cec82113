#pragma once
// Approved claims (MEDICAL) taken into the pay record of the period and
// cycle they are transferred to: the claim amounts summed per pay code into
// pay items, claim overtime hours into the employee's OT rows, claim day
// allowances into leave-day rows, and each claim marked transferred. The
// claims run, the monthly and weekly runs and the pay-record editor call
// the same function.

#include "payengine/employee_pay.h"
#include "platform/money.h"

#include <QString>

namespace velto::payrun {

class EmployeeServices;

// The item (period, run code, employee, code) of the employee being
// computed. AddToAllowanceRow adds to its AMOUNT (a new row gets NO -88);
// SetAllowanceRowAmount sets it to cents, appending a row only for a
// non-zero amount. An empty code does nothing.
void AddToAllowanceRow(db::Database& db, const RecordKey& key, const QString& code, Money amount);
void SetAllowanceRowAmount(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const QString& code, Money amount);

// Adds days to the run's rest-day row "1.0D Day" (kind "C") or "1.0LDay#"
// (any other kind); without that row nothing happens.
void AddRestDayFrequency(db::Database& db, const RecordKey& key, const QString& kind, double days);
// Sets the frequency of every rest-day row of the employee's run to 0.
void ClearRestDayFrequencies(db::Database& db, const RecordKey& key);

// Takes the employee's approved claims into the run. Raises an Error for
// an invalid default claim cycle and for a missing "ECLAIM" or "EAPP"
// pay-group period, before any claim is changed.
void TransferMedicalClaims(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                           CpfState& cpf, FundState& funds, const StepFlags& flags);

} // namespace velto::payrun
