#include "payrules/work_days.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// April 2024 starts on a Monday: 22 weekdays "F", 4 Saturdays "H", 4
// Sundays "O".
QString aprilCodes()
{
    QString codes;
    for (int d = 1; d <= 30; ++d) {
        const int dow = QDate(2024, 4, d).dayOfWeek();
        codes += dow == Qt::Saturday ? QLatin1Char('H') : dow == Qt::Sunday ? QLatin1Char('O') : QLatin1Char('F');
    }
    return codes;
}

class WorkDaysTest : public ::testing::Test {
protected:
    WorkDaysTest()
    {
        ctx.calendar = &cal;
        ctx.log = &log;
    }
    PayRuleContext ctx = test::aprilContext();
    EmployeeCalendar cal = test::calendarFrom(QDate(2024, 4, 1), aprilCodes());
    test::RecordingLog log;
};

// The day counts walk the calendar forward: rows given in any order are
// held by date, two rows of one date in the order given, and a date is
// found by its row.
TEST(EmployeeCalendarTest, HoldsItsRowsByDateInTheOrderGivenWithinADate)
{
    const struct {
        const char* name;
        std::vector<CalendarDay> rows;
        const char* held;
    } cases[] = {
        {"in order", {{QDate(2024, 4, 1), "F"}, {QDate(2024, 4, 2), "H"}, {QDate(2024, 4, 3), "O"}}, "01F 02H 03O"},
        {"reversed", {{QDate(2024, 4, 3), "O"}, {QDate(2024, 4, 2), "H"}, {QDate(2024, 4, 1), "F"}}, "01F 02H 03O"},
        {"a date twice", {{QDate(2024, 4, 2), "H"}, {QDate(2024, 4, 1), "F"}, {QDate(2024, 4, 2), "O"}, {QDate(2024, 3, 31), "O"}},
         "31O 01F 02H 02O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EmployeeCalendar cal(c.rows);
        QStringList held;
        for (const CalendarDay& d : cal.rows())
            held << d.date.toString(QStringLiteral("dd")) + d.workCode;
        EXPECT_EQ(held.join(QLatin1Char(' ')).toStdString(), c.held);
        EXPECT_EQ(cal.indexOf(QDate(2024, 4, 1)), cal.rows().size() == 4 ? 1 : 0);
        EXPECT_EQ(cal.indexOf(QDate(2024, 4, 4)), -1);
    }
}

TEST_F(WorkDaysTest, CountsFullAndHalfDaysOrEveryRowUnderCodeFive)
{
    const QDate first(2024, 4, 1), last(2024, 4, 30);
    EXPECT_EQ(CountCalendarWorkDays(ctx, first, last), days(24));
    ctx.company.hireTerminateProrate = QStringLiteral("5");
    EXPECT_EQ(CountCalendarWorkDays(ctx, first, last), days(30));
}

TEST_F(WorkDaysTest, RangesWithinTheMonth)
{
    struct { int from, to; const char* days; } cases[] = {
        {1, 1, "1"},     // a single day
        {6, 6, "0.5"},   // a Saturday
        {7, 7, "0"},     // a Sunday
        {1, 15, "12"},   // 11 weekdays + 2 Saturdays
        {16, 30, "12"},  // 11 weekdays + 2 Saturdays
        {2, 1, "0"}};    // from after to
    for (const auto& c : cases)
        EXPECT_EQ(CountCalendarWorkDays(ctx, QDate(2024, 4, c.from), QDate(2024, 4, c.to)), m(c.days))
            << c.from << ".." << c.to;
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(WorkDaysTest, MissingFirstDayCountsFifteenOrZeroWithNotice)
{
    // Calendar rows exist from 1 April; the range starts a day earlier.
    const QDate from(2024, 3, 31), to(2024, 4, 30);
    EXPECT_EQ(CountCalendarWorkDays(ctx, from, to), days(15));
    EXPECT_TRUE(log.lines.isEmpty());

    ctx.calendarWarnings = true;
    EXPECT_EQ(CountCalendarWorkDays(ctx, from, to), Money());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines.front(), QStringLiteral("Working Calendar is not defined! Employee : E1 Date 31/03/2024"));

    common::CustomerProfile cu({.customerId = QStringLiteral("HOLVANE_DRIMSEK")});
    ctx.settings.takeCustomer(cu);
    EXPECT_EQ(CountCalendarWorkDays(ctx, from, to), Money());
    EXPECT_EQ(log.lines.size(), 1);

    ctx.calendar = nullptr;
    ctx.settings.takeCustomer({});
    ctx.calendarWarnings = false;
    EXPECT_EQ(CountCalendarWorkDays(ctx, QDate(2024, 4, 1), to), days(15));
}

TEST_F(WorkDaysTest, SaturdayRulesOfCustomersAndPayGroups)
{
    const QDate first(2024, 4, 1), last(2024, 4, 30);
    ctx.employee.payGroup = QStringLiteral("PG1");
    common::CustomerProfile cu({.customId3 = QStringLiteral("SATURDAY025"), .customId3Value = QStringLiteral("PG1")});
    ctx.settings.takeCustomer(cu);
    EXPECT_EQ(CountCalendarWorkDays(ctx, first, last), days(23));  // 22 + 4 x 0.25

    cu = common::CustomerProfile({.customId3 = QStringLiteral("SATURDAY025"), .customId3Value = QStringLiteral("PG2")});  // another pay group: by code
    ctx.settings.takeCustomer(cu);
    EXPECT_EQ(CountCalendarWorkDays(ctx, first, last), days(24));

    cu = common::CustomerProfile({.customerId = QStringLiteral("SATURDAY012"), .customId3Value = QStringLiteral("PG2")});
    ctx.settings.takeCustomer(cu);
    EXPECT_EQ(CountCalendarWorkDays(ctx, first, last), m("22.48"));  // 22 + 4 x 0.12
}

TEST_F(WorkDaysTest, DailyRatedSemiMonthlyWithoutMidMonthSplit)
{
    ctx.employee.payType = QStringLiteral("D");
    ctx.employee.isSemiMonthly = true;
    ctx.runMidDate = ctx.runStartDate;
    ctx.runCode = QStringLiteral("M");
    EXPECT_EQ(CountCalendarWorkDays(ctx, QDate(2024, 4, 1), QDate(2024, 4, 30)), Money());

    // The end-of-month run counts the second "half" from the mid date.
    ctx.runCode = QStringLiteral("E");
    EXPECT_EQ(CountCalendarWorkDays(ctx, QDate(2024, 4, 2), QDate(2024, 4, 30)), days(24));
    // A leaver counts from the mid date up to the given end.
    ctx.employee.terminationDate = QDate(2024, 4, 10);
    EXPECT_EQ(CountCalendarWorkDays(ctx, QDate(2024, 4, 3), QDate(2024, 4, 10)), m("8.5"));
}

} // namespace
