#pragma once
// The employee's other cycles of the period, as the item and statutory
// steps both need them before a record is assembled.

#include "payengine/ytd_record.h"
#include "payengine/employee_pay.h"

namespace velto::payrun {

// Copies the totals into the computation's OtherCycles* fields and
// BonusCycleFlag; ActualAwPaidTotal starts again from 0.
void ApplyOtherCycleTotals(CpfState& cpf, OtherCycleTotals& otherCycles, const payengine::OtherCycleTotals& t);

} // namespace velto::payrun
