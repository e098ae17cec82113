/*
 * Prices service points for a run and moves part of a service item into variable pay. The
 * allowance is first checked against the run, then priced, then split if the period is "B". The
 * increment works separately, from percentages and an existing item.
 */
#include "payrules/service_points.h"

#include "common/values/rounding.h"

namespace velto::payrules {

bool ServicePointsPaidInRun(const ServicePointEmployee& e, const QString& runCode)
{
    if (e.serviceCode.trimmed().isEmpty())
        return false;
    if (e.servicePeriod == runCode)
        return true;
    return e.servicePeriod == QLatin1String("B")
        && (runCode == QLatin1String("M") || runCode == QLatin1String("E"));
}

std::optional<Money> ServicePointAllowance(const ServicePointEmployee& e, const QString& runCode)
{
    if (!ServicePointsPaidInRun(e, runCode))
        return std::nullopt;
    Money a = common::RoundDec(2, e.pointAmount.mul(e.servicePoints, 4));
    if (a.isZero())
        return std::nullopt;
    if (e.servicePeriod == QLatin1String("B")) {
        // Only the mid-month share is rounded and the end run takes the remainder, so both add up:
        // 100.01 at 30 percent gives 30.00 and 70.01.
        const Money midShare = common::RoundDec(2, a.mul(e.servicePercent / 100.0, 4));
        if (runCode == QLatin1String("M"))
            a = midShare;
        else if (runCode == QLatin1String("E"))
            a = a - midShare;
    }
    return common::RoundDec(2, a);
}

VariableServiceResult VariableServiceIncrement(const VariableServiceInputs& in)
{
    VariableServiceResult r;
    // A category of 100 percent moves nothing, so the service item is left unset, meaning
    // unchanged.
    if (in.categoryPercent == 100)
        return r;
    Money full;
    if (in.serviceItem) {
        full = *in.serviceItem;
        r.serviceItem = common::RoundDec(2, full.mul(in.categoryPercent / 100.0, 4));
    }
    // Kept to four decimals until the end. Example: an item of 500 with category 60 and period 10
    // leaves 300.00, with rest 200 and extra 20, so the variable item is 220.00.
    const Money rest = full.mul((100.0 - in.categoryPercent) / 100.0, 4);
    const Money extra = rest.mul(in.periodPercent / 100.0, 4);
    r.variableAmount = common::RoundDec(2, extra);
    r.variableServiceItem = common::RoundDec(2, rest + extra);
    return r;
}

} // namespace velto::payrules
