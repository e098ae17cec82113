#include "common/values/rounding.h"

#include "platform/error.h"

#include "support/money_literal.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <limits>
#include <random>

using namespace velto;
using namespace velto::common;
using velto::test::money;

namespace {

struct Case {
    double in;
    double out;
};

void expectAll(const char* name, double (*f)(double), std::initializer_list<Case> cases)
{
    for (const Case& c : cases) EXPECT_EQ(f(c.in), c.out) << name << "(" << c.in << ")";
}

} // namespace

TEST(RoundDec, HalfAwayAfterQuantising)
{
    EXPECT_EQ(RoundDec(2, 1.005), 1.01);
    EXPECT_EQ(RoundDec(2, -1.005), -1.01);
    EXPECT_EQ(RoundDec(0, 2.5), 3.0);
    EXPECT_EQ(RoundDec(0, -2.5), -3.0);
    EXPECT_EQ(RoundDec(0, 0.5), 1.0);
    EXPECT_EQ(RoundDec(2, 0.000000004), 0.0);
    EXPECT_EQ(RoundDec(4, 1.23455), 1.2346);
    EXPECT_EQ(RoundDec(2, 2.675), 2.68);
    EXPECT_EQ(RoundDec(2, 1234567.125), 1234567.13);
    EXPECT_EQ(RoundDec(3, -0.0005), -0.001);
    EXPECT_EQ(RoundDec(2, 1.234999), 1.23);
    // Quantised to 1/10000 of a cent first: 1.2349999 counts as 1.2350.
    EXPECT_EQ(RoundDec(2, 1.2349999), 1.24);
    EXPECT_EQ(RoundDec(1, 0.05), 0.1);
    EXPECT_EQ(RoundDec(9, 0.1234567895), 0.12345679);
    EXPECT_FALSE(std::signbit(RoundDec(2, -0.001)));
}

TEST(RoundDec, MoneyForm)
{
    EXPECT_EQ(RoundDec(2, money("1.005")), money("1.01"));
    EXPECT_EQ(RoundDec(2, money("-1.005")), money("-1.01"));
    EXPECT_EQ(RoundDec(0, money("-2.5")), money("-3"));
    EXPECT_EQ(RoundDec(2, money("1234.5649")), money("1234.56"));
    EXPECT_EQ(RoundDec(4, money("1.2345")), money("1.2345"));
    EXPECT_EQ(RoundDec(6, money("1.2345")), money("1.2345"));
}

TEST(Rounders, WholeAndHalfRules)
{
    expectAll("RoundHalfUpWhole", RoundHalfUpWhole, {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.005, 0}, {-0.01, 0}, {-0.5, -1}});
    expectAll("RoundHalfAway", RoundHalfAway, {{2.5, 3}, {-0.5, -1}, {-0.4, 0}, {2.4999, 2}, {-0.005, 0}});
    expectAll("RoundToHalf", RoundToHalf, {{2.75, 2.5}, {2.76, 3}, {2.25, 2.5}, {2.24, 2}, {-2.3, -2.5}, {-0.005, 0}});
    expectAll("RoundUpToHalf", RoundUpToHalf,
              {{0, 0.5}, {3, 3}, {3.2, 3.5}, {3.7, 4}, {-3.2, -3.5}, {2.01, 2.5}, {2.5, 2.5}, {2.51, 3}, {-0.005, 0.5},
               {-3, -3}, {0.5, 0.5}});
    expectAll("RoundUpWhole", RoundUpWhole, {{2.0001, 3}, {2, 2}, {-2.1, -3}, {-0.005, 0}, {0.0001, 1}});
    expectAll("RoundHalfUpMinOne", RoundHalfUpMinOne,
              {{0, 1}, {0.2, 1}, {0.9, 1}, {1.4, 1}, {1.5, 2}, {-0.2, -1}, {-0.3, -1}, {-0.005, 1}, {-1.5, -2}});
    expectAll("RoundToCents", RoundToCents,
              {{2.675, 2.68}, {-2.675, -2.68}, {2.674, 2.67}, {0.125, 0.13}, {-0.005, 0}, {1.995, 2.0}, {100.0, 100.0}});
    expectAll("RoundByFormat", RoundByFormat, {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {1234.5, 1235}, {-0.4, 0}});
}

// Amounts held as Money round exactly as the same amounts held as binary
// values do; checked over every ten-thousandth from -30 to 30 and a spread
// of larger amounts.
TEST(Rounders, MoneyFormsAgreeWithBinaryForms)
{
    struct Pair {
        const char* name;
        double (*binary)(double);
        Money (*exact)(Money);
    };
    const Pair pairs[] = {
        {"RoundHalfUpWhole", RoundHalfUpWhole, RoundHalfUpWhole},
        {"RoundHalfAway", RoundHalfAway, RoundHalfAway},
        {"RoundUpWhole", RoundUpWhole, RoundUpWhole},
        {"RoundHalfUpMinOne", RoundHalfUpMinOne, RoundHalfUpMinOne},
        {"RoundToCents", RoundToCents, RoundToCents},
        {"RoundToHalf", RoundToHalf, RoundToHalf},
        {"RoundUpToHalf", RoundUpToHalf, RoundUpToHalf},
    };
    std::vector<qint64> raws;
    for (qint64 r = -300000; r <= 300000; ++r) raws.push_back(r);
    std::mt19937_64 gen(20240305);
    std::uniform_int_distribution<qint64> big(-100000000000LL, 100000000000LL); // +/- 10 million
    for (int i = 0; i < 200000; ++i) raws.push_back(big(gen));

    int failures = 0;
    for (qint64 raw : raws) {
        const Money m = Money::fromRaw(raw);
        for (const Pair& p : pairs) {
            const Money viaBinary = Money::fromDouble(p.binary(m.toDouble()));
            if (p.exact(m) != viaBinary && ++failures < 10) {
                ADD_FAILURE() << p.name << " of " << m.toString(4).toStdString() << ": " << p.exact(m).toString(4).toStdString()
                              << " vs " << viaBinary.toString(4).toStdString();
            }
        }
        for (int n = 0; n <= 4; ++n) {
            const Money viaBinary = Money::fromDouble(RoundDec(n, m.toDouble()));
            if (RoundDec(n, m) != viaBinary && ++failures < 10) {
                ADD_FAILURE() << "RoundDec(" << n << ") of " << m.toString(4).toStdString();
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Rounders, MoneySignRule)
{
    EXPECT_EQ(RoundToCents(money("-0.0099")), Money());
    EXPECT_EQ(RoundToCents(money("-0.0150")), money("-0.02"));
    EXPECT_EQ(RoundUpToHalf(money("-0.0050")), money("0.5"));
    EXPECT_EQ(RoundHalfUpMinOne(money("-0.0050")), money("1"));
    EXPECT_EQ(RoundHalfUpMinOne(money("-0.3")), money("-1"));
    EXPECT_EQ(RoundUpWhole(money("-2.1")), money("-3"));
}

TEST(Rounders, MoneyFormsRefuseToWrapAtTheEdges)
{
    using Rounder = Money (*)(Money);
    const Money top = Money::fromRaw(std::numeric_limits<qint64>::max());   // 922337203685477.5807
    const Money bottom = Money::fromRaw(std::numeric_limits<qint64>::min());
    const Money topWhole = money("922337203685477");
    const struct {
        const char* name;
        Rounder round;
        std::optional<Money> atTop;   // no value: rounding the highest amount leaves the range
    } rounders[] = {
        {"RoundHalfUpWhole", RoundHalfUpWhole, std::nullopt},
        {"RoundUpWhole", RoundUpWhole, std::nullopt},
        {"RoundHalfUpMinOne", RoundHalfUpMinOne, std::nullopt},
        {"RoundHalfAway", RoundHalfAway, std::nullopt},
        {"RoundUpToHalf", RoundUpToHalf, std::nullopt},
        {"RoundToHalf", RoundToHalf, money("922337203685477.5")},
        {"RoundToCents", RoundToCents, money("922337203685477.58")},
    };
    for (const auto& r : rounders) {
        // Raised, not wrapped round to a negative amount; the same for the
        // negative side, where the lowest amount cannot even be negated.
        if (r.atTop) {
            EXPECT_EQ(r.round(top), *r.atTop) << r.name;
            EXPECT_EQ(r.round(-top), -*r.atTop) << r.name;
        } else {
            EXPECT_THROW(r.round(top), MoneyOverflowError) << r.name;
            EXPECT_THROW(r.round(-top), MoneyOverflowError) << r.name;
        }
        EXPECT_THROW(r.round(bottom), MoneyOverflowError) << r.name;
        EXPECT_EQ(r.round(topWhole), topWhole) << r.name;
        EXPECT_EQ(r.round(-topWhole), -topWhole) << r.name;
    }
    // Up to the edge the results are exact.
    EXPECT_EQ(RoundToCents(money("922337203685477.5749")), money("922337203685477.57"));
    EXPECT_EQ(RoundToHalf(money("922337203685476.7")), money("922337203685476.5"));
    EXPECT_EQ(RoundUpWhole(money("922337203685476.0001")), topWhole);
    EXPECT_EQ(RoundHalfAway(money("-922337203685476.5")), -topWhole);
}

TEST(EighthRoundedToHalfText, Examples)
{
    EXPECT_EQ(EighthRoundedToHalfText("12.00"), "1.50");
    EXPECT_EQ(EighthRoundedToHalfText("10.00"), "1.00");
    EXPECT_EQ(EighthRoundedToHalfText("7.96"), "0.50");   // fraction 0.995
    EXPECT_EQ(EighthRoundedToHalfText("3.95"), "0.49");   // fraction 0.4938 stays
    EXPECT_EQ(EighthRoundedToHalfText("8.00"), "1.00");
    EXPECT_EQ(EighthRoundedToHalfText("3.90"), "0.00");   // fraction 0.4875
    EXPECT_EQ(EighthRoundedToHalfText(""), "0");
    EXPECT_EQ(EighthRoundedToHalfText("   "), "0");
    EXPECT_EQ(EighthRoundedToHalfText(QString::fromLatin1("\x01\t \x1f")), "0"); // codes 0 to 32 trim away
    EXPECT_THROW(EighthRoundedToHalfText("abc"), InputError);
}

TEST(HhMmToDecimalHours, Examples)
{
    EXPECT_EQ(HhMmToDecimalHours("7:30"), "7.50");
    EXPECT_EQ(HhMmToDecimalHours("7:05"), "7.08");
    EXPECT_EQ(HhMmToDecimalHours("0:00"), "0.00");
    EXPECT_EQ(HhMmToDecimalHours("8:59"), "8.98");
    EXPECT_EQ(HhMmToDecimalHours("12:01"), "12.02");
    EXPECT_EQ(HhMmToDecimalHours("7.5"), "7.5");
    EXPECT_THROW(HhMmToDecimalHours("7:xx"), InputError);
}

TEST(NumberRoutines, PowersAndZero)
{
    EXPECT_EQ(IntPower(2, 10), 1024);
    EXPECT_EQ(IntPower(10, 0), 1);
    EXPECT_EQ(IntPower(-3, 3), -27);
    EXPECT_EQ(PowerOfTen(9), 1000000000);
    EXPECT_EQ(PowerOfTen(10), 1410065408); // 32-bit arithmetic wraps
    EXPECT_FALSE(IsNearZero(0.00000001));
    EXPECT_TRUE(IsNearZero(0.000000009));
    EXPECT_TRUE(IsNearZero(-0.000000009));
    EXPECT_FALSE(IsNearZero(-0.00000001));
    NoOp();
    NoOp2();
}
