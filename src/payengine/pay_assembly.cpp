#include "payengine/pay_assembly.h"

#include "common/values/rounding.h"

#include <algorithm>

namespace velto::payengine {

Money RoundNvc(Money x, const QString& nvcRound)
{
    if (nvcRound == QLatin1String("1"))
        return common::RoundUpToHalf(x);
    if (nvcRound == QLatin1String("3"))
        return common::RoundHalfUpMinOne(x);
    if (nvcRound == QLatin1String("4"))
        return common::RoundUpWhole(x);
    return common::RoundDec(2, x);
}

NvcResult ComputeNvc(const NvcInput& in)
{
    if (in.runBasic.isZero() || in.nvcAccumulated.isZero())
        return {Money(), in.runBasic};
    Money nvc;
    if (in.monthlyOrSemiMonthly) {
        if (in.nvcAccumulated.isNegative())
            nvc = in.nvcAccumulated;
        else
            nvc = RoundNvc(payrules::scaledQuotient(__int128(in.nvcAccumulated.raw()) * in.runBasic.raw(),
                                                    in.monthSalary.raw()),
                           in.nvcRound);
    } else {
        nvc = RoundNvc(in.nvcAccumulated.mul(in.payDays), in.nvcRound);
    }
    return {nvc, in.runBasic - nvc};
}

CpfWageFactorResult ApplyCpfWageFactor(const CpfWageFactorInput& in)
{
    const Money owFactored = common::RoundDec(2, in.ordinaryWage.mul(in.factor));
    CpfWageFactorResult r;
    r.bandWage = common::RoundDec(2, (in.otherCyclesOwWage + in.ordinaryWage).mul(in.factor)) + in.otherCyclesAwWage
        + in.additionalWage;
    r.periodWage = owFactored + in.otherCyclesCpfOwWage + in.otherCyclesCpfAwWage + in.additionalWage;
    const Money d = r.bandWage - r.periodWage;
    r.totalWage = d > Money() ? owFactored + in.additionalWage - d : owFactored + in.additionalWage + d;
    return r;
}

CpfWageResult CpfWageOfRecord(const CpfWageInput& in)
{
    const Money snapshots = in.owSnapshot + in.awSnapshot;
    if ((in.ordinaryWage > Money() || !in.additionalWage.isZero()) && in.prApprovedInRunWindow)
        return {in.ordinaryWage + in.additionalWage, Money()};
    if ((in.fundLevyCode == QLatin1String("NONE") && in.cpfTotalWage.isZero())
        || (in.headerFwl > Money() && !in.treatAsPr))
        return {Money(), snapshots};
    static const QStringList cpfClasses = {"PR_ER", "PR", "PENSION", "CSM", "MPF", "FIX", "VOL1", "VOL2",
                                           "VOL3", "VOL4", "VOL5", "PEN", "NPE", "CLASS1", "COW"};
    if (!cpfClasses.contains(in.fundClass)) {
        if (in.fundClass == QLatin1String("NONE") && in.prApprovedInPeriod && !in.otherCyclesNspOtB.isZero()
            && !in.cpfTotalWage.isZero())
            return {in.cpfTotalWage, Money()};
        return {Money(), snapshots};
    }
    return {in.cpfTotalWage, Money()};
}

Money FixedRateVoluntaryEmployerCpf(Money ow, Money aw)
{
    const Money cap = Money::fromUnits(4500);
    Money amount;
    if (aw.isZero() && !ow.isZero()) {
        amount = ow >= cap ? Money::fromUnits(22) : ow.mul(0.005);
    } else {
        amount = ow >= cap ? Money::fromUnits(23) : common::RoundDec(0, ow.mul(0.005));
        if (!aw.isZero())
            amount += aw.mul(0.005);
    }
    amount = common::RoundDec(0, amount);
    return amount.isNegative() ? Money() : amount;
}

Money PercentVoluntaryEmployerCpf(Money ow, Money aw, double percent, const QString& period, Money owLimit)
{
    Money wage;
    if (period < QLatin1String("201601")) {
        const Money cap = Money::fromUnits(5000);
        wage = period >= QLatin1String("201109") && ow >= cap ? cap : ow;
    } else {
        wage = std::min(ow, owLimit);
    }
    if (!aw.isZero())
        wage += aw;
    const Money amount = common::RoundDec(0, wage.mul(percent / 100));
    return amount.isNegative() ? Money() : amount;
}

AssembledTotals AssembleTotals(const PayItemTotals& t, HeaderWageParts header, const QString& grossRule)
{
    const HeaderTotals ht = HeaderTotalsFor(t, grossRule);
    header.totalAllowance = ht.totalAllowance;
    header.totalDeduction = ht.totalDeduction;
    AssembledTotals r;
    r.totalAllowance = ht.totalAllowance;
    r.totalDeduction = ht.totalDeduction;
    r.grossWage = GrossWageAmount(header, t, grossRule);
    r.nettWage = NettWageAmount(header, t);
    return r;
}

void ZeroNegativeNett(PayItemStore& items, const RunKey& k, const PayItemTotals& t, NettPayment& p)
{
    if (!p.nettWage.isNegative())
        return;
    const Money makeUp = -p.nettWage;
    items.setAmount(k, QStringLiteral("$ADJU"), makeUp, -9900);
    p.totalAllowance = makeUp + t.positiveItemsTotal;
    p.totalDeduction = t.negativeItemsTotal;
    p.grossWage = makeUp + p.grossWage;
    p.nettWage = Money();
    p.bank = Money();
    p.cheque = Money();
    p.cash = Money();
}

} // namespace velto::payengine
