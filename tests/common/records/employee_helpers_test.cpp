// Confirmation dates, recurring items and month-end dates.
#include "common/records/employee_helpers.h"
#include "map_record.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(ConfirmationDates, ByMonthsDaysAndWeeks)
{
    // The hire date plus n units gives the day of confirmation, and the due date is the day before
    // it.
    struct Case {
        QDate hired;
        int n;
        const char* unit;
        QDate due;
        QDate on;
    };
    // A month that is too short ends on its last day: 31 January plus one month is 29 February
    // 2024, due on the 28th. A blank unit counts as months, and two weeks are 14 days. The unknown
    // unit "Y" gives the zero date 30 December 1899 and the day before it.
    const Case cases[] = {
        {QDate(2024, 1, 31), 1, "", QDate(2024, 2, 28), QDate(2024, 2, 29)},
        {QDate(2024, 1, 31), 1, "M", QDate(2024, 2, 28), QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), 1, "M", QDate(2023, 2, 27), QDate(2023, 2, 28)},
        {QDate(2024, 3, 1), 2, "W", QDate(2024, 3, 14), QDate(2024, 3, 15)},
        {QDate(2024, 3, 1), 10, "D", QDate(2024, 3, 10), QDate(2024, 3, 11)},
        {QDate(2024, 8, 31), 6, "M", QDate(2025, 2, 27), QDate(2025, 2, 28)},
        {QDate(2024, 3, 1), 3, "Y", QDate(1899, 12, 29), QDate(1899, 12, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hired.toString().toStdString() + " " + c.unit);
        const auto d = common::ConfirmationDatesOf(c.hired, c.n, QLatin1String(c.unit));
        EXPECT_EQ(d.due, c.due);
        EXPECT_EQ(d.confirmOn, c.on);
    }
}

TEST(RecurringItemDue, CycleEffectiveDatesAndMonthRanges)
{
    // An item can be limited by effective dates or by a range of start and end months. An empty
    // date or a zero means not set.
    struct Case {
        const char* name;
        const char* monthly;
        QDate eff;
        QDate end;
        int startMonth, startYear, endMonth, endYear;
        const char* period;
        const char* cycle;
        bool due;
    };
    // With an effective date the month range is ignored: the range of January 2020 does not stop
    // the item in May 2024. Dates count by month, so a start on 31 May or an end on 1 May still
    // covers May. The range from November 2023 to February 2024 shows that year and month are
    // compared together, as January is inside it. No limits at all means due, but a start month
    // without an end month does not.
    const Case cases[] = {
        {"monthly item, end cycle", "T", {}, {}, 0, 0, 0, 0, "202405", "E", true},
        {"monthly item, mid cycle", "T", {}, {}, 0, 0, 0, 0, "202405", "M", false},
        {"monthly item, weekly cycle", "T", {}, {}, 0, 0, 0, 0, "202405", "1", false},
        {"mid item, mid cycle", "F", {}, {}, 0, 0, 0, 0, "202405", "M", true},
        {"mid item, end cycle", "F", {}, {}, 0, 0, 0, 0, "202405", "E", false},
        {"blank flag", "", {}, {}, 0, 0, 0, 0, "202405", "E", false},
        {"effective, open end", "T", QDate(2024, 5, 31), {}, 1, 2020, 1, 2020, "202405", "E", true},
        {"effective, before", "T", QDate(2024, 6, 1), {}, 0, 0, 0, 0, "202405", "E", false},
        {"effective, ended", "T", QDate(2024, 1, 1), QDate(2024, 4, 30), 0, 0, 0, 0, "202405", "E", false},
        {"effective, last month", "T", QDate(2024, 1, 1), QDate(2024, 5, 1), 0, 0, 0, 0, "202405", "E", true},
        {"month range, inside", "T", {}, {}, 11, 2023, 2, 2024, "202401", "E", true},
        {"month range, after", "T", {}, {}, 11, 2023, 2, 2024, "202403", "E", false},
        {"month range, first", "T", {}, {}, 11, 2023, 2, 2024, "202311", "E", true},
        {"only start month", "T", {}, {}, 3, 2024, 0, 2024, "202403", "E", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRecord item{{QStringLiteral("IS_PAY_MONTHLY"), QLatin1String(c.monthly)},
                       {QStringLiteral("EFFDATE"), c.eff},
                       {QStringLiteral("ENDDATE"), c.end},
                       {QStringLiteral("START_MTH"), c.startMonth},
                       {QStringLiteral("START_YEAR"), c.startYear},
                       {QStringLiteral("END_MTH"), c.endMonth},
                       {QStringLiteral("END_YEAR"), c.endYear}};
        EXPECT_EQ(common::RecurringItemDue(item, QLatin1String(c.period), QLatin1String(c.cycle)), c.due);
    }
}

// Day 0 asks for the last day of the month, which follows leap years: the 28th in February 2023
// and the 29th in 2024. A real day such as 14 is used as given.
TEST(DateOrMonthEnd2, DayZeroIsTheMonthEnd)
{
    EXPECT_EQ(common::DateOrMonthEnd2(2, 2023, 0), QDate(2023, 2, 28));
    EXPECT_EQ(common::DateOrMonthEnd2(2, 2024, 0), QDate(2024, 2, 29));
    EXPECT_EQ(common::DateOrMonthEnd2(7, 2024, 14), QDate(2024, 7, 14));
}

} // namespace
} // namespace velto::test
