#pragma once
// The split of a month's CPF contributions between ordinary and additional
// wages, as the CPF submission files report it: the band and rates of the
// month's total wage, and the four shares.

#include "statutory/cpf_arith.h"
#include "statutory/cpf_rates.h"

namespace velto::statutory {

struct SplitBand {
    int band = 0;           // 0: below the first threshold, no contribution
    CpfRate employer, employee;
    Money addEr, addEe, minusEr, minusEe;
    Money maxWageEr, maxWageEe;
};

// The band of a total wage in a rate row: above SALARY_TO5 band 5; above a
// lower threshold the band whose employer rate is set (band 2 needs a
// positive one); at or below SALARY_TO1 band 0 with no rates.
SplitBand SplitBandForWage(const CpfRateRow& row, Money totalWage);

struct CpfSplitInput {
    Money owLimit;          // the period's OW ceiling
    Money owWage, totalWage, actualAwPaid;
    Money employeeCpf;      // negative
    Money employerCpf;
    SplitBand band;
};

struct CpfSplit {
    Money owEmployee, owEmployer, awEmployee, awEmployer;
};

// OW up to the ceiling (or the OW itself in bands 4 and 5) takes its shares
// at the band's rates, whole dollars (the employee's cut down, the total
// rounded), and AW the rest; bands 1 to 3 split by the share of actual AW
// in the total wage; band 0 has nothing to split.
CpfSplit SplitCpfOwAw(const CpfSplitInput& in);

} // namespace velto::statutory
