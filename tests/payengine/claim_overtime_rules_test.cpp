// Claim overtime hours as pay items.

#include "payengine/claim_overtime.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;

namespace claim_overtime_rules_test {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

// The rate is salary x 12 / yearly hours x tenths / 10, kept to six decimals: 3000 x 12 / 2080 x
// 1.5 = 25.961538. Zero or negative yearly hours give a zero rate instead of a division.
TEST(ClaimOvertimeRate, SixDecimalsOfTheHourlyRate)
{
    struct Case {
        const char* salary;
        const char* hours;
        int tenths;
        const char* rate;
        const char* money;
    };
    const Case cases[] = {
        {"3000.00", "2080", 10, "17.307692", "17.3077"},
        {"3000.00", "2080", 15, "25.961538", "25.9615"},
        {"3000.00", "2080", 20, "34.615385", "34.6154"},
        {"2080.00", "2080", 15, "18.000000", "18.0000"},
        {"1234.56", "2288", 15, "9.712448", "9.7124"},   // 9.71244755...
        {"3000.00", "0", 15, "0.000000", "0.0000"},
        {"3000.00", "-1", 15, "0.000000", "0.0000"},
    };
    for (const Case& c : cases) {
        const MicroRate r = ClaimOvertimeRate(m(c.salary), m(c.hours), c.tenths);
        EXPECT_EQ(r.text(), QString::fromLatin1(c.rate)) << c.salary << " " << c.hours << " " << c.tenths;
        // As Money the same rate is rounded to four decimals, so 17.307692 becomes 17.3077.
        EXPECT_EQ(r.toMoney(), m(c.money)) << c.rate;
    }
}

TEST(ClaimOvertimeItems, GatheredByCodeValuedPerClaim)
{
    const QDate start(2026, 4, 1);
    const Money hours = m("2080");
    const Money salary = m("3000.00");
    // Two claims of 2 hours at 1.5 make one item of 4 hours.
    {
        const QList<ClaimOvertimeItem> items = ClaimOvertimeItems(
            {{QDate(2026, 4, 6), salary, Money(), m("2"), Money()}, {QDate(2026, 4, 7), salary, Money(), m("2"), Money()}}, start,
            hours);
        // Stops the test on a wrong count, since the lines below index items[0].
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].code, QStringLiteral("OT15C"));
        EXPECT_EQ(items[0].hours, m("4"));
        EXPECT_EQ(items[0].rate, m("25.9615"));
        // Each claim is rounded to cents before the sum; rounding only the sum would turn
        // 103.846152 into 103.85.
        EXPECT_EQ(items[0].amount, m("103.84"));   // 51.923076 -> 51.92, twice
    }
    // Every factor, before and inside the window, in code order.
    {
        // The last three fields are the hours at 1.0, 1.5 and 2.0. The claim dated on the start
        // day itself gets codes ending in C, the one from the day before gets codes ending in L.
        const QList<ClaimOvertimeItem> items = ClaimOvertimeItems(
            {{QDate(2026, 4, 1), salary, m("1"), m("0"), m("0.5")}, {QDate(2026, 3, 31), salary, m("1"), m("1"), m("1")}}, start,
            hours);
        QStringList got;
        for (const ClaimOvertimeItem& i : items)
            got << i.code + QLatin1Char(' ') + i.hours.toString(2) + QLatin1Char(' ') + i.amount.toString(2);
        // The first claim's zero hours at 1.5 leave no OT15C entry, and the codes come out sorted
        // although the April claim was passed first. 0.5 x 34.615385 = 17.3076925, hence 17.31.
        EXPECT_EQ(got, (QStringList{QStringLiteral("OT10C 1.00 17.31"), QStringLiteral("OT10L 1.00 17.31"),
                                    QStringLiteral("OT15L 1.00 25.96"), QStringLiteral("OT20C 0.50 17.31"),
                                    QStringLiteral("OT20L 1.00 34.62")}));
    }
    // No hours, no items.
    EXPECT_TRUE(ClaimOvertimeItems({{QDate(2026, 4, 6), salary, Money(), Money(), Money()}}, start, hours).isEmpty());
}

} // namespace claim_overtime_rules_test
