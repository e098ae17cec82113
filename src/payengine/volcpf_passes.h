#pragma once
// Two run kinds that compute no pay record: the voluntary-CPF run ("VOLCPF"),
// which computes each employee's CPF over the whole period (all cycles
// together) and keeps the difference from what the cycles contributed as
// voluntary contributions on the period's pay header (VOLCPFEE, VOLCPFER);
// and the group-rate run ("GRP"), which writes only the group-rate columns of
// the employee's year-to-date row.

#include "payengine/employee_pay.h"

#include <functional>

namespace velto::payrun {

class StatutorySteps;

// One employee of the voluntary-CPF run, whose context the caller has
// loaded when loadContext is called (only employees with a category are
// loaded). line: the run window's line. Returns whether the employee had a
// category.
bool ProcessVoluntaryCpfEmployee(EmployeeServices& env, const EmployeeInputs& in, StatutorySteps& st, CpfState& cpf, FundState& funds,
                                 OtherCycleTotals& otherCycles, const std::function<void()>& loadContext,
                                 const std::function<void(const QString&)>& line);

// The period's contributions of every cycle against VolCpfEmployee and
// VolCpfEmployer (the CPF of the whole period): the differences are written
// on the first of the period's headers in the order E, M, B, S, after every
// header of the period is set to 0.
void RedistributeVoluntaryCpf(db::Database& db, const RecordKey& key, CpfState& cpf);

// The group-rate columns of the employee's year-to-date row of the run
// (the row is added when missing), with the shift allowance's month totals
// the average leaves in ot.
void ProcessGroupRateEmployee(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot);

// The group items of the run (IS_GRP codes, or their recurring amounts when
// the company fixes the group base) plus the overtime of IS_GRP types.
Money SumGroupRateItems(db::Database& db, const RunSetup& setup, const RecordKey& key);

struct GroupRateFields {
    Money basic, allowance, averageShift, total, dailyRate, hourlyRate;
    std::array<Money, 6> shifts;
};
// GroupRateBase and DailyRate are left as the rates computed them.
GroupRateFields ComputeGroupRateFields(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const OtState& ot,
                                       Money groupItems, Money averageShift);

} // namespace velto::payrun
