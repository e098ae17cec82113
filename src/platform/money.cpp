#include "platform/money.h"
#include "platform/error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velto {

namespace moneyDetail {

void throwOverflow(const char* operation)
{
    throw MoneyOverflowError(QStringLiteral("Amount out of range in %1: amounts lie between -922337203685477.5808 "
                                            "and 922337203685477.5807")
                                 .arg(QLatin1String(operation)));
}

} // namespace moneyDetail

namespace {

using moneyDetail::throwOverflow;

// 2^63 exactly: the first long double a qint64 cannot hold.
constexpr long double kInt64Limit = 9223372036854775808.0L;

// Below this many counts, count x 10^6 stays under 2^64, where a long double
// holds every whole number, so snapping to millionths is exact. Above it a
// double's 15-16 significant places carry no millionths anyway, and snapping
// would add error instead of removing noise.
constexpr long double kSnapLimit = 1.0e13L;

constexpr qint64 pow10i(int n)
{
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

int clampDecimals(int decimals) { return decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals); }

// Round a long double that is a count of `step` units to a whole count.
// Binary noise below a millionth of a unit is dropped first, so a product
// such as 3.00 x 0.145 counts as the exact half it stands for.
qint64 roundLongDouble(long double x, Rounding mode, const char* what)
{
    if (!std::isfinite(x)) throwOverflow(what);
    long double snapped = std::fabs(x) < kSnapLimit ? std::roundl(x * 1000000.0L) / 1000000.0L : x;
    long double whole = std::truncl(snapped);
    if (whole >= kInt64Limit || whole < -kInt64Limit) throwOverflow(what);
    long double frac = snapped - whole;
    qint64 w = qint64(whole);
    if (frac == 0.0L) return w;
    const bool neg = snapped < 0;
    const long double af = neg ? -frac : frac;
    bool away = false;
    switch (mode) {
    case Rounding::Truncate: away = false; break;
    case Rounding::Up: away = true; break;
    case Rounding::Floor: away = neg; break;
    case Rounding::Ceiling: away = !neg; break;
    case Rounding::HalfAwayFromZero: away = af >= 0.5L; break;
    case Rounding::HalfEven: away = af > 0.5L || (af == 0.5L && (w % 2 != 0)); break;
    }
    if (!away) return w;
    qint64 r = 0;
    if (__builtin_add_overflow(w, neg ? -1 : 1, &r)) throwOverflow(what);
    return r;
}

qint64 checkedScale(qint64 count, qint64 step, const char* what)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(count, step, &r)) throwOverflow(what);
    return r;
}

} // namespace

namespace {

// Divides with the given rounding; the denominator is positive. A quotient's
// size never exceeds the numerator's, and a remainder implies a denominator
// of 2 or more, so q +/- 1 fits the type.
template <typename I>
I roundedDividePositive(I numerator, I denominator, Rounding mode)
{
    const I q = numerator / denominator;
    const I r = numerator % denominator; // sign follows numerator
    if (r == 0) return q;
    const bool neg = numerator < 0;
    const I ar = r < 0 ? -r : r;
    const I rest = denominator - ar; // 2 * ar could overflow for large denominators
    bool away = false;
    switch (mode) {
    case Rounding::Truncate: away = false; break;
    case Rounding::Up: away = true; break;
    case Rounding::Floor: away = neg; break;
    case Rounding::Ceiling: away = !neg; break;
    case Rounding::HalfAwayFromZero: away = ar >= rest; break;
    case Rounding::HalfEven: away = ar > rest || (ar == rest && (q % 2 != 0)); break;
    }
    if (!away) return q;
    return neg ? q - 1 : q + 1;
}

} // namespace

qint64 roundedDivide(qint64 numerator, qint64 denominator, Rounding mode)
{
    if (denominator == 0) throw Error(QStringLiteral("Division by zero"));
    if (denominator < 0) {
        if (__builtin_sub_overflow(0, numerator, &numerator) || __builtin_sub_overflow(0, denominator, &denominator))
            throwOverflow("division");
    }
    return roundedDividePositive(numerator, denominator, mode);
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value)) throw Error(QStringLiteral("Invalid amount"));
    // Most values (every stored amount, hours and rates of four places) lie
    // within a quarter count of a whole count of ten-thousandths: that count
    // is what the text round trip below gives, since below 10^9 the 15
    // places move the value by at most half a hundredth of a count, far from
    // the half. Only the others take the slower way.
    if (std::fabs(value) < 1.0e9) {
        const long double counts = static_cast<long double>(value) * Scale;
        const long double whole = std::roundl(counts);
        if (std::fabs(counts - whole) < 0.25L) return fromRaw(qint64(whole));
    }
    // 15 significant places first (all that a double holds): it removes the
    // noise of binary fractions before the half test.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    long double v = std::strtold(buf, nullptr);
    return fromRaw(roundLongDouble(v * Scale, Rounding::HalfAwayFromZero, "conversion"));
}

std::optional<Money> Money::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // QChar::isDigit() takes every script's digits, whose code points are not
    // '0' + value; amounts only ever use ASCII digits.
    auto digitOf = [](QChar c) { return c >= u'0' && c <= u'9' ? int(c.unicode() - u'0') : -1; };
    bool neg = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; ++i; }
    // The magnitude in unsigned arithmetic, so that the lowest amount, one
    // more than the highest, reads too.
    quint64 whole = 0;
    bool overflow = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == u',') continue;
        const int d = digitOf(c);
        if (d < 0) break;
        if (__builtin_mul_overflow(whole, quint64(10), &whole) || __builtin_add_overflow(whole, quint64(d), &whole))
            overflow = true;
        ++digits;
    }
    quint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size(); ++i) {
            const int d = digitOf(t[i]);
            if (d < 0) break;
            if (fracDigits < 4) { frac = frac * 10 + quint64(d); ++fracDigits; }
            else if (fracDigits == 4) { roundUp = d >= 5; ++fracDigits; }
            ++digits;
        }
    }
    if (i != t.size() || digits == 0) return std::nullopt;
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    quint64 magnitude = 0;
    const quint64 limit = neg ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    if (overflow || __builtin_mul_overflow(whole, quint64(Scale), &magnitude) ||
        __builtin_add_overflow(magnitude, frac + (roundUp ? 1 : 0), &magnitude) || magnitude > limit)
        throw MoneyOverflowError(QStringLiteral("Amount out of range: %1").arg(t.toString()));
    if (!neg) return fromRaw(qint64(magnitude));
    return fromRaw(magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude));
}

Money Money::parseOrThrow(QStringView text)
{
    auto m = parse(text);
    if (!m) throw InputError(QStringLiteral("'%1' is not a valid amount").arg(text.toString()));
    return *m;
}

QString Money::toString(int decimals) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    qint64 q = roundedDivide(raw_, step, Rounding::HalfAwayFromZero);
    const bool neg = q < 0;
    // In unsigned arithmetic: the most negative raw value has no positive twin.
    const quint64 a = neg ? quint64(0) - quint64(q) : quint64(q);
    const quint64 unit = quint64(pow10i(decimals));
    // Written from the right into one buffer: reports format every amount
    // they print, and building the text piece by piece cost more than the rest.
    char buf[32];
    char* const end = buf + sizeof buf;
    char* p = end;
    quint64 whole = a / unit, fraction = a % unit;
    if (decimals > 0) {
        for (int i = 0; i < decimals; ++i) {
            *--p = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (neg) *--p = '-';
    return QString::fromLatin1(p, qsizetype(end - p));
}

Money Money::rounded(int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    return fromRaw(checkedScale(roundedDivide(raw_, step, mode), step, "rounding"));
}

Money Money::mul(double factor, int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    long double p = (long double)raw_ * (long double)factor / (long double)step;
    return fromRaw(checkedScale(roundLongDouble(p, mode, "multiplication"), step, "multiplication"));
}

Money Money::div(double divisor, int decimals, Rounding mode) const
{
    if (divisor == 0.0) throw Error(QStringLiteral("Division by zero"));
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    long double p = (long double)raw_ / (long double)divisor / (long double)step;
    return fromRaw(checkedScale(roundLongDouble(p, mode, "division"), step, "division"));
}

Money Money::div(qint64 divisor, int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    if (divisor == 0) throw Error(QStringLiteral("Division by zero"));
    // In 128 bits: divisor x step may pass 64 bits, and so may the negated
    // amount when the divisor is negative.
    __int128 n = raw_;
    __int128 d = __int128(divisor) * step;
    if (d < 0) { n = -n; d = -d; }
    const __int128 q = roundedDividePositive(n, d, mode);
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min()) throwOverflow("division");
    return fromRaw(checkedScale(qint64(q), step, "division"));
}

double Money::ratio(Money other) const
{
    if (other.raw_ == 0) return 0.0;
    return double(raw_) / double(other.raw_);
}

} // namespace velto
