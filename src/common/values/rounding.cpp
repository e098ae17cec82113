#include "common/values/rounding.h"

#include "common/values/format.h"
#include "common/values/text_routines.h"

#include <cmath>

namespace velto::common {

namespace {

// The rules were defined on 80-bit extended values; long double is that
// format on the platforms we build for.
using RndExt = long double;

constexpr qint64 kRndUnit = Money::Scale; // 1.0 in raw Money units

double rndNoNegativeZero(RndExt r)
{
    const double d = double(r);
    return d == 0.0 ? 0.0 : d;
}

// Sign rule of the whole/half/cent rounders on a raw Money value: the
// absolute value when -0.01 or below.
struct RndSigned {
    bool negative;
    qint64 a;     // the value to round
    qint64 whole; // a cut towards zero, in raw units
    qint64 frac;  // a - whole (carries a's sign)
};

// Sums of raw amounts go through Money, so that rounding up the highest
// amounts raises MoneyOverflowError instead of wrapping to a negative one.
qint64 rndAdd(qint64 a, qint64 b)
{
    return (Money::fromRaw(a) + Money::fromRaw(b)).raw();
}

RndSigned rndSplit(Money x)
{
    RndSigned s;
    s.negative = x.raw() <= -100;
    s.a = s.negative ? (-x).raw() : x.raw();
    s.whole = s.a / kRndUnit * kRndUnit;
    s.frac = s.a - s.whole;
    return s;
}

Money rndJoin(const RndSigned& s, qint64 result)
{
    return Money::fromRaw(s.negative ? -result : result);
}

} // namespace

double RoundDec(int decimals, double x)
{
    const RndExt p = PowerOfTen(quint16(decimals));
    RndExt t = RndExt(x) * p * 10000.0L;
    t += x >= 0 ? 5000.0L : -5000.0L;
    qint64 q = std::llrint(t); // nearest, ties to even
    q = q / 10000 * 10000;
    const double r = double(RndExt(q) / p / 10000.0L);
    if (std::fabs(r) < 0.00000001) return 0.0;
    return r;
}

Money RoundDec(int decimals, Money x)
{
    // Four decimals or more leave an amount as it is.
    if (decimals >= Money::Decimals) return x;
    return x.rounded(decimals < 0 ? 0 : decimals, Rounding::HalfAwayFromZero);
}

double RoundHalfUpWhole(double x)
{
    const bool neg = x <= -0.01;
    const RndExt a = neg ? -RndExt(x) : RndExt(x);
    const RndExt w = std::trunc(a);
    const RndExt r = (a - w >= 0.5L) ? w + 1 : w;
    return rndNoNegativeZero(neg ? -r : r);
}

Money RoundHalfUpWhole(Money x)
{
    const RndSigned s = rndSplit(x);
    return rndJoin(s, s.frac >= kRndUnit / 2 ? rndAdd(s.whole, kRndUnit) : s.whole);
}

double RoundHalfAway(double x)
{
    const RndExt w = std::trunc(RndExt(x));
    const RndExt f = RndExt(x) - w;
    return rndNoNegativeZero(w + std::trunc(2 * f));
}

Money RoundHalfAway(Money x)
{
    const qint64 whole = x.raw() / kRndUnit * kRndUnit;
    const qint64 frac = x.raw() - whole;
    return Money::fromRaw(rndAdd(whole, (2 * frac) / kRndUnit * kRndUnit));
}

double RoundUpWhole(double x)
{
    const bool neg = x <= -0.01;
    const RndExt a = neg ? -RndExt(x) : RndExt(x);
    const RndExt w = std::trunc(a);
    const RndExt r = (a - w > 0) ? w + 1 : w;
    return rndNoNegativeZero(neg ? -r : r);
}

Money RoundUpWhole(Money x)
{
    const RndSigned s = rndSplit(x);
    return rndJoin(s, s.frac > 0 ? rndAdd(s.whole, kRndUnit) : s.whole);
}

double RoundHalfUpMinOne(double x)
{
    const bool neg = x <= -0.01;
    const RndExt a = neg ? -RndExt(x) : RndExt(x);
    const RndExt w = std::trunc(a);
    RndExt r;
    if (w == 0)
        r = 1;
    else
        r = (a - w >= 0.5L) ? w + 1 : w;
    return rndNoNegativeZero(neg ? -r : r);
}

Money RoundHalfUpMinOne(Money x)
{
    const RndSigned s = rndSplit(x);
    if (s.whole == 0) return rndJoin(s, kRndUnit);
    return rndJoin(s, s.frac >= kRndUnit / 2 ? rndAdd(s.whole, kRndUnit) : s.whole);
}

double RoundByFormat(double x)
{
    return rndNoNegativeZero(strToFloat(formatFloat(QStringLiteral("##0"), x)));
}

double RoundToCents(double x)
{
    const bool neg = x <= -0.01;
    const RndExt a = neg ? -RndExt(x) : RndExt(x);
    const RndExt wa = std::trunc(a);
    double c = double((a - wa) * 100); // kept as a double, as the rule does
    const RndExt wc = std::trunc(RndExt(c));
    const qint64 q = std::llrint((RndExt(c) - wc) * 10000);
    const RndExt cents = q >= 5000 ? wc + 1 : wc;
    const RndExt r = wa + cents / 100;
    return rndNoNegativeZero(neg ? -r : r);
}

Money RoundToCents(Money x)
{
    const RndSigned s = rndSplit(x);
    // Below a cent in size and not negative by the sign rule: the fraction
    // is negative and never reaches the half.
    if (s.a < 0) return Money();
    const qint64 cents = s.frac / 100;
    const qint64 rest = s.frac % 100;
    return rndJoin(s, rndAdd(s.whole, (cents + (rest >= 50 ? 1 : 0)) * 100));
}

double RoundToHalf(double x)
{
    const bool neg = x <= -0.01;
    const RndExt a = neg ? -RndExt(x) : RndExt(x);
    const RndExt w = std::trunc(a);
    const RndExt f = a - w;
    RndExt r;
    if (f > 0.75L)
        r = w + 1;
    else if (f >= 0.25L)
        r = w + 0.5L;
    else
        r = w;
    return rndNoNegativeZero(neg ? -r : r);
}

Money RoundToHalf(Money x)
{
    const RndSigned s = rndSplit(x);
    qint64 r;
    if (s.frac > 7500)
        r = rndAdd(s.whole, kRndUnit);
    else if (s.frac >= 2500)
        r = rndAdd(s.whole, kRndUnit / 2);
    else
        r = s.whole;
    return rndJoin(s, r);
}

double RoundUpToHalf(double x)
{
    const bool neg = x <= -0.01;
    const RndExt a = neg ? -RndExt(x) : RndExt(x);
    const RndExt w = std::trunc(a);
    const RndExt f = a - w;
    RndExt r;
    if (f == 0 && w >= 1)
        r = a;
    else if (f > 0.5L)
        r = w + 1;
    else
        r = w + 0.5L;
    return rndNoNegativeZero(neg ? -r : r);
}

Money RoundUpToHalf(Money x)
{
    const RndSigned s = rndSplit(x);
    qint64 r;
    if (s.frac == 0 && s.whole >= kRndUnit)
        r = s.a;
    else if (s.frac > kRndUnit / 2)
        r = rndAdd(s.whole, kRndUnit);
    else
        r = rndAdd(s.whole, kRndUnit / 2);
    return rndJoin(s, r);
}

QString EighthRoundedToHalfText(const QString& text)
{
    if (TrimControl(text).isEmpty()) return QStringLiteral("0");
    const RndExt number = strToFloat(text);
    RndExt v = RndExt(std::llrint(number * 10000)); // nearest, ties to even
    v = RndExt(std::llrint(v / 8));
    const RndExt units = v / 10000;
    const RndExt whole = std::trunc(units);
    const RndExt f = units - whole;
    if (f < 0.49L)
        v = whole * 10000;
    else if (f >= 0.5L)
        v = (whole + 0.5L) * 10000;
    return formatFloat(QStringLiteral("0.00"), double(v / 10000));
}

QString HhMmToDecimalHours(const QString& text)
{
    const int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon < 0) return text;
    const QString hours = text.left(colon);
    const double minutes = strToFloat(text.mid(colon + 1));
    const double fraction = RoundDec(2, double(RndExt(minutes) / 60));
    const qint64 hundredths = std::llround(fraction * 100);
    QString digits = QString::number(hundredths);
    if (hundredths < 10 && hundredths >= 0) digits.prepend(QLatin1Char('0'));
    return hours + QLatin1Char('.') + digits;
}

qint32 IntPower(qint32 base, quint16 exponent)
{
    quint32 r = 1;
    for (quint16 i = 0; i < exponent; ++i) r *= quint32(base);
    return qint32(r);
}

qint32 PowerOfTen(quint16 n)
{
    return IntPower(10, n);
}

bool IsNearZero(double x)
{
    return -0.00000001 < x && x < 0.00000001;
}

void NoOp() {}
void NoOp2() {}

} // namespace velto::common
