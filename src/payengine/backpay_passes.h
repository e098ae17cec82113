#pragma once
// The back-pay and service-item steps of an employee's computation: back
// pay of a back-dated increment ("BACK", "BACKNCPF", "BAOT"), the
// service-point allowance, the variable service increment and the NPVP
// amounts. The pay run, the single-record recalculation and the pay-record
// editor call the same functions; notices go to the run's log.

#include "payengine/employee_state.h"
#include "payengine/run_setup.h"
#include "payrules/pay_rule_context.h"
#include "platform/money.h"

#include <QDate>

namespace velto::payrun {

class ItemSteps;
class EmployeeServices;

// Back pay of the salary progressions that take effect in the run but were
// owed from an earlier month. items: the steps whose item rows of the
// employee, while they hold them, tell where the back pay goes. career is
// the loader's career state of in: the back overtime import moves its
// salary effective date.
void ComputeBackPay(EmployeeServices& env, const EmployeeInputs& in, CareerState& career, const RateState& rates, const CpfState& cpf,
                    const ItemSteps* items = nullptr);

// Working days of the employee's calendar from the date his current salary
// is owed to the day before the run pays it (the formulas' back-pay days).
Money BackPayWorkDays(EmployeeServices& env, const EmployeeInputs& in);

// Service points x point amount as the employee's SERVICE_CODE item, in
// the run his service period names.
void PostServicePointAllowance(db::Database& db, const RecordKey& key, const SetupRow& employeeRow);

// End-of-month runs: a share of the service item moves into "VARAMT" and
// the variable service item.
// Allowance code of the variable service item: PAYPARA VAR_SERVICE, else "VARSVS".
QString VariableServiceItemCode(const RunSetup& setup);
void ComputeVariableServiceIncrement(db::Database& db, const RunSetup& setup, payrules::PayLog& notices, const RecordKey& key, const SetupRow& employeeRow);

// Writes the employee's NPVP amounts of the period to MVPTRX; its value as
// a pay item is 0.
Money ComputeNpvpAmount(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, const CareerState& career, const PayTotals& totals);

} // namespace velto::payrun
