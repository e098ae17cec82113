// The day rate by the working days of the pay-group period two months
// before the run: the divisor from the employee's calendar, the quotient to
// cents as the system rounds a floating quotient, and the period found on
// either engine.
#include "payrules/day_rates.h"

#include "pay_rule_fixture.h"
#include "platform/db/query.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

struct PeriodRateCase {
    const char* what;
    const char* amount;
    const char* codes;   // one calendar code per day from 1 February 2024
    const char* expected;
};

class PeriodWorkDaysRateTest : public ::testing::TestWithParam<PeriodRateCase> {};

TEST_P(PeriodWorkDaysRateTest, AmountOverThePeriodsWorkingDaysToCents)
{
    const PeriodRateCase& c = GetParam();
    PayRuleContext ctx = test::aprilContext();
    const EmployeeCalendar calendar = test::calendarFrom(QDate(2024, 2, 1), QString::fromLatin1(c.codes));
    ctx.calendar = &calendar;
    const QDate last = QDate(2024, 2, 1).addDays(qsizetype(qstrlen(c.codes)) - 1);
    EXPECT_EQ(DailyRateByPeriodWorkDays(ctx, m(c.amount), QDate(2024, 2, 1), last), m(c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodWorkDaysRateTest, ::testing::Values(
    // February 2024 from Thursday the 1st: 21 weekdays.
    PeriodRateCase{"month of weekdays", "3000", "FFOOFFFFFOOFFFFFOOFFFFFOOFFFF", "142.86"},
    PeriodRateCase{"half days count half", "1000", "FH", "666.67"},
    // 10.125 goes up, not to the even cent.
    PeriodRateCase{"a half cent goes up", "20.25", "FF", "10.13"},
    PeriodRateCase{"just under a half cent", "20.2499", "FF", "10.12"},
    PeriodRateCase{"whole cents stay", "2500", "FFFFF", "500"},
    PeriodRateCase{"no working day", "3000", "OOOO", "0"},
    PeriodRateCase{"negative amount", "-3000", "FFFF", "0"},
    PeriodRateCase{"zero amount", "0", "FFFF", "0"}));

TEST(PeriodWorkDaysRate, NoPeriodDatesGiveNoRate)
{
    PayRuleContext ctx = test::aprilContext();
    const EmployeeCalendar calendar = test::calendarFrom(QDate(2024, 2, 1), QStringLiteral("FFFF"));
    ctx.calendar = &calendar;
    EXPECT_EQ(DailyRateByPeriodWorkDays(ctx, m("3000"), QDate(), QDate(2024, 2, 4)), Money());
    EXPECT_EQ(DailyRateByPeriodWorkDays(ctx, m("3000"), QDate(2024, 2, 1), QDate()), Money());
}

class TwoPeriodsBackTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setup::registerTables();
        createTables({"PGRP_TRX"});
    }
    void period(const char* group, const char* period, QDate start, QDate end)
    {
        db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES (:G, :P, :S, :E)",
                       {{"G", group}, {"P", period}, {"S", start}, {"E", end}});
    }
};

TEST_P(TwoPeriodsBackTest, DividesByTheWorkingDaysOfThePayGroupsPeriodTwoMonthsBefore)
{
    // Every day of November 2023 to April 2024 is a working day.
    const EmployeeCalendar calendar = test::calendarFrom(QDate(2023, 11, 1), QString(182, QLatin1Char('F')));
    PayRuleContext ctx = test::aprilContext();
    ctx.calendar = &calendar;
    ctx.employee.payGroup = QStringLiteral("STD");
    period("STD", "202402", QDate(2024, 2, 1), QDate(2024, 2, 20));   // 20 days
    period("STD", "202403", QDate(2024, 3, 1), QDate(2024, 3, 31));
    period("OTHER", "202402", QDate(2024, 2, 1), QDate(2024, 2, 10));
    period("STD", "202311", QDate(2023, 11, 1), QDate(2023, 11, 25)); // 25 days

    EXPECT_EQ(DailyRateTwoPeriodsBack(db(), ctx, m("3000")), m("150"));
    // Across the year end: January's rate comes from November.
    ctx.period = QStringLiteral("202401");
    EXPECT_EQ(DailyRateTwoPeriodsBack(db(), ctx, m("1000")), m("40"));
    // No period row two months back.
    ctx.period = QStringLiteral("202406");
    EXPECT_EQ(DailyRateTwoPeriodsBack(db(), ctx, m("3000")), Money());
    ctx.period = QStringLiteral("202404");
    ctx.employee.payGroup = QStringLiteral("NONE");
    EXPECT_EQ(DailyRateTwoPeriodsBack(db(), ctx, m("3000")), Money());
}

VELTO_DB_TEST_SUITE(TwoPeriodsBackTest);

} // namespace
