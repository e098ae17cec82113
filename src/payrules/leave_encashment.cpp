#include "payrules/leave_encashment.h"

#include "common/values/rounding.h"

#include <cmath>

namespace velto::payrules {

namespace {

Money wholeDays(Money days) { return Money::fromUnits(days.units()); }

} // namespace

EncashmentDays LimitEncashmentDays(const EncashmentLimitInput& in)
{
    EncashmentDays out;
    out.days = in.days;
    const QString& m = in.method;
    if (m == QLatin1String("TERM"))
        return out;
    if (m == QLatin1String("L") || m == QLatin1String("C")) {
        out.days = out.days - in.taken;
        if (in.encashDays < out.days)
            out.days = in.encashDays;
        if (out.days < Money())
            out.days = Money();
        return out;
    }
    if (m == QLatin1String("B")) {
        out.balance = in.balance;
        out.balanceSet = true;
        if (in.byPercentage)
            out.days = wholeDays(in.balance.mul(in.encashDays.toDouble()).div(qint64(100)));
        else
            out.days = in.encashDays >= in.balance ? in.balance : in.encashDays;
        return out;
    }
    if (in.encashDays < out.days)
        out.days = in.encashDays;
    return out;
}

Money RoundTerminationDays(const QString& code7, Money days)
{
    if (days == Money())
        return days;
    const bool negative = days < Money();
    const Money a = negative ? -days : days;
    const Money whole = wholeDays(a);
    const qint64 f = (a - whole).raw();
    Money r = a;
    if (code7 == QLatin1String("2"))
        r = whole;
    else if (code7 == QLatin1String("3"))
        r = f >= Money::Scale / 2 ? whole + Money::fromUnits(1) : whole;
    else if (code7 == QLatin1String("4")) {
        if (f < Money::Scale / 4)
            r = whole;
        else if (f < Money::Scale * 75 / 100)
            r = whole + Money::fromRaw(Money::Scale / 2);
        else
            r = whole + Money::fromUnits(1);
    }
    return negative ? -r : r;
}

Money EncashmentRateByBasis(const QString& basis, Money amount, const EncashmentRateInputs& in, bool* zeroDivisor)
{
    if (zeroDivisor)
        *zeroDivisor = false;
    auto byDays = [&](qint64 n) { return amount.div(n, 2); };
    if (basis == QLatin1String("1")) {
        if (in.windowWorkDays == Money()) {
            if (zeroDivisor)
                *zeroDivisor = true;
            return Money();
        }
        return amount.div(in.windowWorkDays.toDouble(), 4);
    }
    if (basis == QLatin1String("2")) {
        const double d = in.daysPerWeek.toDouble() * 52.0;
        if (d == 0) {
            if (zeroDivisor)
                *zeroDivisor = true;
            return Money();
        }
        return amount.mul(qint64(12)).div(d, 2);
    }
    static const struct {
        const char* code;
        qint64 days;
    } fixed[] = {{"3", 26}, {"7", 14}, {"0", 24}, {"9", 16}, {"8", 30}, {"4", 22}, {"B", 20}, {"C", 10}};
    for (const auto& f : fixed)
        if (basis == QLatin1String(f.code))
            return byDays(f.days);
    if (basis == QLatin1String("5") && in.calendarMonthRate)
        return common::RoundDec(2, Money::fromDouble(in.calendarMonthRate(amount)));
    if (basis == QLatin1String("6") && in.yearHoursRate)
        return common::RoundDec(2, in.yearHoursRate(amount));
    return Money();
}

} // namespace velto::payrules
