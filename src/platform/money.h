#pragma once
// Exact money: a 64-bit count of ten-thousandths.
//
// Range: -922337203685477.5808 to 922337203685477.5807, all that 64 bits
// hold. Every operation that could leave it (arithmetic, negating the lowest
// amount, conversions from whole units, cents, binary values and text)
// raises MoneyOverflowError instead of wrapping round to a wrong sign; the
// checks are compiler overflow builtins, so the usual path costs one
// predictable branch. fromRaw() trusts its argument.

#include "platform/error.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace velto {

enum class Rounding {
    HalfAwayFromZero, // 2.345 -> 2.35, -2.345 -> -2.35
    HalfEven,         // 2.345 -> 2.34, 2.355 -> 2.36
    Truncate,         // towards zero
    Up,               // away from zero whenever anything is cut off
    Floor,            // towards minus infinity
    Ceiling           // towards plus infinity
};

// An amount beyond what Money holds.
class MoneyOverflowError : public Error {
public:
    using Error::Error;
};

namespace moneyDetail {
[[noreturn]] void throwOverflow(const char* operation);
} // namespace moneyDetail

class Money {
public:
    static constexpr qint64 Scale = 10000;
    static constexpr int Decimals = 4;

    constexpr Money() = default;

    static constexpr Money fromRaw(qint64 raw) { Money m; m.raw_ = raw; return m; }
    static constexpr Money fromUnits(qint64 units) { return fromRaw(checkedMul(units, Scale, "units")); }
    static constexpr Money fromCents(qint64 cents) { return fromRaw(checkedMul(cents, 100, "cents")); }
    // Nearest ten-thousandth (half away from zero) of a binary value; the
    // value is first taken to 15 significant places so that 0.1+0.2 style
    // noise does not move a half. Not finite: Error; out of range:
    // MoneyOverflowError.
    static Money fromDouble(double value);
    // "1234.56", "-0.5", "+3", "1,234.56" (thousand separators allowed),
    // surrounding blanks ignored. Only the ASCII digits 0-9 are digits: other
    // scripts' digits make the text malformed. More than four decimals are
    // rounded half away from zero. Empty or malformed text gives nullopt; a
    // well-formed amount out of range raises MoneyOverflowError (it is not
    // "no amount").
    static std::optional<Money> parse(QStringView text);
    // As parse(), but malformed text raises InputError naming the text.
    static Money parseOrThrow(QStringView text);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Whole units, cut towards zero.
    constexpr qint64 units() const { return raw_ / Scale; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr Money abs() const { return raw_ < 0 ? -*this : *this; }

    // Plain "-1234.50" with the given number of decimals (0..4), rounded half
    // away from zero; no thousand separators. Locale-free.
    QString toString(int decimals = 2) const;

    // Round to 0..4 decimals.
    Money rounded(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;

    // Multiply by a rate or quantity; the exact product is rounded once to
    // the given decimals (0..4).
    Money mul(double factor, int decimals = 4, Rounding mode = Rounding::HalfAwayFromZero) const;
    constexpr Money mul(qint64 factor) const { return fromRaw(checkedMul(raw_, factor, "multiplication")); }
    // Divide; the quotient is rounded once to the given decimals (0..4).
    Money div(double divisor, int decimals = 4, Rounding mode = Rounding::HalfAwayFromZero) const;
    Money div(qint64 divisor, int decimals = 4, Rounding mode = Rounding::HalfAwayFromZero) const;
    // this / other as a plain ratio (0 when other is zero).
    double ratio(Money other) const;

    constexpr Money operator-() const { return fromRaw(checkedSub(0, raw_, "negation")); }
    constexpr Money operator+(Money o) const { return fromRaw(checkedAdd(raw_, o.raw_, "addition")); }
    constexpr Money operator-(Money o) const { return fromRaw(checkedSub(raw_, o.raw_, "subtraction")); }
    constexpr Money& operator+=(Money o) { raw_ = checkedAdd(raw_, o.raw_, "addition"); return *this; }
    constexpr Money& operator-=(Money o) { raw_ = checkedSub(raw_, o.raw_, "subtraction"); return *this; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool operator==(const Money&) const = default;

private:
    static constexpr qint64 checkedAdd(qint64 a, qint64 b, const char* what)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
            moneyDetail::throwOverflow(what);
        return r;
    }
    static constexpr qint64 checkedSub(qint64 a, qint64 b, const char* what)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
            moneyDetail::throwOverflow(what);
        return r;
    }
    static constexpr qint64 checkedMul(qint64 a, qint64 b, const char* what)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
            moneyDetail::throwOverflow(what);
        return r;
    }

    qint64 raw_ = 0;
};

// Divide an integer by a non-zero integer with the given rounding; a zero
// divisor raises Error, a quotient beyond 64 bits MoneyOverflowError.
qint64 roundedDivide(qint64 numerator, qint64 denominator, Rounding mode);

} // namespace velto
