#pragma once
// One employee's CPF contribution for a run: the CPF wage under the monthly
// ordinary-wage ceiling and the year's additional-wage ceiling, the band of
// the rate row, the employee and employer shares, and their split into the
// ordinary-wage and additional-wage parts.
//
// Signs follow the pay record: the employee's share is a deduction
// (negative), the employer's share positive. The total is taken to the
// nearest dollar, the employee's share cut down to the dollar, and the
// employer pays the rest.

#include "statutory/cpf_rates.h"
#include "statutory/cpf_year_end.h"

#include <QDate>
#include <QStringList>

namespace velto::statutory {

// Contributions and wages the employee's other cycles of the period
// already recorded.
struct CpfOtherCycles {
    Money ordinaryWage, additionalWage;
    Money employeeCpf, employerCpf;          // employee negative
    Money owCpfEmployee, owCpfEmployer, awCpfEmployee, awCpfEmployer;
    Money excessEmployee, excessEmployer;
    Money actualAwPaid;
};

// The contribution formulas of one band.
struct CpfFormulaInput {
    QString fundClass;
    int band = 0;
    Money wage;                 // the CPF wage W
    CpfRate employeeRate;       // Ree
    CpfRate employerRate;       // Rer
    Money addEe, addEr, minusEe, minusEr;
    bool lowWageRule = false;
    Money wageBeforeLowWageRule;
    bool halfContribution = false; // a doubled mid-month wage: shares halved
    Money otherEmployeeCpf, otherEmployerCpf, otherExcessEmployee, otherExcessEmployer;
    Money cappedWage;           // band 5: CappedCpfWage
    Money owCeilingForRun;      // MPF: the wage is cut to it
};
struct CpfShares {
    Money employee; // negative
    Money employer;
    Money wage;     // W, after the MPF cut
};
CpfShares ComputeContributionNewTables(const CpfFormulaInput& in);

// The CPF wage of the top band: the ordinary wages up to the period's
// ceiling (times the wage factor), plus the additional wage charged.
Money CappedCpfWage(const QString& period, const QString& fundClass, Money ordinaryWage, Money otherCyclesOw,
                    Money actualAwPaid, int wageFactor);

// Everything one run's CPF depends on.
struct CpfRunInput {
    QString empCode;
    QString period;          // "YYYYMM"
    QString runCode;
    QString fundClass;
    Money cpfTotalWage;      // the CPF wage the assembly set (OW + AW of the run)
    Money ordinaryWage;      // OW of the run
    Money additionalWage;    // AW of the run
    CpfOtherCycles other;
    bool skipOtherCycleLoad = false; // the PR month: other cycles already counted
    CpfBandContext band;     // its run code and fund class are taken from above
    // The mid-month wage may be doubled for the band (ISINCPREFIXS "2", not
    // a mid-month leaver, no termination by the run end).
    bool midMonthDoublingAllowed = false;
    // Year's additional-wage ceiling.
    Money awCeilingForRun;
    bool annualAwCheck = false;
    bool hiredThisYear = false;
    QString malaysiaPayroll; // IS_MALAYSIA_PAYROLL
    Money ytdAwPaid, ytdCpfAw;
    Money midMonthAwNotCharged;
    bool yearEndRun = false; // December without termination, or leaving in the run window (from 200401)
    // Voluntary contributions (percent).
    Money employerVoluntaryPercent, employeeVoluntaryPercent;
    bool voluntaryFixed = false;  // VOLNTRY_DESC "FIXCPF": no voluntary rates
    bool voluntaryPending = true; // false: VolCpfPending "N"
    // Year-end settling: whether the check applies to this run (December,
    // leaving, the 2011 transition), the year's ceiling, the year's capped
    // OW, and where the earlier periods' sums and rates come from.
    bool yearEndCheck = false;
    // Left in an earlier month and paid afterwards: the year's ceiling
    // bounds the CPF wage.
    bool leftBeforePeriodPaidLater = false;
    Money cpfMax;
    Money ytdOwCapped;
    bool bonusYearEndFlag = false;
    QList<YearPeriodAw> yearRows;
    PeriodRateSource* periodRates = nullptr;
    // What the month's trail row names.
    QString category;
    Money age;
    // The CPF adjustment run: the year's AW is counted across the periods
    // it recomputes (groupAwTotal so far) and kept within the year's
    // ceiling; no notices and no year recomputation.
    bool adjustmentMode = false;
    Money groupAwTotal;
    // The band as it stood before the rates were chosen (the oldest table
    // keeps it for a wage in none of its ranges).
    int bandBefore = 0;
};

struct CpfRunResult {
    CpfBandRates rates;      // band and rates used (voluntary rates added)
    int wageFactor = 1;
    bool halfContribution = false;
    Money owCeilingForRun;
    Money actualAwPaid;      // AW charged this run
    Money cpfWage;           // CPF wage the shares were computed on
    Money bandWage;
    bool lowWageRule = false;
    Money employeeCpf;       // negative
    Money employerCpf;
    Money owCpfEmployee, owCpfEmployer, awCpfEmployee, awCpfEmployer;
    Money cpfTotalWage;      // the run's OW + AW for the record (the CPF wage when nothing was due)
    bool computed = false;   // false: nothing was due
    QStringList log;         // lines for the run's error log
    // Year-end settling.
    QString notice;          // the employee's notice, logged after the employee
    bool excessFlag = false;
    Money awEarnedUncharged, awCeilingBalance, awChargedInCheck, awEarnedPlusCharged;
    bool yearRecomputed = false;
    Money cpfWageForRecompute;
    Money excessEmployeeCpf, excessEmployerCpf;
    // The trail of a year recomputation: the month's own row, then one per
    // earlier period recomputed. trailRefresh: the rows' wages are to be
    // filled from the year-to-date rows (not when the refund was too large
    // to net and the month's shares were kept).
    QList<CpfTrailEntry> trail;
    bool trailRefresh = false;
    // Adjustment mode: the AW the period counted (also the cycle "C"
    // year-to-date row's GRP_TOTAL), the running total, and the ceiling
    // left when the period hit it (nullopt when it did not).
    Money adjustmentAw;
    Money groupAwTotal;
    std::optional<Money> awCeilingRemaining;
    // The oldest table's rates, in percent as the pay computation holds
    // them for those periods (rates above are the same as fractions): the
    // band's total and the employee's, voluntary rates included, and the
    // terms of band 3.
    bool percentRates = false;
    Money totalPercent, employeePercent;
    Money fractor1, fractor2, fractor1A, fractor2A, amount1, amount2;
};

// The run's contribution from the category's rate row.
CpfRunResult ComputeCpfForRun(const CpfRateRow& row, const CpfRunInput& in);

// What decides which of the year's additional-wage rules a run takes: the
// employee's dates and codes, the run's window and what the year's ceiling
// found.
struct CpfYearCheckInput {
    QString period;          // "YYYYMM"
    QString runCode;
    QString fundClass;
    QString malaysiaPayroll; // IS_MALAYSIA_PAYROLL
    QString incPrefix;       // ISINCPREFIXS
    QString terminationCode; // "M": left in the first half of the month
    QDate hiredDate, terminationDate, lastPaymentDate;
    QDate runStartDate, runEndDate;
    Money ytdAwPaid, ytdCpfAw;           // as the ceiling read them
    Money additionalWage, otherCyclesAw; // the run's AW and the other cycles'
    // Before 2004 the ceiling decides the yearly check itself.
    bool annualAwCheckBefore2004 = false;
    char annualAwCheckDone = 'F';        // 'Y': the year is settled already
};
struct CpfYearChecks {
    bool hiredThisYear = false;
    // September to December 2011, AW paid and not all of it charged: the
    // year is settled under the new ceiling.
    bool transition2011 = false;
    bool annualAwCheck = false;
    bool midMonthDoublingAllowed = false;
    bool yearEndRun = false;
    bool yearEndCheck = false;
    bool leftBeforePeriodPaidLater = false;
};
CpfYearChecks DecideCpfYearChecks(const CpfYearCheckInput& in);

// The run's rates and factors as the pay record keeps them.
struct CpfRunFigures {
    // Fractions in ten-thousandths (0.17 is 1700); the oldest table's
    // percentages as they are.
    Money employerRate, employeeRate;
    Money wageFactor;                // 2: a doubled mid-month wage
    Money contributionFactor;        // 0.50 when the shares were halved
    Money employerOwCeilingForRun;   // the run's OW ceiling in whole dollars
    // The low-wage rule: the wage without the AW ceiling the rates were
    // taken from (0 when the rule did not apply).
    Money wageBeforeLowWageRule;
};
CpfRunFigures CpfRunFiguresOf(const CpfRunResult& r);

// Band rates with the employee's voluntary rates (percent) added.
CpfBandRates WithVoluntaryRates(CpfBandRates rates, Money employerPercent, Money employeePercent);

// The CPF category of a fund class (CLASS1 -> "S", the permanent resident
// classes by years of PR status); an empty category means no CPF.
struct CpfCategoryChoice {
    QString category;  // "" or "NONE": no contribution
    bool forceBand4 = false;
    QString log;       // a line for the error log, when any
};
CpfCategoryChoice CpfCategoryForFundClass(const QString& fundClass, bool treatAsPr, Money prYears, const QString& empCode);
// The category an earlier period of the year is recomputed under: the PR
// classes by the PR years at that period (PR_ER keeps its employer rates
// to the second year), a worker treated as PR by his years too, taking the
// citizens' category from the third; any other class keeps the run's.
QString CpfCategoryAtEarlierPeriod(const QString& fundClass, bool treatAsPr, Money prYears, const QString& runCategory);

} // namespace velto::statutory
