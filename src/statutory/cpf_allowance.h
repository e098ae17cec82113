#pragma once
// Two ways a record's CPF is paid other than as a contribution: the
// employer's CPF paid to the employee as an allowance item, and the annual
// cap on the contributions of an employee under the supplementary
// retirement scheme (SRS).

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace velto::statutory {

struct CpfAllowanceHeader {
    Money nettWage, grossWage, totalAllowance;
    Money itemAmount; // the allowance item's amount (the result only)
};

// The employer's CPF as the allowance item; the nett grows by both shares
// (the employee's, negative, is no longer deducted), gross and allowances
// by the employer's.
CpfAllowanceHeader PostEmployerCpfAllowance(CpfAllowanceHeader header, Money employeeCpf, Money employerCpf);

struct SrsCapInput {
    QString period;                 // the run's "YYYYMM"
    QDate terminationDate, runStartDate, runEndDate;
    Money ytdEmployeeCpf;           // the year before the period (negative)
    Money ytdEmployerCpf;
    Money otherRunsEmployeeCpf;     // the period's other runs (negative)
    Money otherRunsEmployerCpf;
    Money employeeCpf;              // this run's (negative)
    Money employerCpf;
};

struct SrsCapResult {
    bool applied = false;           // December of a stayer, or the month of leaving
    Money employeeCpf, employerCpf; // all of each is OW
};

// The year's contributions may not pass 19,297.00 for the employee and
// 16,403.00 for the employer; the cap is applied in December (for an
// employee without a termination date) and in the run whose window holds
// the termination date.
SrsCapResult CapAnnualSrsCpf(const SrsCapInput& in);

// The employer's CPF on the basic pay less no-pay deductions (the header's
// CPFEMPER2), for one customer's reports.
struct EmployerCpfAfterNplInput {
    Money totalCpf, cpfEmployer;   // the header's
    Money wage;                    // basic + no-pay (+ "$NPL" deductions), prorated from PR approval
    Money cpfTotalWage;
    Money owLimit;
    int band = 0;
    Money fraction;                // the employer's rate as stored (0.17 or 17)
    Money minusEmployer, addEmployer;
};
// nullopt: the value stays as it was (a zero rate outside band 5).
std::optional<Money> EmployerCpfAfterNoPay(const EmployerCpfAfterNplInput& in);

// The employer's CPF on the variable amount at the top band's employer
// rate, whole dollars; 0 when nothing is variable, there is no CPF wage, or
// the month's OW is above the ceiling.
Money VariableEmployerCpf(Money variableAmount, Money cpfTotalWage, Money topBandEmployerRate, Money owLimit, Money monthOw);

} // namespace velto::statutory
