#include "statutory/cpf_arith.h"

#include "platform/error.h"

namespace velto::statutory {

namespace {

using Wide = CpfExact::Wide;

Wide divide(Wide n, Wide d, Rounding mode)
{
    if (d == 0) throw Error(QStringLiteral("CPF amount divided by zero"));
    if (d < 0) { n = -n; d = -d; }
    const bool neg = n < 0;
    const Wide a = neg ? -n : n;
    Wide q = a / d;
    const Wide r = a % d;
    if (mode == Rounding::HalfAwayFromZero && r * 2 >= d) ++q;
    return neg ? -q : q;
}

Money moneyOf(Wide raw)
{
    if (raw > Wide(std::numeric_limits<qint64>::max()) || raw < Wide(std::numeric_limits<qint64>::min()))
        throw MoneyOverflowError(QStringLiteral("CPF amount out of range"));
    return Money::fromRaw(qint64(raw));
}

constexpr Wide PerDollar = Wide(10000) * CpfExact::PerRaw;

} // namespace

CpfRate CpfRate::fromStored(Money stored)
{
    // millionths of a fraction: a fraction's raw value times 100; a
    // percentage's raw value as it is.
    return stored > Money::fromUnits(1) ? fromMicro(stored.raw()) : fromMicro(stored.raw() * 100);
}

CpfExact CpfExact::scaled(Money n, Money d) const
{
    return fromWide(divide(v_ * n.raw(), d.raw(), Rounding::HalfAwayFromZero));
}

Money CpfExact::wholeDown() const
{
    return moneyOf(divide(v_, PerDollar, Rounding::Truncate) * 10000);
}

Money CpfExact::wholeNearest() const
{
    return moneyOf(divide(v_, PerDollar, Rounding::HalfAwayFromZero) * 10000);
}

Money CpfExact::toCents() const
{
    return moneyOf(divide(v_, PerDollar / 100, Rounding::HalfAwayFromZero) * 100);
}

Money CpfExact::toMoney() const
{
    return moneyOf(divide(v_, PerRaw, Rounding::HalfAwayFromZero));
}

} // namespace velto::statutory
