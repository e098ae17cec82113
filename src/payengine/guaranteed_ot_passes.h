#pragma once
// Guaranteed overtime of one employee's run: with the company switch on
// (CUSTOM PAYROLL/GUARENTEEDOT "YES"), an employee with a guaranteed
// overtime income (EMPMISC NUMERIC1) gets this run's top-up item (code
// CUSTOM PAYROLL/GUARENTEEDCD), written also when it is 0. The OT pass runs
// first, for the run's OT rows the top-up makes up to the guarantee.

#include "payengine/employee_pay.h"

namespace velto::payrun {

void ApplyGuaranteedOt(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                       CpfState& cpf, FundState& funds, const StepFlags& flags);

} // namespace velto::payrun
