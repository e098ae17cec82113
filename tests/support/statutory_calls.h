#pragma once
// The statutory steps called on one employee's whole pay, as the engine's
// tests hold it: each call hands the step the services, inputs and groups
// it takes, the way the statutory pass table unpacks the pay; the CPF
// computations as a pay run makes them unless the test asks for the CPF
// adjustment's.

#include "payengine/employee_pay.h"
#include "payengine/statutory_steps.h"

namespace velto::test {

inline Money ComputeFwLevyAndPrMonthWage(payrun::StatutorySteps& steps, payrun::EmployeePay& pay)
{
    return steps.ComputeFwLevyAndPrMonthWage(pay, pay.in(), pay.rates, pay.totals, pay.cpf, pay.otherCycles);
}

inline void DetermineCpfFundClass(payrun::StatutorySteps& steps, payrun::EmployeePay& pay,
                                  payrun::CpfMode mode = payrun::CpfMode::PayRun)
{
    steps.DetermineCpfFundClass(pay, pay.in(), pay.cpf, pay.funds, pay.otherCycles, mode);
}

inline void ComputeCpfForCategory(payrun::StatutorySteps& steps, payrun::EmployeePay& pay, const QString& category,
                                  payrun::CpfMode mode = payrun::CpfMode::PayRun)
{
    steps.ComputeCpfForCategory(pay, pay.in(), pay.cpf, pay.funds, pay.otherCycles, category, mode);
}

inline Money ComputeSdf(payrun::StatutorySteps& steps, payrun::EmployeePay& pay, payrun::CpfMode mode = payrun::CpfMode::PayRun)
{
    return steps.ComputeSdf(pay, pay.in(), pay.mode, pay.npl, pay.totals, pay.cpf, pay.funds, pay.otherCycles, mode);
}

inline Money PostCommunityFunds(payrun::StatutorySteps& steps, payrun::EmployeePay& pay)
{
    return steps.PostCommunityFunds(pay, pay.in(), pay.npl, pay.totals, pay.cpf, pay.funds, pay.otherCycles);
}

inline void CompleteCpfTrail(payrun::StatutorySteps& steps, payrun::EmployeePay& pay) { steps.CompleteCpfTrail(pay, pay.in()); }

} // namespace velto::test
