#include "platform/money.h"
#include "platform/error.h"

#include <cmath>

namespace velto {

namespace {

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
qint64 roundLongDouble(long double x, Rounding mode)
{
    long double snapped = std::roundl(x * 1000000.0L) / 1000000.0L;
    long double whole = std::truncl(snapped);
    long double frac = snapped - whole;
    qint64 w = qint64(whole);
    if (frac == 0.0L) return w;
    const bool neg = snapped < 0;
    const long double af = neg ? -frac : frac;
    switch (mode) {
    case Rounding::Truncate: return w;
    case Rounding::Up: return neg ? w - 1 : w + 1;
    case Rounding::Floor: return neg ? w - 1 : w;
    case Rounding::Ceiling: return neg ? w : w + 1;
    case Rounding::HalfAwayFromZero:
        if (af >= 0.5L) return neg ? w - 1 : w + 1;
        return w;
    case Rounding::HalfEven:
        if (af > 0.5L || (af == 0.5L && (w % 2 != 0))) return neg ? w - 1 : w + 1;
        return w;
    }
    return w;
}

} // namespace

qint64 roundedDivide(qint64 numerator, qint64 denominator, Rounding mode)
{
    if (denominator == 0) throw Error(QStringLiteral("Division by zero"));
    if (denominator < 0) { numerator = -numerator; denominator = -denominator; }
    qint64 q = numerator / denominator;
    qint64 r = numerator % denominator; // sign follows numerator
    if (r == 0) return q;
    const bool neg = numerator < 0;
    const qint64 ar = r < 0 ? -r : r;
    switch (mode) {
    case Rounding::Truncate: return q;
    case Rounding::Up: return neg ? q - 1 : q + 1;
    case Rounding::Floor: return neg ? q - 1 : q;
    case Rounding::Ceiling: return neg ? q : q + 1;
    case Rounding::HalfAwayFromZero:
        if (2 * ar >= denominator) return neg ? q - 1 : q + 1;
        return q;
    case Rounding::HalfEven:
        if (2 * ar > denominator || (2 * ar == denominator && (q % 2 != 0))) return neg ? q - 1 : q + 1;
        return q;
    }
    return q;
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value)) throw Error(QStringLiteral("Invalid amount"));
    // 15 significant places first (all that a double holds): it removes the
    // noise of binary fractions before the half test.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    long double v = std::strtold(buf, nullptr);
    return fromRaw(roundLongDouble(v * Scale, Rounding::HalfAwayFromZero));
}

std::optional<Money> Money::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool neg = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; ++i; }
    qint64 whole = 0;
    int digits = 0;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == u',') continue;
        if (!c.isDigit()) break;
        if (whole > (Q_INT64_C(922337203685477) - 9) / 10) return std::nullopt;
        whole = whole * 10 + (c.unicode() - u'0');
        ++digits;
    }
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size(); ++i) {
            QChar c = t[i];
            if (!c.isDigit()) break;
            int d = c.unicode() - u'0';
            if (fracDigits < 4) { frac = frac * 10 + d; ++fracDigits; }
            else if (fracDigits == 4) { roundUp = d >= 5; ++fracDigits; }
            ++digits;
        }
    }
    if (i != t.size() || digits == 0) return std::nullopt;
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    qint64 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    return fromRaw(neg ? -raw : raw);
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
    quint64 a = neg ? quint64(-q) : quint64(q);
    const quint64 unit = quint64(pow10i(decimals));
    QString s = QString::number(a / unit);
    if (decimals > 0) {
        QString f = QString::number(a % unit);
        s += QLatin1Char('.') + f.rightJustified(decimals, QLatin1Char('0'));
    }
    if (neg) s.prepend(QLatin1Char('-'));
    return s;
}

Money Money::rounded(int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    return fromRaw(roundedDivide(raw_, step, mode) * step);
}

Money Money::mul(double factor, int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    long double p = (long double)raw_ * (long double)factor / (long double)step;
    return fromRaw(roundLongDouble(p, mode) * step);
}

Money Money::div(double divisor, int decimals, Rounding mode) const
{
    if (divisor == 0.0) throw Error(QStringLiteral("Division by zero"));
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    long double p = (long double)raw_ / (long double)divisor / (long double)step;
    return fromRaw(roundLongDouble(p, mode) * step);
}

Money Money::div(qint64 divisor, int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const qint64 step = pow10i(4 - decimals);
    return fromRaw(roundedDivide(raw_, divisor * step, mode) * step);
}

double Money::ratio(Money other) const
{
    if (other.raw_ == 0) return 0.0;
    return double(raw_) / double(other.raw_);
}

} // namespace velto
