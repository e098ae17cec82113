#pragma once
// The oldest CPF rate table (periods up to June 2007): its row, the band of
// a wage, and the contribution formulas. Its rates are percentages, used
// as they are.

#include "statutory/cpf_contribution.h"

namespace velto::statutory {

struct OldCpfRateRow {
    QString category;
    double ageFrom = 0, ageTo = 0;
    Money salaryFrom1, salaryTo1, salaryTo2, salaryTo3, salaryFrom4;
    Money empR[4];            // EMP_R%1..4: the band's total (employer-side) rate
    Money empE1, empE3, empE4; // EMP_E%1, emp_e%3, EMP_E%4
    Money maxCpf1_4, maxCpf2_4;
    Money fractor1, fractor2, fractor1A, fractor2A, amount1, amount2; // band 3
};

struct OldCpfBandRates {
    int band = 0;
    Money totalPercent;    // CpfPercentFraction of the old layout
    Money employeePercent;
    Money maxLimit1, maxLimit2;
    Money fractor1, fractor2, fractor1A, fractor2A, amount1, amount2;
};

// The run's band: currentBand stays when the wage falls in no range.
OldCpfBandRates SelectCpfRatesOldTable(const OldCpfRateRow& row, Money wage, const CpfBandContext& ctx, int currentBand);
// The band of a given wage on the plain ladder.
OldCpfBandRates SelectOldCpfBandForWage(const OldCpfRateRow& row, Money wage, int currentBand);

struct OldFormulaInput {
    QString fundClass;
    OldCpfBandRates rates;
    Money wage;
    bool halfContribution = false;
    Money otherEmployeeCpf, otherEmployerCpf;
    Money cappedWage;        // band 4
    Money owCeilingForRun;   // MPF
    Money employeeCpf, employerCpf; // as they stand (band 0 leaves them)
};
CpfShares ComputeContributionOldTable(const OldFormulaInput& in);
// The shares of an additional wage at the band of a 5,000 wage, voluntary
// rates (percent) added: what an earlier period of the oldest table
// charges when the year is settled.
CpfShares OldTableSharesOfAw(const OldCpfRateRow& row, const QString& fundClass, Money employerVoluntaryPercent,
                             Money employeeVoluntaryPercent, Money aw, bool halfContribution);

// The rows of (key, category) of the table CPF in age-band order; none when
// the company has no such table.
QList<OldCpfRateRow> LoadOldCpfRateRows(db::Database& db, int key, const QString& category);
// The row that covers the age (Age_to 0: no upper bound).
std::optional<OldCpfRateRow> PickOldCpfRateRow(const QList<OldCpfRateRow>& rows, double age);

// One run's contribution from a row of the oldest table: the run's steps
// as for the later tables, with this table's band, doubling and formulas.
CpfRunResult ComputeCpfForRunOldTable(const OldCpfRateRow& row, const CpfRunInput& in);

} // namespace velto::statutory
