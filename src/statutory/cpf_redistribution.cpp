/*
 * Divides contributions already computed for a month between ordinary and additional wages. The
 * band found for the total wage supplies the rates; one side is then calculated and the other is
 * the remainder, so whenever a split is made the parts add up exactly to the contributions given.
 */
#include "statutory/cpf_redistribution.h"

namespace velto::statutory {

SplitBand SplitBandForWage(const CpfRateRow& row, Money totalWage)
{
    // The run's own ladder, without a run code, fund class or customer switch.
    const CpfBandRates r = SelectCpfRates(row, totalWage, CpfBandContext());
    SplitBand b;
    b.band = r.band;
    b.employer = r.employer;
    b.employee = r.employee;
    b.addEr = r.addEr;
    b.addEe = r.addEe;
    b.minusEr = r.minusEr;
    b.minusEe = r.minusEe;
    if (r.band == 5) {
        b.maxWageEr = r.maxLimit1;
        b.maxWageEe = r.maxLimit2;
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
        // The ceiling test precedes the band tests. With a limit and OW of 5,000, AW of 1,000 and
        // rates of 20 and 16 percent, OW takes -1,000 and 1,800 - 1,000 = 800; from contributions
        // of -1,200 and 960, AW gets -200 and 160.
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
