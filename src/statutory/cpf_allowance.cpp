#include "statutory/cpf_allowance.h"
#include "statutory/cpf_arith.h"

#include <algorithm>

namespace velto::statutory {

CpfAllowanceHeader PostEmployerCpfAllowance(CpfAllowanceHeader h, Money employeeCpf, Money employerCpf)
{
    h.itemAmount = employerCpf;
    h.nettWage = h.nettWage + employerCpf - employeeCpf;
    h.grossWage += employerCpf;
    h.totalAllowance += employerCpf;
    return h;
}

SrsCapResult CapAnnualSrsCpf(const SrsCapInput& in)
{
    SrsCapResult r;
    r.employeeCpf = in.employeeCpf;
    r.employerCpf = in.employerCpf;
    const bool december = in.period.mid(4, 2) == QLatin1String("12") && !in.terminationDate.isValid();
    const bool leaving = in.terminationDate.isValid() && in.runStartDate <= in.terminationDate && in.terminationDate <= in.runEndDate;
    if (!december && !leaving) return r;
    r.applied = true;

    const Money eeCap = Money::fromUnits(19297), erCap = Money::fromUnits(16403);
    const Money ytdEe = in.ytdEmployeeCpf.abs();
    if (ytdEe <= eeCap) {
        // Other runs of the month may have used the room up already: no
        // room is no contribution, never a refund.
        const Money room = std::max(Money(), eeCap - ytdEe - in.otherRunsEmployeeCpf.abs());
        if (room < in.employeeCpf.abs()) r.employeeCpf = -room;
    } else {
        r.employeeCpf = Money();
    }
    if (in.ytdEmployerCpf <= erCap) {
        const Money room = std::max(Money(), erCap - in.ytdEmployerCpf - in.otherRunsEmployerCpf);
        if (room < in.employerCpf) r.employerCpf = room;
    } else {
        r.employerCpf = Money();
    }
    return r;
}

std::optional<Money> EmployerCpfAfterNoPay(const EmployerCpfAfterNplInput& in)
{
    if (in.totalCpf.isZero()) return Money();
    if (in.cpfTotalWage == in.wage) return in.cpfEmployer;
    const Money capped = std::min(in.wage, in.owLimit);
    const CpfRate rate = CpfRate::fromStored(in.fraction);
    if (in.band == 5) return CpfExact::times(capped, rate).wholeNearest();
    if (rate.isZero() || in.band < 0 || in.band > 4) return std::nullopt;
    const Money base = capped - in.minusEmployer;
    const Money v = CpfExact::times(base, rate).toCents();
    return in.band <= 1 ? v : v + in.addEmployer;
}

Money VariableEmployerCpf(Money variableAmount, Money cpfTotalWage, Money topBandEmployerRate, Money owLimit, Money monthOw)
{
    if (owLimit < monthOw) return Money();
    if (!(variableAmount > Money()) || !(cpfTotalWage > Money())) return Money();
    return CpfExact::times(variableAmount, CpfRate::fromStored(topBandEmployerRate)).wholeNearest();
}

} // namespace velto::statutory
