#pragma once
// The statutory computations the pay assembly calls for one employee: the
// skills development levy with the MSO step, the foreign worker levy, the
// CPF fund class with its contribution, the community funds, the income
// tax of RMB-paid staff, the employer CPF variants of single customers, the
// CPF-on-allowance items and the SRS postings.
//
// The assembly decides which of them a run code and customer call for and
// in what order; an implementation only computes. Each reads and writes the
// employee's pay computation (accumulators, pay items, header) and returns
// the amount the assembly puts on the header where it returns one. A failure
// throws velto::Error, which rolls back the employee.

#include "payrun/pay_computation.h"
#include "platform/money.h"

#include <optional>

namespace velto::payrun {

// The pay header's figures as the assembly holds them until it posts the
// header; the CPF-allowance and SRS steps change them.
struct AssembledHeader {
    Money nettWage, grossWage, totalAllowance, totalDeduction;
    Money cpfEmployee, cpfEmployer, totalCpf;
    Money basic, totalNpl;
};

class StatutorySteps {
public:
    virtual ~StatutorySteps() = default;

    // SDF of the run; runs the MSO accumulation on the way.
    virtual Money ComputeSdf(PayComputation& pc) = 0;
    // Foreign worker levy of the run; also sets the PR month wage and
    // TreatAsPr that the CPF wage rule reads. Called in runs whose levy is
    // not written too, for the side values.
    virtual Money ComputeFwLevyAndPrMonthWage(PayComputation& pc) = 0;
    // Chooses the CPF category and computes the contribution (EmployeeCpf,
    // EmployerCpf, the OW/AW parts, CpfTotalWage, FundClass), or clears the
    // CPF wage.
    virtual void DetermineCpfFundClass(PayComputation& pc) = 0;
    // Community funds and union dues as pay items; the amount of the last
    // fund posted, or 0.
    virtual Money PostCommunityFunds(PayComputation& pc) = 0;
    // Income tax of RMB-paid employees as a deduction item; the posted
    // amount (negative or 0).
    virtual Money ComputeRmbIncomeTax(PayComputation& pc) = 0;

    // Employer CPF on basic less no-pay into the header (end-of-month runs).
    virtual void EmployerCpfAfterNpl(PayComputation& pc, const AssembledHeader& header) = 0;
    // Employer CPF on the variable amount as its own item.
    virtual void ComputeVariableCpf(PayComputation& pc) = 0;

    // CPF on allowances: fills the "$CPFALWO"/"$CPFALLA" rows the assembly
    // prepared (switch on) ...
    virtual void ComputeCpfOnAllowanceItems(PayComputation& pc, AssembledHeader& header) = 0;
    // ... or turns the CPF into the "$CPFALLO" allowance (switch off).
    virtual void ConvertCpfToAllowanceItem(PayComputation& pc, AssembledHeader& header) = 0;

    // SRS scheme: whether it is switched on for the company; clearing the
    // employee's SRS items before the CPF and posting them from the CPF
    // amounts afterwards.
    virtual bool SrsActive(const PayComputation& pc) const = 0;
    virtual void ClearSrsAmounts(PayComputation& pc) = 0;
    virtual void PostSrsAmounts(PayComputation& pc, Money employeeCpf, Money employerCpf, AssembledHeader& header) = 0;

    // Once the run's own year-to-date row is written: the wages of the CPF
    // trail rows a year settling wrote for the employee, the run's own
    // month among them, are read from the year-to-date rows.
    virtual void CompleteCpfTrail(PayComputation& pc) { (void)pc; }

    // The daily rate of the employee's levy row (category "FWL", accepting
    // the employee's fund class) at which the levy is taken back for no-pay
    // and absent days; nullopt when the employee has no such levy row.
    virtual std::optional<Money> LevyDailyRate(PayComputation& pc)
    {
        (void)pc;
        return std::nullopt;
    }
};

} // namespace velto::payrun
