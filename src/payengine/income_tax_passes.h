#pragma once
// The monthly individual income tax of the customer that takes it
// ("RMBTAX"): the deduction "IIT" of the run on the ordinary and
// additional wages of all the period's runs.

#include "payengine/employee_pay.h"
#include "platform/money.h"

namespace velto::payrun {

class EmployeePay;

// Posts the run's "IIT" item and returns its amount (negative or 0), or
// the bracket's tax when nothing is posted; 0 for other customers. The
// bracket table RMBTAX missing raises an error ending in the table name.
Money ComputeRmbIncomeTax(db::Database& db, const RecordKey& key, const Variants& variants, const CpfState& cpf, const OtherCycleTotals& otherCycles);

} // namespace velto::payrun
