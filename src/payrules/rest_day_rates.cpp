/*
 * Derives a rest-day type's previous type and its day rate from plain inputs. The rate is built in
 * stages: the base is capped if asked, then replaced by the previous total or raised by the group
 * base, and the result is turned into a day rate according to the pay type.
 */
#include "payrules/rest_day_rates.h"

#include "payrules/day_rates.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::payrules {

QString RestDayPreviousType(const QString& restDayType)
{
    static const struct {
        const char* type;
        const char* previous;
    } map[] = {{"0.5LDay#", "0.5D Day"}, {"1.0LDay#", "1.0D Day"}, {"1.5LDay#", "1.5D Day"}, {"2.0LDay#", "2.0D Day"},
               {"0.5LPH", "0.5DPH"},     {"1.0LPH", "1.0DPH"},     {"1.5LPH", "1.5DPH"},     {"2.0LPH", "2.0DPH"}};
    for (const auto& m : map)
        if (restDayType == QLatin1String(m.type))
            return QString::fromLatin1(m.previous);
    // An empty result covers types outside the table; the match is exact and case-sensitive.
    return QString();
}

RestDayRate RestDayDayRate(const PayRuleContext& ctx, const RestDayRateInputs& in)
{
    Money base = in.base;
    if (in.capped) {
        const std::optional<Money> cap = Money::parse(in.capValue);
        if (!cap)
            throw Error(QStringLiteral("'") + in.capValue + QStringLiteral("' is not a valid floating point value")
                        + QStringLiteral(" PARAMETER6 : ") + in.capValue);
        // The cap can only lower the base.
        base = std::min(base, *cap);
    }
    RestDayRate r;
    r.rateBaseAmount = base;
    const bool previousRate = in.rateType == QLatin1String("L");
    // The previous total is taken uncapped; without one, the capped base stands in.
    if (previousRate)
        r.rateBaseAmount = in.previousGroupTotal.value_or(base);
    else if (in.salaryType == QLatin1String("G") && !in.dailyRated && !in.hourlyRated)
        r.rateBaseAmount = base + in.groupRateBase;

    if (in.dailyRated) {
        r.dayRate = r.rateBaseAmount;
    } else if (in.hourlyRated) {
        // A salary figure of 10.00 with 8 daily hours gives 80.00.
        r.dayRate = ctx.monthSalary.mul(ctx.dailyHours.toDouble());
    } else {
        // Codes "B" and "C" leave the day rate at its initial value.
        const QString code = in.rateCode.isEmpty() ? QStringLiteral("2") : in.rateCode;
        // The divisors 20 and 10 belong to other kinds of rate.
        if (code != QLatin1String("B") && code != QLatin1String("C"))
            r.dayRate = DayRateByCode(ctx, code, !previousRate, r.rateBaseAmount);
    }
    return r;
}

} // namespace velto::payrules
