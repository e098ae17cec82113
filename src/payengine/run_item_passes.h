#pragma once
// The items of the runs that pay one kind of item: the VIZ payment, the
// service award of an anniversary month, the advance with its repayment
// instalments as recurring deductions, and the special advance that
// replaces the basic pay. VIZ, service-award and advance runs also write
// the employee's row of the user's run report (P_HIST1).

#include "payengine/employee_pay.h"
#include "platform/money.h"

#include <QString>

namespace velto::payrun {

void PostVizItem(db::Database& db, const RecordKey& key, const RunChoices& choices, const CareerState& career);
void PostServiceAwardItem(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const CareerState& career, const Variants& variants);
void PostAdvanceWithRepayments(const EmployeeServices& env, const EmployeeInputs& in);
// True when the employee's basic was replaced by the advance.
bool PostSpecialAdvance(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, const QString& code, Money amount);

} // namespace velto::payrun
