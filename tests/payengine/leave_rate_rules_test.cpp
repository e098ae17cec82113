// The rates of leave-linked pay items: the rate base a leave-detail row's
// type selects, the day rate by the allowance's rate rule and its rounding,
// the hourly rate and the row's amounts.

#include "payengine/rate_bases.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;
using velto::test::m;

namespace {

LeaveRateSalaries leaveSalaries()
{
    LeaveRateSalaries s;
    s.monthSalary = m("2600");
    s.last = m("2500");
    s.lastMonth = m("2400");
    s.twoMonthsBack = m("2300");
    s.oldSalary = m("2000");
    s.groupTwoMonthsBack = m("30");
    s.averageShiftByCodes = m("50");
    return s;
}

LeaveRateEmployee monthlyLeaveEmployee()
{
    LeaveRateEmployee e;
    e.monthlyRated = true;
    e.dailyHours = m("8");
    e.hoursPerYear = m("2080");
    return e;
}

struct LeaveBaseCase {
    const char* name;
    const char* type;
    const char* expected;
};

TEST(LeaveRateRules, RateBaseOfAMonthlyRatedEmployeeByType)
{
    const LeaveBaseCase cases[] = {
        {"", "", "2700"},     {"", "C", "2700"},    {"", "X", "2500"},   {"", "P", "2300"},   {"", "L", "2400"},
        {"GRP", "H", "2100"}, {"GRP", "C", "2750"}, {"GRP", "X", "2500"}, {"GRP", "P", "2330"}, {"GRP", "L", "2550"},
    };
    for (const LeaveBaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.type);
        EXPECT_EQ(LeaveRateBaseAmount(QString::fromLatin1(c.name), QString::fromLatin1(c.type), m("100"), monthlyLeaveEmployee(),
                                      leaveSalaries()),
                  m(c.expected));
    }
    // The customer's group base of the average shift replaces the group base.
    LeaveRateSalaries s = leaveSalaries();
    s.groupAverageShiftBase = m("3333");
    EXPECT_EQ(LeaveRateBaseAmount(QStringLiteral("GRP"), QStringLiteral("C"), m("100"), monthlyLeaveEmployee(), s), m("3333"));
}

TEST(LeaveRateRules, RateBaseOfDailyAndHourlyRatedEmployees)
{
    LeaveRateEmployee daily;
    daily.dailyRated = true;
    EXPECT_EQ(LeaveRateBaseAmount(QStringLiteral("GRP"), QString(), m("100"), daily, leaveSalaries()), m("100"));
    EXPECT_EQ(LeaveRateBaseAmount(QString(), QString(), m("100"), daily, leaveSalaries()), Money());
    LeaveRateEmployee hourly;
    hourly.hourlyRated = true;
    EXPECT_FALSE(LeaveRateBaseAmount(QStringLiteral("GRP"), QString(), m("100"), hourly, leaveSalaries()));
}

struct LeaveRuleCase {
    const char* rule;
    const char* amount;
    double expected;
};

TEST(LeaveRateRules, DayRateByTheAllowancesRule)
{
    const payrules::PayRuleContext ctx = test::aprilContext();
    const LeaveRuleCase cases[] = {
        {"0", "2400", 100}, {"3", "2600", 100}, {"7", "1400", 100}, {"9", "1600", 100}, {"8", "3000", 100},
        {"4", "2200", 100}, {"B", "2000", 100}, {"C", "1000", 100}, {"2", "2600", 120}, {"Z", "2600", 0},
    };
    for (const LeaveRuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(LeaveDayRateByRule(ctx, QString::fromLatin1(c.rule), QString(), m(c.amount), 0), c.expected, 1e-9);
    }
    // Rule "1" with TYPE "P": the rate of the pay-group period two months back.
    EXPECT_EQ(LeaveDayRateByRule(ctx, QStringLiteral("1"), QStringLiteral("P"), m("2600"), 123.45), 123.45);
}

TEST(LeaveRateRules, UnitRateRounding)
{
    const payrules::PayRuleContext ctx = test::aprilContext();
    const LeaveRateSalaries s = leaveSalaries();
    LeaveRateEmployee e = monthlyLeaveEmployee();
    // No ALLOWNCE row: rule "0", 2600 / 24 = 108.333...
    EXPECT_DOUBLE_EQ(LeaveUnitRate(ctx, QStringLiteral("0"), QString(), m("2600"), e, s, 0), 108.33);
    e.sixDecimalRates = true;
    EXPECT_DOUBLE_EQ(LeaveUnitRate(ctx, QStringLiteral("0"), QString(), m("2600"), e, s, 0), 108.33);
    EXPECT_DOUBLE_EQ(LeaveUnitRate(ctx, QStringLiteral("2"), QString(), m("2650"), e, s, 0), 122.307692);
    // An hourly-rated employee: the hourly salary x the daily hours, whatever the rule.
    LeaveRateEmployee hourly;
    hourly.hourlyRated = true;
    hourly.dailyHours = m("8");
    LeaveRateSalaries hs;
    hs.monthSalary = m("12.345");
    hs.lastMonth = m("11");
    EXPECT_DOUBLE_EQ(LeaveUnitRate(ctx, QStringLiteral("3"), QString(), m("9999"), hourly, hs, 0), 98.76);
    EXPECT_DOUBLE_EQ(LeaveUnitRate(ctx, QStringLiteral("3"), QStringLiteral("L"), m("9999"), hourly, hs, 0), 88.0);
    // A daily-rated employee's rate adds the day salary of the type.
    LeaveRateEmployee daily;
    daily.dailyRated = true;
    LeaveRateSalaries ds;
    ds.monthSalary = m("95");
    EXPECT_DOUBLE_EQ(LeaveUnitRate(ctx, QStringLiteral("0"), QString(), m("240"), daily, ds, 0), 105.0);
}

TEST(LeaveRateRules, HourlyRatesAndAmounts)
{
    LeaveRateEmployee e = monthlyLeaveEmployee();
    // "&": (2600 + 520) x 12 / 2080 = 18.00; "%": 2600 x 12 / 2080 = 15.00.
    EXPECT_EQ(LeaveHourlyRate(true, m("2600"), m("520"), e), m("18.00"));
    EXPECT_EQ(LeaveHourlyRate(false, m("2600"), m("520"), e), m("15.00"));
    // A "%" code of a daily-rated employee: the day salary per hour, no group base.
    LeaveRateEmployee daily;
    daily.dailyRated = true;
    daily.dailyHours = m("8");
    daily.hoursPerYear = m("2080");
    EXPECT_EQ(LeaveHourlyRate(false, m("100"), m("520"), daily), m("12.50"));
    EXPECT_EQ(LeaveHourlyRate(true, m("100"), m("520"), daily), m("15.50"));
    // Others: the salary as it is.
    EXPECT_EQ(LeaveHourlyRate(true, m("9.99"), m("520"), LeaveRateEmployee()), m("9.99"));

    const LeaveDetailAmounts a = PriceLeaveDetail(1.5, 4, m("108.33"), m("12.505"));
    EXPECT_EQ(a.daily, m("162.50"));
    EXPECT_EQ(a.hourly, m("50.02"));
    EXPECT_EQ(a.total, m("212.52"));
}

} // namespace
