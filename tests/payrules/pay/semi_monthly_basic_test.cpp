/*
 * Checks basic pay for daily and hourly rated employees through SemiMonthlyFactor. The context
 * supplies the run, its dates and the two salaries, while the career rows tell of a salary change.
 * The result is empty when the run pays no such basic; otherwise it holds an amount and pay days,
 * with a separate item for days at the old salary.
 */
#include "payrules/semi_monthly_basic.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// All 30 days of April are full working days here, so day counts can be read straight off the
// dates. The context points at cal, which has to live as long as the context is used. Each test
// gets a fresh fixture, so its changes do not carry over.
class SemiMonthlyBasicTest : public ::testing::Test {
protected:
    SemiMonthlyBasicTest()
    {
        ctx.calendar = &cal;
        ctx.firstHalfWorkDays = days(15);
        ctx.secondHalfWorkDays = days(15);
        ctx.employee.payType = QStringLiteral("D");
        ctx.monthSalary = m("100");
        ctx.lastMonthSalary = m("90");
    }
    PayRuleContext ctx = test::aprilContext();
    EmployeeCalendar cal = test::calendarFrom(QDate(2024, 4, 1), QString(30, QLatin1Char('F')));
    std::vector<CareerRow> rows;
};

TEST_F(SemiMonthlyBasicTest, RangeByRunCode)
{
    struct { const char* run; bool semi; bool split; const char* amount; int payDays; } cases[] = {
        {"M", true, true, "1500", 15},
        {"E", true, true, "1500", 15},    // 16th to the end
        {"E", true, false, "3000", 30},   // window without a mid-month split
        {"E", false, true, "3000", 30}};
    for (const auto& c : cases) {
        ctx.runCode = QString::fromLatin1(c.run);
        ctx.employee.isSemiMonthly = c.semi;
        // A mid date equal to the start date means the month is not split.
        ctx.runMidDate = c.split ? QDate(2024, 4, 15) : ctx.runStartDate;
        const auto r = SemiMonthlyFactor(ctx, rows);
        ASSERT_TRUE(r.has_value()) << c.run;
        EXPECT_EQ(r->amount, m(c.amount)) << c.run << " semi " << c.semi;
        EXPECT_EQ(r->payDays, days(c.payDays));
        EXPECT_FALSE(r->oldSalaryItem.has_value());
    }
    ctx.runCode = QStringLiteral("M");
    ctx.employee.isSemiMonthly = false;
    EXPECT_FALSE(SemiMonthlyFactor(ctx, rows).has_value());
    ctx.runCode = QStringLiteral("B");
    EXPECT_FALSE(SemiMonthlyFactor(ctx, rows).has_value());
}

TEST_F(SemiMonthlyBasicTest, IncrementOnTheSixteenthPaysOldDaysAsBasicItem)
{
    CareerRow r;
    r.effectiveDate = r.progressionDate = QDate(2024, 4, 16);
    r.incrementAmount = m("10");
    rows = {r};
    // The whole month is in range: 1 to 15 April at 90 gives the 1350 item, 16 to 30 April at 100
    // gives the 1500 amount.
    ctx.salaryEffectiveDate = QDate(2024, 4, 16);
    const auto b = SemiMonthlyFactor(ctx, rows);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->amount, m("1500"));
    EXPECT_EQ(b->payDays, days(15));
    ASSERT_TRUE(b->oldSalaryItem.has_value());
    EXPECT_EQ(b->oldSalaryItem->amount, m("1350"));
    EXPECT_EQ(b->oldSalaryItem->rate, m("90"));
    EXPECT_EQ(b->oldSalaryItem->frequency, days(15));

    // A leaver before the change: every day at last month's rate.
    ctx.employee.terminationDate = QDate(2024, 4, 10);
    const auto l = SemiMonthlyFactor(ctx, rows);
    ASSERT_TRUE(l.has_value());
    // The result is still present with a zero amount; the pay is all in the item, 10 days x 90.
    EXPECT_EQ(l->amount, Money());
    ASSERT_TRUE(l->oldSalaryItem.has_value());
    EXPECT_EQ(l->oldSalaryItem->amount, m("900"));
}

TEST_F(SemiMonthlyBasicTest, HourlyRatedTimesDailyHoursAndNewHire)
{
    ctx.employee.payType = QStringLiteral("H");
    ctx.monthSalary = m("10.25");
    ctx.employee.hiredDate = QDate(2024, 4, 21);  // 10 days
    const auto r = SemiMonthlyFactor(ctx, rows);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->amount, m("820"));
    // For hourly pay this holds hours, not days: 10 x 8 = 80, and 80 x 10.25 = 820.
    EXPECT_EQ(r->payDays, days(80));
}

} // namespace
