#include "platform/error.h"
#include "platform/money.h"

#include <gtest/gtest.h>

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
