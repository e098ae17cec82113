#include "statutory/cpf_redistribution.h"

namespace velto::statutory {

SplitBand SplitBandForWage(const CpfRateRow& row, Money totalWage)
{
    SplitBand b;
    auto take = [&](int band) {
        b.band = band;
        const int i = band - 1;
        b.employer = CpfRate::fromStored(row.erRate[i]);
        b.employee = CpfRate::fromStored(row.eeRate[i]);
        b.addEr = row.addEr[i];
        b.addEe = row.addEe[i];
        b.minusEr = row.minusEr[i];
        b.minusEe = row.minusEe[i];
    };
    if (totalWage > row.salaryTo[4]) {
        b.band = 5;
        b.employer = CpfRate::fromStored(row.s5ErOw);
        b.employee = CpfRate::fromStored(row.s5AwEe);
        b.maxWageEr = row.s5MaxWageEr;
        b.maxWageEe = row.s5MaxWageEe;
    } else if (totalWage > row.salaryTo[3] && !row.erRate[3].isZero()) {
        take(4);
    } else if (totalWage > row.salaryTo[2] && !row.erRate[2].isZero()) {
        take(3);
    } else if (totalWage > row.salaryTo[1] && row.erRate[1] > Money()) {
        take(2);
    } else if (totalWage > row.salaryTo[0]) {
        take(1);
    }
    return b;
}

CpfSplit SplitCpfOwAw(const CpfSplitInput& in)
{
    CpfSplit s;
    const int band = in.band.band;
    auto owShares = [&](Money wage) {
        s.owEmployee = -CpfExact::times(wage, in.band.employee).wholeDown();
        s.owEmployer = CpfExact::times(wage, in.band.employer + in.band.employee).wholeNearest() + s.owEmployee;
    };
    if (in.owLimit <= in.owWage) {
        owShares(in.owLimit);
    } else if (band >= 4) {
        if (!in.owWage.isZero()) owShares(in.owWage);
    } else if (band <= 0) {
        return s;
    } else {
        const bool share = !in.totalWage.isZero() && !in.owWage.isZero() && !in.actualAwPaid.isZero();
        const CpfExact er(in.employerCpf), ee(in.employeeCpf);
        s.awEmployer = share ? er.scaled(in.actualAwPaid, in.totalWage).wholeNearest() : WholeDollarsNearest(in.employerCpf);
        s.awEmployee = share ? ee.scaled(in.actualAwPaid, in.totalWage).wholeDown() : WholeDollarsDown(in.employeeCpf);
        s.owEmployer = in.employerCpf - s.awEmployer;
        s.owEmployee = in.employeeCpf - s.awEmployee;
        return s;
    }
    s.awEmployee = in.employeeCpf - s.owEmployee;
    s.awEmployer = in.employerCpf - s.owEmployer;
    return s;
}

} // namespace velto::statutory
