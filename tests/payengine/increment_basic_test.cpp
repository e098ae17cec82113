#include "payengine/increment_basic.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;
using velto::test::m;
using payrules::days;

namespace {

// 1-15 April: 10 working days; 16-30 April: 12 working days.
const QString kFirstHalf = QStringLiteral("FFFFFOOFFFFFOOO");
const QString kSecondHalf = QStringLiteral("FFFFFOOFFFFFOFF");

class IncrementBasicTest : public ::testing::Test {
protected:
    IncrementBasicTest()
    {
        ctx.calendar = &cal;
        ctx.company.hireTerminateProrate = QStringLiteral("3");
        ctx.lastMonthSalary = m("2600");
        ctx.monthSalary = m("3000");
        ctx.salaryEffectiveDate = QDate(2024, 4, 16);
        ctx.firstHalfWorkDays = days(10);
        ctx.secondHalfWorkDays = days(12);
    }
    payrules::PayRuleContext ctx = test::aprilContext();
    payrules::EmployeeCalendar cal = test::calendarFrom(QDate(2024, 4, 1), kFirstHalf + kSecondHalf);
};

TEST_F(IncrementBasicTest, LeaverPaidOldSalaryBeforeAndNewSalaryFromTheChange)
{
    ctx.employee.terminationDate = QDate(2024, 4, 30);
    const PeriodBasic r = ProrateBasicForTerminationIncrement(ctx, std::nullopt);
    // 2600 x 10 / 26 = 1000.00; 3000 x 12 / 26 = 1384.615...
    EXPECT_EQ(r.basic, m("2384.62"));
    EXPECT_EQ(r.payDays, days(22));
}

TEST_F(IncrementBasicTest, SegmentByRateCode)
{
    struct { const char* code; const char* salary; int units; const char* expected; } cases[] = {
        {"3", "3000", 12, "1384.6154"}, {"4", "2200", 10, "1000"}, {"8", "3000", 7, "700"},
        {"7", "2800", 3, "600"}, {"0", "2400", 5, "500"}, {"9", "1600", 3, "300"},
        {"B", "2000", 4, "400"}, {"C", "1000", 2, "200"},
        {"1", "2200", 11, "1100"},      // / (10 + 12)
        {"2", "2600", 10, "1200"},      // x 12 / (5 x 52)
        {"A", "2600", 10, "1200"},      // x 12 / 260
        {"6", "2600", 10, "1200"},      // x 8 x 12 / 2080
        {"5", "3000", 10, "1000"},      // / 30 days of April
        {"Q", "3000", 10, "0"}};
    for (const auto& c : cases) {
        ctx.company.hireTerminateProrate = QString::fromLatin1(c.code);
        EXPECT_EQ(ProrateByRateCode(ctx, days(c.units), m(c.salary)), m(c.expected)) << "code " << c.code;
    }
    ctx.company.hireTerminateProrate = QStringLiteral("A");
    ctx.yearWorkingDays = Money();
    EXPECT_EQ(ProrateByRateCode(ctx, days(10), m("2600")), Money());

    // Daily and hourly rates ignore the code.
    ctx.company.hireTerminateProrate = QStringLiteral("Q");
    ctx.employee.payType = QStringLiteral("D");
    EXPECT_EQ(ProrateByRateCode(ctx, m("10.5"), m("80.10")), m("841.05"));
    ctx.employee.payType = QStringLiteral("H");
    EXPECT_EQ(ProrateByRateCode(ctx, m("10.5"), m("10.10")), m("848.4"));  // x 8 hours
}

TEST_F(IncrementBasicTest, NewHireVariants)
{
    ctx.employee.hiredDate = QDate(2024, 4, 8);  // 5 working days before the 16th
    PeriodBasic r = ProrateBasicForNewHireIncrement(ctx, std::nullopt);
    EXPECT_EQ(r.basic, m("1884.62"));            // 500.00 + 1384.615...
    EXPECT_EQ(r.payDays, days(17));

    // Hired on the day the new salary takes effect: no first segment.
    ctx.employee.hiredDate = QDate(2024, 4, 16);
    r = ProrateBasicForNewHireIncrement(ctx, std::nullopt);
    EXPECT_EQ(r.basic, m("1384.62"));
    EXPECT_EQ(r.payDays, days(12));

    // Less what the mid-month record of the period already paid.
    r = ProrateBasicForNewHireIncrement(ctx, payrules::MidMonthRecord{m("1000"), days(11)});
    EXPECT_EQ(r.basic, m("384.62"));
    EXPECT_EQ(r.payDays, days(1));

    // A hire who leaves before the change is paid the old salary throughout.
    ctx.employee.hiredDate = QDate(2024, 4, 8);
    ctx.employee.terminationDate = QDate(2024, 4, 12);
    r = ProrateBasicForNewHireIncrement(ctx, std::nullopt);
    EXPECT_EQ(r.basic, m("500"));
    EXPECT_EQ(r.payDays, days(5));
}

TEST_F(IncrementBasicTest, LeaverBeforeTheChangeAndChangeOnTheFirstDay)
{
    ctx.employee.terminationDate = QDate(2024, 4, 12);  // 10 working days
    PeriodBasic r = ProrateBasicForTerminationIncrement(ctx, std::nullopt);
    EXPECT_EQ(r.basic, m("1000"));
    EXPECT_EQ(r.payDays, days(10));

    // The change on the first day of the window: every day at the new
    // salary, less the mid-month record.
    ctx.salaryEffectiveDate = ctx.runStartDate;
    r = ProrateBasicForTerminationIncrement(ctx, payrules::MidMonthRecord{m("1000"), days(4)});
    EXPECT_EQ(r.basic, m("153.85"));  // 3000 x 10 / 26 = 1153.85, less 1000
    EXPECT_EQ(r.payDays, days(6));
}

TEST_F(IncrementBasicTest, HourlyLeaverPayDaysBecomeHours)
{
    ctx.employee.payType = QStringLiteral("H");
    ctx.lastMonthSalary = m("10");
    ctx.monthSalary = m("12");
    ctx.employee.terminationDate = QDate(2024, 4, 30);
    const PeriodBasic r = ProrateBasicForTerminationIncrement(ctx, std::nullopt);
    EXPECT_EQ(r.basic, m("1952"));        // 10 x 8 x 10 + 12 x 8 x 12
    EXPECT_EQ(r.payDays, days(176));      // 22 days x 8 hours
}

TEST_F(IncrementBasicTest, MidMonthRunSplitsTheFirstHalf)
{
    ctx.runCode = QStringLiteral("M");
    ctx.salaryEffectiveDate = QDate(2024, 4, 8);  // 5 working days before, 5 from
    PeriodBasic r = ProrateMidMonthBasicForIncrement(ctx);
    EXPECT_EQ(r.basic, m("1076.92"));             // 500.00 + 3000 x 5 / 26 = 576.923...
    EXPECT_EQ(r.payDays, days(10));

    ctx.employee.terminationDate = QDate(2024, 4, 5);  // leaves before the change
    r = ProrateMidMonthBasicForIncrement(ctx);
    EXPECT_EQ(r.basic, m("500"));
    EXPECT_EQ(r.payDays, days(5));

    ctx.employee.terminationDate = QDate(2024, 4, 9);  // leaves two days after it
    r = ProrateMidMonthBasicForIncrement(ctx);
    EXPECT_EQ(r.basic, m("730.77"));              // 500.00 + 3000 x 2 / 26 = 230.769...
    EXPECT_EQ(r.payDays, days(7));
}

} // namespace
