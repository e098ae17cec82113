#pragma once
// Exact arithmetic of CPF amounts: wages (ten-thousandths of a dollar)
// times rates (millionths) held at 1e-10 of a dollar in 128 bits, so that a
// share cut down to the dollar or a total taken to the nearest dollar is
// decided on the exact product, never on a binary approximation.

#include "platform/money.h"

namespace velto::statutory {

// A contribution rate as a fraction, in millionths (0.17 is 170000). The
// rate tables hold a rate either as a fraction or as a percentage: a stored
// value above 1 is a percentage.
class CpfRate {
public:
    constexpr CpfRate() = default;
    static constexpr CpfRate fromMicro(qint64 micro) { CpfRate r; r.micro_ = micro; return r; }
    static CpfRate fromStored(Money stored);
    // A voluntary rate given in percent.
    static CpfRate fromPercent(Money percent) { return fromMicro(percent.raw()); }
    constexpr qint64 micro() const { return micro_; }
    constexpr bool isZero() const { return micro_ == 0; }
    constexpr CpfRate operator+(CpfRate o) const { return fromMicro(micro_ + o.micro_); }
    constexpr auto operator<=>(const CpfRate&) const = default;
    double toDouble() const { return double(micro_) / 1e6; }

private:
    qint64 micro_ = 0;
};

// An exact amount at 1e-10 of a dollar.
class CpfExact {
public:
    using Wide = __int128;
    static constexpr Wide PerRaw = 1000000; // 1e-4 -> 1e-10

    constexpr CpfExact() = default;
    constexpr explicit CpfExact(Money m) : v_(Wide(m.raw()) * PerRaw) {}
    static constexpr CpfExact fromWide(Wide v) { CpfExact e; e.v_ = v; return e; }
    static constexpr CpfExact times(Money m, CpfRate r) { return fromWide(Wide(m.raw()) * r.micro()); }

    constexpr Wide wide() const { return v_; }
    constexpr bool isZero() const { return v_ == 0; }
    constexpr CpfExact operator+(CpfExact o) const { return fromWide(v_ + o.v_); }
    constexpr CpfExact operator-(CpfExact o) const { return fromWide(v_ - o.v_); }
    constexpr CpfExact operator-() const { return fromWide(-v_); }
    // Half the amount when asked (a doubled mid-month wage's shares):
    // exact, as amounts here are whole ten-thousandths or finer.
    constexpr CpfExact halvedIf(bool half) const { return half ? fromWide(v_ / 2) : *this; }
    // The amount times n / d, exact to 1e-10 (half away from zero).
    CpfExact scaled(Money n, Money d) const;

    // Whole dollars, the fraction dropped toward zero.
    Money wholeDown() const;
    // Whole dollars, halves away from zero.
    Money wholeNearest() const;
    // Cents, halves away from zero.
    Money toCents() const;
    // Ten-thousandths, halves away from zero.
    Money toMoney() const;

private:
    Wide v_ = 0;
};

// The CPF routines' own rounders over amounts.
inline Money WholeDollarsDown(Money m) { return m.rounded(0, Rounding::Truncate); }
inline Money WholeDollarsNearest(Money m) { return m.rounded(0, Rounding::HalfAwayFromZero); }

} // namespace velto::statutory
