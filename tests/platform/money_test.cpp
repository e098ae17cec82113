#include "platform/error.h"
#include "platform/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

using velto::Money;
using velto::Rounding;

TEST(Money, ParseAndFormat)
{
    struct Case { const char* in; qint64 raw; const char* two; const char* four; };
    const Case cases[] = {
        {"0", 0, "0.00", "0.0000"},
        {"1234.56", 12345600, "1234.56", "1234.5600"},
        {"-0.5", -5000, "-0.50", "-0.5000"},
        {" +3 ", 30000, "3.00", "3.0000"},
        {"1,234,567.891", 12345678910, "1234567.89", "1234567.8910"},
        {"0.00005", 1, "0.00", "0.0001"},      // fifth decimal rounds half away
        {"-0.00005", -1, "0.00", "-0.0001"},
        {"2.345", 23450, "2.35", "2.3450"},
        {"-2.345", -23450, "-2.35", "-2.3450"},
        {".5", 5000, "0.50", "0.5000"},
    };
    for (const Case& c : cases) {
        auto m = Money::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->raw(), c.raw) << c.in;
        EXPECT_EQ(m->toString(2), QString::fromLatin1(c.two)) << c.in;
        EXPECT_EQ(m->toString(4), QString::fromLatin1(c.four)) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "12a", "-", "."})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_THROW(Money::parseOrThrow(u"x1"), velto::InputError);
    EXPECT_EQ(Money::fromCents(-1).toString(0), QStringLiteral("0"));
    EXPECT_EQ(Money::fromCents(150).toString(0), QStringLiteral("2"));
}

TEST(Money, FromDoubleRemovesBinaryNoise)
{
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
    EXPECT_EQ(Money::fromDouble(1.00005).raw(), 10001);     // a half, away from zero
    EXPECT_EQ(Money::fromDouble(-1.00005).raw(), -10001);
    EXPECT_EQ(Money::fromDouble(123456789.1234).raw(), Q_INT64_C(1234567891234));
    EXPECT_EQ(Money::fromDouble(2.675).rounded(2).toString(2), QStringLiteral("2.68"));
}

namespace {

// The conversion as defined: the double's 15 significant places, snapped to
// millionths of a count, then halves away from zero.
qint64 fromDoubleByText(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const long double counts = std::strtold(buf, nullptr) * 10000.0L;
    const long double snapped = std::fabs(counts) < 1.0e13L ? std::roundl(counts * 1000000.0L) / 1000000.0L : counts;
    const long double whole = std::truncl(snapped);
    const long double frac = snapped - whole;
    const qint64 w = qint64(whole);
    if (frac == 0.0L)
        return w;
    const bool neg = snapped < 0;
    return (neg ? -frac : frac) >= 0.5L ? w + (neg ? -1 : 1) : w;
}

} // namespace

TEST(Money, FromDoubleGivesTheTextRoundTripsCount)
{
    std::vector<double> values;
    // Whole counts of every size below 10^9 units, and values just beside
    // them, a quarter count away and at the half.
    const double offsets[] = {0, 1e-12, -1e-12, 1e-9, -1e-9, 2.4e-5, -2.4e-5, 2.5e-5, -2.5e-5, 2.6e-5, -2.6e-5,
                              4.9999e-5, 5e-5, -5e-5, 5.0001e-5, 7.5e-5, -7.5e-5};
    for (qint64 counts : {Q_INT64_C(0), Q_INT64_C(1), Q_INT64_C(29), Q_INT64_C(10001), Q_INT64_C(26750), Q_INT64_C(123456789),
                          Q_INT64_C(99999999999), Q_INT64_C(1234567891234), Q_INT64_C(9999999999999)})
        for (double off : offsets)
            for (double sign : {1.0, -1.0})
                values.push_back(sign * (double(counts) / 10000.0 + off));
    // Products and quotients as the rules make them: rates by hours, days
    // by daily rates, salaries by twelve over the year's days.
    for (int i = 1; i <= 400; ++i) {
        values.push_back(i * 0.145);
        values.push_back(1.5 * (2000 + i) * 12 / 2080.0);
        values.push_back((2000 + i) * 12 / 261.0 * 3);
        values.push_back(6.5 * (i * 0.0123));
        values.push_back(0.1 * i + 0.2);
    }
    std::mt19937_64 random(20260419);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, double(random() % 13) - 4);
        values.push_back((double(random() % 2000001) / 1000000.0 - 1.0) * magnitude);
    }
    values.push_back(999999999.99994);
    values.push_back(-999999999.99995);
    values.push_back(1.0e9 + 0.00005);
    for (double v : values)
        ASSERT_EQ(Money::fromDouble(v).raw(), fromDoubleByText(v)) << std::setprecision(17) << v;
}

TEST(Money, RoundingModes)
{
    struct Case { qint64 raw; int dec; Rounding mode; qint64 want; };
    const Case cases[] = {
        {23450, 2, Rounding::HalfAwayFromZero, 23500},
        {-23450, 2, Rounding::HalfAwayFromZero, -23500},
        {23450, 2, Rounding::HalfEven, 23400},
        {23550, 2, Rounding::HalfEven, 23600},
        {-23450, 2, Rounding::HalfEven, -23400},
        {23499, 2, Rounding::Truncate, 23400},
        {-23499, 2, Rounding::Truncate, -23400},
        {23401, 2, Rounding::Up, 23500},
        {-23401, 2, Rounding::Up, -23500},
        {-23401, 2, Rounding::Floor, -23500},
        {-23499, 2, Rounding::Ceiling, -23400},
        {15000, 0, Rounding::HalfAwayFromZero, 20000},
        {25000, 0, Rounding::HalfEven, 20000},
        {12345, 4, Rounding::HalfEven, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).rounded(c.dec, c.mode).raw(), c.want)
            << c.raw << " dec " << c.dec << " mode " << int(c.mode);
}

TEST(Money, MultiplyAndDivide)
{
    // 3.00 x 14.5% is the exact half 0.435 although 0.145 is not exact in binary.
    EXPECT_EQ(Money::fromUnits(3).mul(0.145, 2).toString(2), QStringLiteral("0.44"));
    EXPECT_EQ(Money::fromUnits(3).mul(0.145, 2, Rounding::HalfEven).toString(2), QStringLiteral("0.44"));
    EXPECT_EQ(Money::fromUnits(5).mul(0.145, 2, Rounding::HalfEven).toString(2), QStringLiteral("0.72"));
    EXPECT_EQ(Money::fromCents(600000).mul(0.17, 2).toString(2), QStringLiteral("1020.00"));
    EXPECT_EQ(Money::fromCents(123457).mul(0.2, 2, Rounding::Truncate).toString(2), QStringLiteral("246.91"));
    EXPECT_EQ(Money::fromUnits(-10).mul(0.125, 2).toString(2), QStringLiteral("-1.25"));
    EXPECT_EQ(Money::fromUnits(-10).mul(0.0125, 2).toString(2), QStringLiteral("-0.13"));
    EXPECT_EQ(Money::fromUnits(100).div(qint64(3), 2).toString(2), QStringLiteral("33.33"));
    EXPECT_EQ(Money::fromUnits(200).div(qint64(3), 2).toString(2), QStringLiteral("66.67"));
    EXPECT_EQ(Money::fromUnits(-200).div(qint64(3), 2).toString(2), QStringLiteral("-66.67"));
    EXPECT_EQ(Money::fromUnits(1000).div(26.0, 4).toString(4), QStringLiteral("38.4615"));
    EXPECT_EQ(Money::fromUnits(7).mul(qint64(3)).raw(), 210000);
    EXPECT_DOUBLE_EQ(Money::fromUnits(1).ratio(Money::fromUnits(4)), 0.25);
    EXPECT_DOUBLE_EQ(Money::fromUnits(1).ratio(Money()), 0.0);
    EXPECT_THROW(Money::fromUnits(1).div(qint64(0)), velto::Error);
}

TEST(Money, ArithmeticIsExact)
{
    Money sum;
    for (int i = 0; i < 1000; ++i) sum += Money::fromCents(10);   // 0.10 a thousand times
    EXPECT_EQ(sum.toString(2), QStringLiteral("100.00"));
    EXPECT_EQ((Money::fromCents(100) - Money::fromCents(1)).toString(2), QStringLiteral("0.99"));
    EXPECT_TRUE(Money::fromCents(-1) < Money());
    EXPECT_EQ((-Money::fromCents(5)).abs(), Money::fromCents(5));
}

TEST(Money, OnlyAsciiDigitsAreDigits)
{
    // Full-width, Arabic-Indic and Devanagari digits are digits to Unicode but
    // never in an amount; an ASCII amount around them is malformed as well.
    const QString bad[] = {
        QStringLiteral("\uFF11\uFF10"),           // full-width "10"
        QStringLiteral("1\uFF10"),
        QStringLiteral("1.\uFF15"),
        QStringLiteral("\u0663"),                 // Arabic-Indic 3
        QStringLiteral("\u0967\u0968.50"),        // Devanagari 12
        QStringLiteral("\U0001D7CE"),             // mathematical bold 0 (a surrogate pair)
    };
    for (const QString& t : bad) {
        EXPECT_FALSE(Money::parse(t).has_value()) << t.toStdString();
        EXPECT_THROW(Money::parseOrThrow(t), velto::InputError) << t.toStdString();
    }
    EXPECT_EQ(Money::parse(u"10")->raw(), 100000);
}

TEST(Money, ParseRefusesAmountsOutOfRange)
{
    // The largest and smallest amounts still parse, to the exact raw value.
    struct Case { const char* in; qint64 raw; };
    const Case fit[] = {
        {"922337203685477.5807", Q_INT64_C(9223372036854775807)},
        {"-922337203685477.5807", -Q_INT64_C(9223372036854775807)},
        {"-922337203685477.5808", std::numeric_limits<qint64>::min()},
        {"-922337203685477.58076", std::numeric_limits<qint64>::min()},   // rounds to the lowest amount
        {"922,337,203,685,477", Q_INT64_C(9223372036854770000)},
        {"922337203685477.58069", Q_INT64_C(9223372036854775807)},   // rounds up to the highest amount
        {"00000000000000000000000001.5", 15000},                     // leading zeros are no overflow
    };
    for (const Case& c : fit) {
        auto m = Money::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->raw(), c.raw) << c.in;
    }
    for (const char* over : {"930000000000000", "922337203685477.5808", "922337203685477.58075", "-930000000000000.00",
                             "-922337203685477.5809", "-922337203685477.58085",
                             "99999999999999999999999", "18446744073709551616", "1,000,000,000,000,000"})
        EXPECT_THROW(Money::parse(QString::fromLatin1(over)), velto::MoneyOverflowError) << over;
    EXPECT_THROW(Money::parseOrThrow(u"930000000000000"), velto::MoneyOverflowError);
    // Malformed text stays "no amount", however long its digits run.
    EXPECT_FALSE(Money::parse(u"99999999999999999999999x").has_value());
}

TEST(Money, ArithmeticRefusesToWrap)
{
    const Money big = Money::fromUnits(900000000000000);   // 9e14
    const Money max = Money::fromRaw(std::numeric_limits<qint64>::max());
    const Money min = Money::fromRaw(std::numeric_limits<qint64>::min());
    using velto::MoneyOverflowError;
    EXPECT_THROW(big + big, MoneyOverflowError);
    EXPECT_THROW(-big - big, MoneyOverflowError);
    EXPECT_THROW(big - (-big), MoneyOverflowError);
    Money sum = big;
    EXPECT_THROW(sum += big, MoneyOverflowError);
    EXPECT_EQ(sum, big);   // a refused operation leaves the amount as it was
    Money diff = -big;
    EXPECT_THROW(diff -= big, MoneyOverflowError);
    EXPECT_THROW(-min, MoneyOverflowError);
    EXPECT_THROW(min.abs(), MoneyOverflowError);
    EXPECT_THROW(big.mul(qint64(11)), MoneyOverflowError);
    EXPECT_THROW(big.mul(qint64(-11)), MoneyOverflowError);
    EXPECT_THROW(big.mul(10.5), MoneyOverflowError);
    EXPECT_THROW(big.mul(1e300), MoneyOverflowError);
    EXPECT_THROW(big.div(0.01), MoneyOverflowError);
    EXPECT_THROW(max.rounded(0), MoneyOverflowError);   // 922337203685477.5807 rounds up past the top
    EXPECT_THROW(max.rounded(2, Rounding::Up), MoneyOverflowError);
    EXPECT_THROW(min.div(qint64(-1)), MoneyOverflowError);
    EXPECT_THROW(velto::roundedDivide(std::numeric_limits<qint64>::min(), -1, Rounding::Truncate),
                 MoneyOverflowError);

    // Right up to the edge the results are exact.
    EXPECT_EQ((max - Money::fromRaw(1)) + Money::fromRaw(1), max);
    EXPECT_EQ((-max).raw(), -Q_INT64_C(9223372036854775807));
    EXPECT_EQ(max.rounded(0, Rounding::Truncate).raw(), Q_INT64_C(9223372036854770000));
    EXPECT_EQ(max.rounded(2).raw(), Q_INT64_C(9223372036854775800));
    const Money tenth = Money::fromUnits(90000000000000);
    EXPECT_EQ(tenth.mul(qint64(10)).raw(), Q_INT64_C(9000000000000000000));
    EXPECT_EQ(tenth.mul(10.0).raw(), Q_INT64_C(9000000000000000000));
    EXPECT_EQ(big.div(qint64(-3), 2).raw(), -Q_INT64_C(3000000000000000000));
    EXPECT_EQ(min.div(qint64(2)).raw(), std::numeric_limits<qint64>::min() / 2);
    // A divisor whose scaled form passes 64 bits still divides exactly.
    EXPECT_EQ(Money::fromUnits(5).div(Q_INT64_C(4000000000000000000), 2, Rounding::Up).raw(), 100);
    EXPECT_EQ(Money::fromUnits(-5).div(Q_INT64_C(4000000000000000000), 2, Rounding::Floor).raw(), -100);
    EXPECT_EQ(Money::fromUnits(5).div(Q_INT64_C(4000000000000000000), 2).raw(), 0);
    EXPECT_EQ(velto::roundedDivide(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1,
                                   Rounding::HalfEven), 1);
    EXPECT_EQ(velto::roundedDivide(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                   Rounding::HalfAwayFromZero), -1);
}

TEST(Money, ConversionsRefuseToWrap)
{
    using velto::MoneyOverflowError;
    EXPECT_THROW(Money::fromUnits(930000000000000), MoneyOverflowError);
    EXPECT_THROW(Money::fromUnits(-930000000000000), MoneyOverflowError);
    EXPECT_THROW(Money::fromCents(Q_INT64_C(93000000000000000)), MoneyOverflowError);
    EXPECT_THROW(Money::fromDouble(1e16), MoneyOverflowError);
    EXPECT_THROW(Money::fromDouble(930000000000000.0), MoneyOverflowError);
    EXPECT_THROW(Money::fromDouble(-1e300), MoneyOverflowError);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::infinity()), velto::Error);
    EXPECT_THROW(Money::fromDouble(std::nan("")), velto::Error);

    EXPECT_EQ(Money::fromUnits(922337203685477).raw(), Q_INT64_C(9223372036854770000));
    EXPECT_EQ(Money::fromUnits(-922337203685477).raw(), -Q_INT64_C(9223372036854770000));
    EXPECT_EQ(Money::fromCents(Q_INT64_C(92233720368547758)).raw(), Q_INT64_C(9223372036854775800));
    EXPECT_EQ(Money::fromDouble(900000000000000.0).raw(), Q_INT64_C(9000000000000000000));
    EXPECT_EQ(Money::fromDouble(-920000000000000.0).raw(), -Q_INT64_C(9200000000000000000));
    EXPECT_EQ(Money::fromDouble(12345678901.2345).raw(), Q_INT64_C(123456789012345));

    // Every raw value prints, the most negative one included.
    EXPECT_EQ(Money::fromRaw(std::numeric_limits<qint64>::min()).toString(4), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Money::fromRaw(std::numeric_limits<qint64>::min()).toString(2), QStringLiteral("-922337203685477.58"));
    EXPECT_EQ(Money::fromRaw(std::numeric_limits<qint64>::max()).toString(4), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(Money::fromRaw(std::numeric_limits<qint64>::max()).toString(0), QStringLiteral("922337203685478"));
}
