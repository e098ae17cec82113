/*
 * Checks how a pay amount becomes a day rate, together with the calendar arithmetic used beside
 * it. Each test starts from a fresh April 2024 context, overrides the day counts, codes or pay
 * type it needs, and compares exactly, so rounding to four decimals is part of what is asserted.
 * The table test enters through UnitRateByPayType, which reads the code from the employee, while
 * other tests pass the code straight to DayRateByCode.
 */
#include "payrules/day_rates.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

struct CodeCase {
    const char* code;
    const char* amount;
    const char* expected;
};

// Monthly-rated employee, April 2024: 22 run working days (10 + 12), 21
// pay-group days, 5 days a week, 8 hours a day, 2080 hours and 260 days a
// year, 13 paid months.
class DayRateByCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DayRateByCodeTest, MonthlyAmountBecomesDayRate)
{
    PayRuleContext ctx = test::aprilContext();
    ctx.firstHalfWorkDays = days(10);
    ctx.secondHalfWorkDays = days(12);
    ctx.payGroupWorkDays = days(21);
    ctx.paidMonthsPerYear = 13;
    ctx.employee.dayRateCode = QString::fromLatin1(GetParam().code);
    EXPECT_EQ(UnitRateByPayType(ctx, QStringLiteral("DAILY"), true, m(GetParam().amount)), m(GetParam().expected))
        << "code " << GetParam().code;
}

// Rows without a note are plain quotients: "0" is 3000 / 24, "7" is 3000 / 14 and "9" is 3000 /
// 16. Codes "1" and "4" agree because this run has 22 days; with 30 run days in the hire proration
// tests "4" still divides by 22. An unknown code such as "Z" yields zero.
INSTANTIATE_TEST_SUITE_P(Codes, DayRateByCodeTest, ::testing::Values(
    CodeCase{"A", "2600", "130"},          // 2600 x 13 / 260
    CodeCase{"B", "3000", "150"},
    CodeCase{"C", "3000", "300"},
    CodeCase{"0", "3000", "125"},
    CodeCase{"1", "3000", "136.3636"},     // / 22 run days
    CodeCase{"2", "2600", "120"},          // 2600 x 12 / 260
    CodeCase{"3", "3000", "115.3846"},
    CodeCase{"4", "3000", "136.3636"},
    CodeCase{"5", "3000", "100"},          // April: 30 days
    CodeCase{"6", "2600", "120"},          // 2600 x 8 x 12 / 2080
    CodeCase{"7", "3000", "214.2857"},
    CodeCase{"8", "3000", "100"},
    CodeCase{"9", "3000", "187.5"},
    CodeCase{"Z", "3000", "0"},
    CodeCase{"3", "-100", "0"},            // no rate of a negative amount
    CodeCase{"3", "0", "0"}));

TEST(DayRateTest, RunDaysOrPayGroupDaysWithZeroGuards)
{
    PayRuleContext ctx = test::aprilContext();
    ctx.firstHalfWorkDays = days(10);
    ctx.secondHalfWorkDays = days(12);
    ctx.payGroupWorkDays = days(20);
    // The flag picks the divisor of code "1": false takes the pay group's days, 3000 / 20 = 150,
    // and true the run's two halves added up. A zero divisor on either side gives a zero rate.
    EXPECT_EQ(DayRateByCode(ctx, QStringLiteral("1"), false, m("3000")), m("150"));
    ctx.payGroupWorkDays = Money();
    EXPECT_EQ(DayRateByCode(ctx, QStringLiteral("1"), false, m("3000")), Money());
    ctx.firstHalfWorkDays = Money();
    ctx.secondHalfWorkDays = Money();
    EXPECT_EQ(DayRateByCode(ctx, QStringLiteral("1"), true, m("3000")), Money());
}

TEST(DayRateTest, CalendarMonthCodeInLeapFebruaryAndForSecurityCustomer)
{
    PayRuleContext ctx = test::aprilContext();
    ctx.period = QStringLiteral("202402");
    EXPECT_EQ(DayRateByCode(ctx, QStringLiteral("5"), true, m("2900")), m("100"));  // / 29
    // The period is still February 2024, yet the divisor is now 25, so the customer setting wins
    // over the month length.
    common::CustomerProfile security({.customerId = QStringLiteral("SECURITY")});
    ctx.settings.takeCustomer(security);
    EXPECT_EQ(DayRateByCode(ctx, QStringLiteral("5"), true, m("2500")), m("100"));  // / 25
}

TEST(DayRateTest, DailyAndHourlyRatedIgnoreTheCodes)
{
    PayRuleContext ctx = test::aprilContext();
    ctx.employee.dayRateCode = QStringLiteral("3");
    ctx.employee.payType = QStringLiteral("D");
    EXPECT_EQ(UnitRateByPayType(ctx, QStringLiteral("DAILY"), true, m("85.50")), m("85.50"));
    ctx.employee.payType = QStringLiteral("H");
    // An hourly rate becomes a day rate through the daily hours, 12.40 x 7.5 = 93; code "3" would
    // have divided by 26.
    ctx.dailyHours = m("7.5");
    EXPECT_EQ(UnitRateByPayType(ctx, QStringLiteral("DAILY"), true, m("12.40")), m("93"));
    ctx.employee.payType = QStringLiteral("X");
    EXPECT_EQ(UnitRateByPayType(ctx, QStringLiteral("DAILY"), true, m("12.40")), Money());
}

TEST(DayRateTest, CodeChoiceByKindAndPremium)
{
    PayRuleContext ctx = test::aprilContext();
    ctx.employee.dayRateCode = QStringLiteral("3");
    ctx.employee.nplRateCode = QStringLiteral("4");
    // The premium matters here for ABSENT alone: "8" is used as the code itself, "90" takes the
    // employee's no-pay code "4", and "99" gives "A". DAILY keeps "3" even under "99".
    struct { const char* kind; const char* premium; const char* code; } cases[] = {
        {"DAILY", "8", "3"}, {"NPL", "8", "4"}, {"ABSENT", "8", "8"},
        {"ABSENT", "90", "4"}, {"ABSENT", "99", "A"}, {"DAILY", "99", "3"}};
    for (const auto& c : cases) {
        ctx.company.premium = QString::fromLatin1(c.premium);
        EXPECT_EQ(DayNplRateByFormula(ctx, QString::fromLatin1(c.kind)), QString::fromLatin1(c.code))
            << c.kind << " premium " << c.premium;
    }
}

TEST(DayRateTest, DividedByYearHoursToTheGrain)
{
    PayRuleContext ctx = test::aprilContext();
    // 3000 x 12 x 8 / 2080 = 138.4615. A negative amount and a zero year both end in zero.
    EXPECT_EQ(DailyRateByYearHours(ctx, m("3000")), m("138.4615"));
    EXPECT_EQ(DailyRateByYearHours(ctx, m("-1")), Money());
    ctx.hoursPerYear = Money();
    EXPECT_EQ(DailyRateByYearHours(ctx, m("3000")), Money());
}

TEST(PeriodArithmeticTest, MonthLengthsLeapYearsAndYearsToPeriod)
{
    // A month outside 1 to 12 gives 0 days. 1900 and 2000 pin the century rule: only the one
    // divisible by 400 is a leap year.
    struct { int month, year, days; } months[] = {
        {1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29}, {2, 1900, 28}, {2, 2000, 29},
        {4, 2024, 30}, {11, 2024, 30}, {12, 2024, 31}, {0, 2024, 0}, {13, 2024, 0}, {-1, 2024, 0}};
    for (const auto& c : months)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;

    // Months are counted without looking at the day, then divided by 12: 31 December to January is
    // one month, 1 / 12 = 0.08. A date after the period gives a negative figure.
    EXPECT_EQ(YearsToPeriod(QStringLiteral("202401"), QDate(2023, 12, 31)), m("0.08"));
    EXPECT_EQ(YearsToPeriod(QStringLiteral("202403"), QDate(1980, 6, 15)), m("43.75"));
    EXPECT_EQ(YearsToPeriod(QStringLiteral("202401"), QDate(2024, 7, 1)), m("-0.5"));
}

} // namespace
