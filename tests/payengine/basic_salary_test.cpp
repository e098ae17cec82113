/*
 * Works out an employee's basic salary and paid days for April 2024 and compares them with figures
 * calculated by hand. The fixture starts from a plain month at 3000 with 22 working days; a test
 * then alters the shared context and inputs and calls compute() again. Changes pile up within a
 * test, so a later step has to undo an earlier date or source it no longer wants, while the next
 * test starts afresh. The last test leaves compute() aside and checks the hourly rates directly.
 */
#include "payengine/basic_salary.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;
using velto::test::m;
using payrules::CareerRow;
using payrules::days;

namespace {

// Uses one date as both the effective and the progression date. Nothing checks that the old salary
// plus the increment equals the new one, so the caller has to pass figures that agree, such as
// 2600 + 400 = 3000.
CareerRow careerRow(qint64 id, QDate effective, const char* oldSalary, const char* newSalary, const char* increment)
{
    CareerRow r;
    r.id = id;
    r.effectiveDate = r.progressionDate = effective;
    r.oldSalary = m(oldSalary);
    r.newSalary = m(newSalary);
    r.incrementAmount = m(increment);
    return r;
}

// April 2024: 10 working days to the 15th, 12 from the 16th.
class BasicSalaryTest : public ::testing::Test {
protected:
    // The context and the inputs keep pointers to the other members of the fixture. Those are
    // constructed before this body runs and live as long as the test does.
    BasicSalaryTest()
    {
        ctx.calendar = &cal;
        ctx.log = &log;
        ctx.company.hireTerminateProrate = QStringLiteral("3");
        ctx.company.isHireTerminationProrate = QStringLiteral("T");
        ctx.firstHalfWorkDays = days(10);
        ctx.secondHalfWorkDays = days(12);
        ctx.monthSalary = m("3000");
        ctx.lastMonthSalary = m("3000");
        in.career = &career;
    }
    BasicSalary compute() { return ComputeBasicSalary(ctx, in); }
    // Sets up a raise from 2600 to 3000 inside the window. The career rows, last month's salary
    // and the two dates describe the same change and must be altered together; the new 3000 is
    // already the month's salary.
    void withIncrementOnThe16th()
    {
        career.rows = {careerRow(1, QDate(2022, 1, 1), "0", "2600", "2600"),
                       careerRow(2, QDate(2024, 4, 16), "2600", "3000", "400")};
        ctx.lastMonthSalary = m("2600");
        ctx.salaryEffectiveDate = ctx.salaryProgressionDate = QDate(2024, 4, 16);
    }

    payrules::PayRuleContext ctx = test::aprilContext();
    // One letter a day from the 1st, in two halves of 15. The "F" days add up to 10 and 12,
    // matching the half-month counts set above, but the pattern does not follow the real weekdays:
    // the 15th, for one, is not a working day.
    payrules::EmployeeCalendar cal =
        test::calendarFrom(QDate(2024, 4, 1), QStringLiteral("FFFFFOOFFFFFOOO") + QStringLiteral("FFFFFOOFFFFFOFF"));
    test::RecordingLog log;
    payrules::CareerInputs career;
    BasicSalaryInputs in;
};

TEST_F(BasicSalaryTest, PlainMonthAndRunsWithoutBasic)
{
    BasicSalary r = compute();
    EXPECT_EQ(r.basic, m("3000"));
    EXPECT_EQ(r.payDays, days(22));
    EXPECT_TRUE(r.writePayDay);

    // A mid-month run of a window without a mid-month split pays nothing.
    ctx.runCode = QStringLiteral("M");
    // Moving the middle of the run to its end leaves no split, and so no first half to pay.
    ctx.runMidDate = ctx.runEndDate;
    EXPECT_EQ(compute().basic, Money());

    // Monthly-rated without working days: 0, logged, PAYDAY left alone.
    ctx.runCode = QStringLiteral("E");
    ctx.runMidDate = QDate(2024, 4, 15);
    ctx.firstHalfWorkDays = ctx.secondHalfWorkDays = Money();
    r = compute();
    EXPECT_EQ(r.basic, Money());
    EXPECT_FALSE(r.writePayDay);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Employee# E1 Working Days : 0.00. Basic Salary is set to 0 value")});
}

TEST_F(BasicSalaryTest, HalfMonthShares)
{
    ctx.employee.isSemiMonthly = true;
    ctx.employee.midMonthPercent = 40;
    ctx.runCode = QStringLiteral("M");
    BasicSalary r = compute();
    // 40 percent of 3000, paid for the 10 days of the first half.
    EXPECT_EQ(r.basic, m("1200"));
    EXPECT_EQ(r.payDays, days(10));

    ctx.runCode = QStringLiteral("E");
    // The end-of-month run pays what the mid-month run left over: 3000 - 1200 = 1800, and 22 - 10
    // = 12 days.
    in.midMonth = payrules::MidMonthRecord{m("1200"), days(10)};
    r = compute();
    EXPECT_EQ(r.basic, m("1800"));
    EXPECT_EQ(r.payDays, days(12));
}

TEST_F(BasicSalaryTest, HireAndTerminationProration)
{
    ctx.employee.hiredDate = QDate(2024, 4, 8);  // 17 working days to the end
    BasicSalary r = compute();
    EXPECT_EQ(r.basic, m("1961.54"));            // 3000 x 17 / 26
    EXPECT_EQ(r.payDays, days(17));

    // An invalid date takes the hire out again, so only the termination prorates. The divisor
    // stays 26 and not the 22 working days: 3000 x 10 / 26 = 1153.85.
    ctx.employee.hiredDate = QDate();
    ctx.employee.terminationDate = QDate(2024, 4, 12);  // 10 working days
    r = compute();
    EXPECT_EQ(r.basic, m("1153.85"));
    EXPECT_EQ(r.payDays, days(10));
}

TEST_F(BasicSalaryTest, SalaryChangesInsideTheWindow)
{
    withIncrementOnThe16th();
    // Last month's 2600 plus the increment for 12 of the 22 days.
    BasicSalary r = compute();
    // 2600 + 400 x 12 / 22 = 2818.18. Without a hire or a termination the divisor is the month's
    // 22 working days, not 26.
    EXPECT_EQ(r.basic, m("2818.18"));
    EXPECT_EQ(r.payDays, days(22));

    // A leaver on the 26th: old salary to the 15th, new from the 16th.
    ctx.employee.terminationDate = QDate(2024, 4, 26);
    r = compute();
    EXPECT_EQ(r.basic, m("2038.46"));  // 1000.00 + 3000 x 9 / 26
    EXPECT_EQ(r.payDays, days(19));

    // A hire on the 8th: 5 days at 2600, 12 at 3000.
    ctx.employee.terminationDate = QDate();
    ctx.employee.hiredDate = QDate(2024, 4, 8);
    r = compute();
    // 2600 x 5 / 26 = 500.00 plus 3000 x 12 / 26 = 1384.62.
    EXPECT_EQ(r.basic, m("1884.62"));
    EXPECT_EQ(r.payDays, days(17));
}

TEST_F(BasicSalaryTest, IncrementFromTheFirstDayIsThePlainSalary)
{
    // A change on the first day of the window leaves no days at the old salary, so nothing is
    // split.
    career.rows = {careerRow(1, QDate(2024, 4, 1), "2600", "3000", "400")};
    ctx.salaryEffectiveDate = ctx.salaryProgressionDate = QDate(2024, 4, 1);
    EXPECT_EQ(compute().basic, m("3000"));

    // For pay type D the month's salary is a rate per day and is multiplied by the days paid. The
    // career row still says 3000, so the rate must come from the context.
    ctx.employee.payType = QStringLiteral("D");
    ctx.monthSalary = m("120.50");
    const BasicSalary r = compute();
    EXPECT_EQ(r.basic, m("2651"));  // 22 x 120.50
    EXPECT_EQ(r.payDays, days(22));
}

TEST_F(BasicSalaryTest, DailyRatedIncrementMidPeriod)
{
    career.rows = {careerRow(1, QDate(2022, 1, 1), "0", "100", "100"),
                   careerRow(2, QDate(2024, 4, 16), "100", "110", "10")};
    ctx.employee.payType = QStringLiteral("D");
    ctx.lastMonthSalary = m("100");
    ctx.monthSalary = m("110");
    ctx.salaryEffectiveDate = ctx.salaryProgressionDate = QDate(2024, 4, 16);
    const BasicSalary r = compute();
    EXPECT_EQ(r.basic, m("2320"));  // 10 x 100 + 12 x 110
    EXPECT_EQ(r.payDays, days(22));
}

TEST_F(BasicSalaryTest, TimeClockWorkingDayAndCustomerRules)
{
    ctx.employee.payType = QStringLiteral("D");
    ctx.monthSalary = m("85.50");
    in.source = QStringLiteral("TIMECLK");
    // Days from the time clock take the place of the calendar's 22, fractions included: 20.5 x
    // 85.50 = 1752.75.
    in.timeClockDays = m("20.5");
    EXPECT_EQ(compute().basic, m("1752.75"));

    // With the source cleared, the 20.5 days still set in the inputs are ignored and the 22
    // working days count again.
    in.source.clear();
    ctx.settings.takeCustomer(common::CustomerProfile({.customerId = QStringLiteral("$WKDAY")}));
    BasicSalary r = compute();
    EXPECT_EQ(r.basic, m("1881"));  // 22 x 85.50
    EXPECT_EQ(r.payDays, days(22));

    ctx.employee.payType = QStringLiteral("S");
    ctx.monthSalary = m("3000");
    ctx.settings.takeCustomer(common::CustomerProfile({.customerId = QStringLiteral("KVELU")}));
    // Under this customer profile the balance of 11 comes back as the days paid, and the salary is
    // half of 3000. The same figure is also returned in headerBasic.
    in.sickLeaveBalance = 11;
    r = compute();
    EXPECT_EQ(r.basic, m("1500"));
    EXPECT_EQ(r.headerBasic, std::optional<Money>(m("1500")));
    EXPECT_EQ(r.payDays, days(11));
}

TEST_F(BasicSalaryTest, HourlyRates)
{
    // A monthly salary is taken over twelve months and divided by the yearly hours, a daily rate
    // is divided by 8, and an hourly rate is used as it is. An unknown pay type gives 0 and no
    // error.
    struct { const char* payType; const char* kind; const char* amount; double expected; } cases[] = {
        {"S", "BASIC", "2080", 12.0},            // x 12 / 2080 hours
        {"S", "BASNPL", "2080", 13.2},           // (2080 + 208) x 12 / 2080
        {"D", "BASIC", "100", 12.5},             // / 8 hours
        {"D", "BASNPL", "100", 13.7},            // + 12 x 208 / 2080
        {"H", "BASIC", "15.25", 15.25},
        {"X", "BASIC", "100", 0}};
    for (const auto& c : cases) {
        ctx.employee.payType = QString::fromLatin1(c.payType);
        // The 208 is passed in each case, but only the BASNPL results include it. The rate is a
        // floating-point number, so it is compared within a small tolerance.
        EXPECT_NEAR(HourlyRateOf(ctx, QString::fromLatin1(c.kind), m(c.amount), days(2080), m("208")), c.expected, 1e-9)
            << c.payType << " " << c.kind;
    }
}

} // namespace
