/*
 * Checks the basic pay of someone who joins or leaves during a pay period, from the date tests
 * that decide whether to prorate up to the prorated amount and its days. The fixture holds one
 * context for a 3000 salary in a 30-day April, and each test changes the hire date, leaving date,
 * run code or proration code before calling the rules. Those settings persist within a test, so
 * the order of its steps matters, while the next test gets a new fixture.
 */
#include "payrules/hire_proration.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// Fills just the three fields that the increment tests below vary; the rest of the row keeps its
// defaults.
CareerRow change(QDate effective, QDate progression, const char* increment)
{
    CareerRow r;
    r.effectiveDate = effective;
    r.progressionDate = progression;
    r.incrementAmount = m(increment);
    return r;
}

// Every day of April 2024 a working day: 15 + 15.
class HireProrationTest : public ::testing::Test {
protected:
    HireProrationTest()
    {
        // The context holds a pointer to the fixture's own calendar, so the two must live and die
        // together. It is set in the constructor body, when both members already exist.
        ctx.calendar = &cal;
        ctx.firstHalfWorkDays = days(15);
        ctx.secondHalfWorkDays = days(15);
        ctx.monthSalary = m("3000");
        ctx.company.isHireTerminationProrate = QStringLiteral("T");
        ctx.company.hireTerminateProrate = QStringLiteral("8");
    }
    // Both days are inclusive and lie in April 2024, so 11 to 30 is 20 days. Without a mid-month
    // record nothing is deducted.
    ProratedBasic prorate(const char* mode, int fromDay, int toDay, std::optional<MidMonthRecord> mid = std::nullopt)
    {
        return ProrateBasicForHireTermination(ctx, QString::fromLatin1(mode), QDate(2024, 4, fromDay),
                                              QDate(2024, 4, toDay), mid);
    }
    PayRuleContext ctx = test::aprilContext();
    // One letter for each day from 1 April; the string must keep 30 letters to cover the month and
    // agree with the 15 + 15 above.
    EmployeeCalendar cal = test::calendarFrom(QDate(2024, 4, 1), QString(30, QLatin1Char('F')));
};

TEST_F(HireProrationTest, IncrementTestsNeedBothDatesAndAnAmount)
{
    const QDate from(2024, 4, 1), to(2024, 4, 30);
    EXPECT_TRUE(HasIncrementInRange({change(QDate(2024, 4, 16), QDate(2024, 4, 16), "400")}, from, to));
    EXPECT_FALSE(HasIncrementInRange({change(QDate(2024, 4, 16), QDate(2024, 4, 16), "0")}, from, to));  // a transfer
    // The effective date is in range but the progression date is not, so the row does not count.
    EXPECT_FALSE(HasIncrementInRange({change(QDate(2024, 4, 16), QDate(2024, 3, 1), "400")}, from, to));
    EXPECT_FALSE(HasIncrementInRange({change(QDate(2024, 5, 1), QDate(2024, 5, 1), "400")}, from, to));
    // The first row is out of range and the second has no amount, so the search has to go on to
    // the third.
    EXPECT_TRUE(HasIncrementInRange({change(QDate(2024, 3, 1), QDate(2024, 3, 1), "100"),
                                     change(QDate(2024, 4, 2), QDate(2024, 4, 2), "0"),
                                     change(QDate(2024, 4, 20), QDate(2024, 4, 20), "50")}, from, to));

    // This test looks at the effective date and not at the amount: a zero increment counts, and
    // the last day of the range is included.
    EXPECT_TRUE(IncrementEffectiveInRange({change(QDate(2024, 4, 30), QDate(2024, 4, 30), "0")}, from, to));
    EXPECT_FALSE(IncrementEffectiveInRange({change(QDate(2024, 5, 1), QDate(2024, 5, 1), "10")}, from, to));
}

TEST_F(HireProrationTest, HireInsideTheWindow)
{
    const QDate from(2024, 4, 1), to(2024, 4, 30);
    ctx.employee.hiredDate = QDate(2024, 4, 11);
    EXPECT_TRUE(HiredWithinRange(ctx, from, to));
    ctx.employee.hiredDate = QDate(2024, 4, 1);  // not after the first day
    EXPECT_FALSE(HiredWithinRange(ctx, from, to));
    ctx.employee.hiredDate = QDate();
    EXPECT_FALSE(HiredWithinRange(ctx, from, to));

    ctx.employee.hiredDate = QDate(2024, 4, 11);
    ctx.salaryProgressionDate = QDate(2024, 4, 11);
    ctx.salaryEffectiveDate = QDate(2024, 5, 1);
    EXPECT_TRUE(NewHireInPayPeriod(ctx, from, to));
    // Only the effective date changes between the two checks: 1 May, after the period, makes a new
    // hire, while 11 April, the hire date itself, does not.
    ctx.salaryEffectiveDate = QDate(2024, 4, 11);
    EXPECT_FALSE(NewHireInPayPeriod(ctx, from, to));
}

TEST_F(HireProrationTest, ProrationRuleByRunCode)
{
    struct Case { const char* run; bool semi; QDate hired; QDate left; bool expected; };
    // Empty braces are null dates, meaning no hire or no leaving date to consider. For a mid-month
    // run a hire on the 5th counts but one on the 20th, after the first half, does not.
    const Case cases[] = {
        {"E", false, {}, QDate(2024, 4, 20), true},
        {"E", false, {}, QDate(2024, 4, 30), false},              // leaves on the last day
        {"E", false, QDate(2024, 4, 11), QDate(2024, 4, 30), true},
        {"E", false, QDate(2024, 4, 11), {}, false},               // the hire rule decides that case
        {"S", false, {}, QDate(2024, 4, 20), true},
        {"B", false, {}, QDate(2024, 4, 20), false},
        {"M", false, {}, QDate(2024, 4, 10), true},
        {"M", false, QDate(2024, 4, 5), {}, true},
        {"M", false, QDate(2024, 4, 20), {}, false},
        {"E", true, {}, QDate(2024, 4, 20), true},
        {"E", true, {}, QDate(2024, 4, 30), false},                // the whole second half
        {"E", true, QDate(2024, 4, 16), QDate(2024, 4, 25), true}};
    // Every case sets all four fields, null dates included, so nothing carries over from the case
    // before.
    for (const Case& c : cases) {
        ctx.runCode = QString::fromLatin1(c.run);
        ctx.employee.isSemiMonthly = c.semi;
        ctx.employee.hiredDate = c.hired;
        ctx.employee.terminationDate = c.left;
        EXPECT_EQ(ProrationRuleByRun(ctx, ctx.runStartDate, ctx.runEndDate), c.expected)
            << c.run << (c.semi ? " semi" : "") << " hired " << c.hired.toString().toStdString()
            << " left " << c.left.toString().toStdString();
    }
}

TEST_F(HireProrationTest, MonthlyRatedByCode)
{
    // The whole month is the run's normal basic whatever the code.
    ctx.company.hireTerminateProrate = QStringLiteral("Q");
    // Code "Q" gives 0 for a part month in the table below, so the 3000 here shows that a full 30
    // of 30 days is settled before the code is looked at.
    ProratedBasic r = prorate("SE", 1, 30);
    EXPECT_EQ(r.amount, m("3000"));
    EXPECT_EQ(r.payDays, days(30));

    struct { const char* code; int fromDay; const char* expected; } cases[] = {
        {"8", 11, "2000"},        // 20 / 30 x 3000
        {"3", 11, "2307.6923"},   // 20 / 26 x 3000
        {"4", 5, "3000"},         // 26 / 22 x 3000, never above the salary
        {"1", 11, "2000"},        // 20 / (15 + 15)
        {"5", 11, "2000"},        // as "1" here
        {"A", 21, "1500"},        // 13 x 3000 x 10 / 260
        {"2", 21, "1384.6154"},   // 3000 x 12 / 260 x 10
        {"Q", 11, "0"}};
    // Read by code "A" alone in this table; code "2" goes on using 12 months.
    ctx.paidMonthsPerYear = 13;
    for (const auto& c : cases) {
        ctx.company.hireTerminateProrate = QString::fromLatin1(c.code);
        ctx.employee.hiredDate = QDate(2024, 4, c.fromDay);
        r = prorate("SE", c.fromDay, 30);
        EXPECT_EQ(r.amount, m(c.expected)) << "code " << c.code;
        // The days are counted from the dates and not from the code, so even "Q" with its zero
        // amount reports 20 days.
        EXPECT_EQ(r.payDays, days(31 - c.fromDay));
    }

    // By the day rate: 3000 / 26 = 115.38 a day.
    ctx.company.hireTerminateProrate = QStringLiteral("3");
    // The flat-day setting rounds the rate to cents before multiplying: 115.38 x 20 = 2307.60,
    // against 2307.6923 when the division is left to the end.
    ctx.company.hireTerminationFlatDay = QStringLiteral("1");
    EXPECT_EQ(HireTerminationDayRate(ctx), m("115.38"));
    EXPECT_EQ(prorate("SE", 11, 30).amount, m("2307.6"));
}

TEST_F(HireProrationTest, DailyAndHourlyRatedUseTheDayRate)
{
    ctx.employee.payType = QStringLiteral("D");
    // For a daily-rated employee this field holds the day rate, so ten days give 95.50 x 10 = 955,
    // with no divisor involved.
    ctx.monthSalary = m("95.50");
    EXPECT_EQ(prorate("SE", 21, 30).amount, m("955"));

    ctx.employee.payType = QStringLiteral("H");
    // Here the same field holds the hour rate: 10.25 x 8 hours = 82.00 a day, and the days are
    // reported as 10 x 8 = 80.
    ctx.monthSalary = m("10.25");
    const ProratedBasic r = prorate("SE", 21, 30);
    EXPECT_EQ(r.amount, m("820"));   // 82.00 a day x 10
    EXPECT_EQ(r.payDays, days(80));  // hours
}

TEST_F(HireProrationTest, SemiMonthlySteps)
{
    ctx.employee.isSemiMonthly = true;
    // 50 percent of 3000 is 1500, and 1500 x 12 x 2 / 30 = 1200 for the new hire below.
    ctx.employee.midMonthPercent = 50;

    // Mid-month run, hired on the 4th: half the salary x 12 days x 2 / 30.
    ctx.runCode = QStringLiteral("M");
    ctx.employee.hiredDate = QDate(2024, 4, 4);
    EXPECT_EQ(prorate("SM", 4, 15).amount, m("1200"));

    // A leaver inside the first half goes by the code rules instead.
    ctx.employee.hiredDate = QDate();
    ctx.employee.terminationDate = QDate(2024, 4, 10);
    // Code "8" over ten days: 3000 x 10 / 30 = 1000.
    EXPECT_EQ(prorate("X", 1, 10).amount, m("1000"));

    // End-of-month run: the prorated month less the mid-month record.
    ctx.runCode = QStringLiteral("E");
    ctx.employee.terminationDate = QDate();
    ctx.employee.hiredDate = QDate(2024, 4, 5);
    // The window covers only the second half, but the amount is worked out from the hire date over
    // the whole month, 26 days, and what the mid-month run paid is taken off. The days follow
    // suit, 26 - 11 = 15.
    const ProratedBasic r = prorate("SE", 16, 30, MidMonthRecord{m("1100"), days(11)});
    EXPECT_EQ(r.amount, m("1500"));  // 26 / 30 x 3000 = 2600, less 1100
    EXPECT_EQ(r.payDays, days(15));
}

TEST_F(HireProrationTest, ProrationOffPaysTheFullRunBasic)
{
    ctx.company.isHireTerminationProrate = QStringLiteral("F");
    ctx.employee.hiredDate = QDate(2024, 4, 11);
    // With proration off the amount ignores the dates, but the days still follow them, 11 to 30
    // being 20.
    const ProratedBasic r = prorate("SE", 11, 30);
    EXPECT_EQ(r.amount, m("3000"));
    EXPECT_EQ(r.payDays, days(20));
}

} // namespace
