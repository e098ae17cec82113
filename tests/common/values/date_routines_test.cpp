#include "common/values/date_routines.h"

#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"

#include "support/money_literal.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velto;
using namespace velto::common;
using velto::test::money;

namespace {

QDate dt(int y, int m, int day) { return QDate(y, m, day); }
} // namespace

TEST(DayCount, FromThirtiethDecember1899)
{
    EXPECT_EQ(toDayCount(dt(1899, 12, 30)), 0);
    EXPECT_EQ(toDayCount(dt(1900, 1, 1)), 2);
    EXPECT_EQ(toDayCount(dt(2024, 1, 1)), 45292);
    EXPECT_EQ(toDayCount(QDate()), 0);
    EXPECT_EQ(fromDayCount(45292), dt(2024, 1, 1));
    EXPECT_EQ(fromDayCount(-1), dt(1899, 12, 29));
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(dt(2024, 1, 1), QTime(6, 0))), 45292.25);
    // Before day 0 the time still counts forward from midnight.
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(dt(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(dateTimeFromDayCount(-1.25), QDateTime(dt(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(dateTimeFromDayCount(45292.5), QDateTime(dt(2024, 1, 1), QTime(12, 0)));
}

TEST(DateRoutines, ComponentsAndValidity)
{
    EXPECT_EQ(DayOfDate(dt(2024, 3, 5)), 5);
    EXPECT_EQ(MonthOfDate(dt(2024, 3, 5)), 3);
    EXPECT_EQ(YearOfDate(dt(2024, 3, 5)), 2024);
    EXPECT_EQ(MonthSerial(dt(2024, 3, 5)), 2024 * 12 + 3);
    EXPECT_TRUE(IsLeapYearOf(2024));
    EXPECT_FALSE(IsLeapYearOf(1900));
    EXPECT_TRUE(IsLeapYearNumber(2000));
    EXPECT_FALSE(IsLeapYearNumber(2023));
    EXPECT_EQ(MonthLength(2024, 2), 29);
    EXPECT_EQ(MonthLength(1900, 2), 28);
    EXPECT_EQ(MonthDays(13, 2024), 0);
    EXPECT_EQ(MonthDays(0, 2024), 0);
    EXPECT_EQ(MonthDays(4, 2024), 30);
    EXPECT_EQ(DaysInMonthOfDate(dt(2023, 2, 10)), 28);
    EXPECT_EQ(DaysInYearOf(dt(2024, 7, 1)), 366);
    EXPECT_EQ(DaysInYearOf(dt(2023, 7, 1)), 365);
    EXPECT_TRUE(IsValidYmd(2024, 2, 29));
    EXPECT_FALSE(IsValidYmd(2023, 2, 29));
    EXPECT_FALSE(IsValidYmd(0, 1, 1));
    EXPECT_FALSE(IsValidYmd(10000, 1, 1));
    EXPECT_FALSE(IsValidYmd(2024, 13, 1));
    EXPECT_FALSE(IsValidYmd(2024, 1, 0));
    EXPECT_TRUE(IsValidDateValue(2958465.0));   // 31 December 9999
    EXPECT_FALSE(IsValidDateValue(2958466.0));
    EXPECT_TRUE(IsValidDateValue(-693593.0));   // 1 January 0001
    EXPECT_FALSE(IsValidDateValue(-693594.0));
    EXPECT_FALSE(IsValidDateValue(std::nan("")));
    EXPECT_FALSE(IsValidDateValue(QDate()));
    EXPECT_TRUE(DateBetween(dt(2024, 3, 5), dt(2024, 3, 5), dt(2024, 3, 5)));
    EXPECT_FALSE(DateBetween(dt(2024, 3, 6), dt(2024, 3, 1), dt(2024, 3, 5)));
}

TEST(DateRoutines, BuildingAndMoving)
{
    EXPECT_EQ(EncodeDateClamped(2023, 2, 31), dt(2023, 2, 28));
    EXPECT_EQ(EncodeDateClamped(2024, 2, 31), dt(2024, 2, 29));
    EXPECT_THROW(EncodeDateClamped(2023, 13, 1), InputError);
    EXPECT_THROW(EncodeDateClamped(2023, 1, 0), InputError);
    EXPECT_EQ(DateOrMonthEnd(2, 2024, 0), dt(2024, 2, 29));
    EXPECT_EQ(DateOrMonthEnd(2, 2024, 10), dt(2024, 2, 10));
    EXPECT_THROW(DateOrMonthEnd(2, 2023, 29), InputError);
    EXPECT_EQ(MonthStartDate(dt(2024, 3, 17)), dt(2024, 3, 1));
    EXPECT_EQ(MonthEndDate(dt(2024, 2, 3)), dt(2024, 2, 29));
    EXPECT_EQ(NextMonthStart(dt(2023, 12, 15)), dt(2024, 1, 1));
    EXPECT_EQ(PrevMonthEnd(dt(2024, 1, 15)), dt(2023, 12, 31));
    EXPECT_EQ(LastMonthEnd(dt(2024, 3, 1)), dt(2024, 2, 29));
    EXPECT_EQ(MonthEndBefore(1, dt(2024, 1, 15)), dt(2023, 12, 31));
    EXPECT_EQ(MonthEndBefore(2, dt(2024, 3, 31)), dt(2024, 1, 31));
    EXPECT_EQ(MonthEndAfter(2024, 1, 1), dt(2024, 1, 31));
    EXPECT_EQ(MonthEndAfter(2024, 1, 2), dt(2024, 2, 29));
    EXPECT_EQ(MonthEndAfter(2024, 1, 0), dt(2023, 12, 31));
    EXPECT_EQ(MonthEndAfter(2024, 11, 3), dt(2025, 1, 31));
    EXPECT_EQ(AddDaysTo(-1, dt(2024, 3, 1)), dt(2024, 2, 29));

    EXPECT_EQ(AddMonthsClamped(1, dt(2024, 1, 31)), dt(2024, 2, 29));
    EXPECT_EQ(AddYearsClamped(1, dt(2024, 2, 29)), dt(2025, 2, 28));
    EXPECT_EQ(AddMonthsClamped(-1, dt(2023, 3, 31)), dt(2023, 2, 28));
    EXPECT_EQ(AddMonthsClamped(-13, dt(2024, 1, 15)), dt(2022, 12, 15));
    EXPECT_EQ(AddMonthsClamped(12, dt(2023, 12, 31)), dt(2024, 12, 31));
    EXPECT_EQ(AddToDate(dt(2024, 1, 31), 1, 1, 0), dt(2024, 3, 1)); // clamped first, then the day
    EXPECT_EQ(AddToDate(dt(2024, 1, 31), 0, -2, 1), dt(2024, 11, 30));
    EXPECT_EQ(AddMonthsClamped(1, QDateTime(dt(2024, 1, 31), QTime(10, 30))), QDateTime(dt(2024, 2, 29), QTime(10, 30)));
    EXPECT_EQ(AddYearsClamped(-1, QDateTime(dt(2024, 2, 29), QTime(8, 0))), QDateTime(dt(2023, 2, 28), QTime(8, 0)));
    EXPECT_THROW(AddYearsClamped(1, dt(9999, 6, 1)), InputError);

    EXPECT_EQ(OneYearLessADay(dt(2023, 3, 15)), dt(2024, 3, 14));
    EXPECT_EQ(OneYearLessADay(dt(2023, 1, 1)), dt(2023, 12, 31));
    EXPECT_EQ(OneYearLessADay(dt(2023, 3, 1)), dt(2024, 2, 29));
    EXPECT_EQ(OneYearLessADay(dt(2024, 2, 29)), dt(2025, 2, 28));
}

TEST(DateRoutines, Differences)
{
    EXPECT_EQ(DateDiffParts(dt(2023, 1, 31), dt(2023, 3, 1)), (DateDiff{0, 1, 1}));
    EXPECT_EQ(DateDiffParts(dt(2023, 3, 1), dt(2023, 1, 31)), (DateDiff{0, 1, 1}));
    EXPECT_EQ(DateDiffParts(dt(2023, 1, 20), dt(2024, 1, 10)), (DateDiff{0, 11, 21}));
    EXPECT_EQ(DateDiffParts(dt(2020, 6, 15), dt(2024, 6, 15)), (DateDiff{4, 0, 0}));
    EXPECT_EQ(DateDiffParts(dt(2019, 11, 30), dt(2024, 2, 29)), (DateDiff{4, 2, 29}));
    EXPECT_EQ(MonthsDiff(dt(2024, 3, 15), dt(2023, 1, 1)), 14);
    EXPECT_EQ(MonthCountInclusive(dt(2024, 1, 15), dt(2024, 3, 3)), 3);
    EXPECT_EQ(MonthCountInclusive(dt(2024, 3, 3), dt(2024, 1, 15)), -1);
    EXPECT_EQ(DaySpanInclusive(dt(2024, 1, 1), dt(2024, 1, 10)), 10);
    EXPECT_EQ(DaySpanInclusive(dt(2024, 1, 10), dt(2024, 1, 1)), 10);
    EXPECT_EQ(DaySpanInclusive(QDate(), dt(2024, 1, 1)), 0);
    EXPECT_EQ(DaysFromTo(dt(2024, 1, 1), dt(2024, 1, 1)), 1);
    EXPECT_EQ(DaysFromTo(dt(2024, 2, 1), dt(2024, 3, 1)), 30);
    EXPECT_EQ(DaysFromTo(dt(2024, 1, 10), dt(2024, 1, 1)), 0);
}

TEST(DateRoutines, MonthSpanAndAnniversaryPeriods)
{
    const QDate s = dt(2024, 1, 1);
    const QDate e = dt(2024, 12, 31);
    EXPECT_EQ(MonthSpanInclusive(99, s, e, dt(2024, 6, 15), dt(2024, 7, 1)), 6);
    EXPECT_EQ(MonthSpanInclusive(99, s, e, dt(2024, 6, 15), dt(2024, 6, 30)), 99); // reference not later
    EXPECT_EQ(MonthSpanInclusive(99, s, e, dt(2025, 1, 1), dt(2025, 7, 1)), 99);  // date outside

    EXPECT_EQ(AnniversaryPeriodEnd(dt(2023, 3, 15), dt(2023, 6, 20)), dt(2023, 6, 14));
    EXPECT_EQ(AnniversaryPeriodEnd(dt(2023, 3, 15), dt(2023, 6, 10)), dt(2023, 6, 14));
    EXPECT_EQ(AnniversaryPeriodEnd(dt(2024, 1, 31), dt(2024, 3, 10)), dt(2024, 3, 30));
    EXPECT_EQ(AnniversaryPeriodEnd(dt(2024, 5, 1), dt(2024, 3, 10)), dt(2024, 5, 31)); // start after the date
    EXPECT_FALSE(AnniversaryPeriodEnd(dt(2023, 3, 15), QDate()).isValid());
}

// The monthly periods from the start that end within the range are counted
// once each, up to the month of the date.
TEST(DateRoutines, CountPeriodsInRange)
{
    const QDate lo = dt(2024, 1, 1);
    const QDate hi = dt(2024, 12, 31);
    EXPECT_EQ(CountPeriodsInRange(lo, hi, dt(2024, 1, 1), dt(2024, 12, 31)), 12);
    EXPECT_EQ(CountPeriodsInRange(lo, hi, dt(2024, 1, 1), dt(2024, 6, 15)), 5);
    EXPECT_EQ(CountPeriodsInRange(lo, hi, dt(2024, 1, 1), dt(2024, 6, 30)), 6);
    EXPECT_EQ(CountPeriodsInRange(lo, hi, dt(2020, 3, 15), dt(2024, 6, 20)), 5);
    EXPECT_EQ(CountPeriodsInRange(lo, hi, dt(2024, 4, 1), dt(2024, 6, 30)), 3);
    EXPECT_EQ(CountPeriodsInRange(lo, hi, dt(2024, 1, 1), QDate()), 0);
}

TEST(DateRoutines, ProrateMonthAdjust)
{
    const struct {
        int code;
        QDate date;
        double expected;
    } cases[] = {
        {50, dt(2024, 4, 14), -1},    {50, dt(2024, 4, 15), 0},    {96, dt(2024, 4, 30), 0},
        {96, dt(2024, 4, 29), -0.5},  {96, dt(2024, 4, 14), -1},   {88, dt(2024, 1, 31), 0},
        {89, dt(2024, 1, 15), -0.5},  {90, dt(2024, 4, 14), -0.5}, {90, dt(2024, 4, 15), 0},
        {99, dt(2024, 4, 14), -0.5},  {97, dt(2024, 1, 31), 0},    {97, dt(2024, 4, 30), 0},
        {97, dt(2024, 4, 15), -0.5},  {20, dt(2024, 4, 19), -1},   {20, dt(2024, 4, 20), 0},
        {0, dt(2024, 4, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ProrateMonthAdjust(c.code, c.date), c.expected)
            << c.code << " " << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_NEAR(ProrateMonthAdjust(97, dt(2023, 2, 28)), -0.0667, 0.00005);
}

TEST(DateRoutines, CountWorkDays)
{
    ui::ScriptedPrompt sp;
    const QDate monday = dt(2024, 1, 1);
    const QDate sunday = dt(2024, 1, 7);
    const struct {
        const char* perWeek;
        const char* days;
    } cases[] = {{"3", "3"}, {"4", "4"}, {"5", "5"}, {"5.25", "5.25"}, {"5.5", "5.5"}, {"6", "6"}, {"7", "7"}};
    for (const auto& c : cases)
        EXPECT_EQ(CountWorkDays("E001", monday, sunday, money(c.perWeek), sp), money(c.days)) << c.perWeek;
    EXPECT_EQ(CountWorkDays("E001", dt(2024, 1, 1), dt(2024, 1, 31), money("5"), sp), money("23"));
    EXPECT_EQ(CountWorkDays("E001", dt(2024, 1, 6), dt(2024, 1, 6), money("5.5"), sp), money("0.5"));
    EXPECT_TRUE(sp.texts().isEmpty());

    EXPECT_EQ(CountWorkDays("E001", monday, dt(2024, 1, 3), money("4.5"), sp), Money());
    EXPECT_EQ(sp.texts(), QStringList(3, "E001 Invalid Employee Working Day : 4.50"));
    sp.clear();
    EXPECT_EQ(CountWorkDays("E001", sunday, monday, money("4.5"), sp), Money());
    EXPECT_TRUE(sp.texts().isEmpty());
    CountWorkDays("E002", monday, monday, money("0"), sp);
    EXPECT_EQ(sp.texts(), QStringList{"E002 Invalid Employee Working Day : 0.00"});
}

TEST(DateRoutines, Periods)
{
    const struct {
        const char* period;
        const char* next;
        const char* prev;
    } cases[] = {
        {"202312", "202401", "202311"}, {"202308", "202309", "202307"}, {"202309", "202310", "202308"},
        {"202401", "202402", "202312"}, {"202310", "202311", "202309"}, {"202311", "202312", "202310"},
    };
    for (const auto& c : cases) {
        const QString p = QString::fromLatin1(c.period);
        EXPECT_EQ(NextPeriod(p), QString::fromLatin1(c.next)) << c.period;
        EXPECT_EQ(PeriodPlusOne(p), QString::fromLatin1(c.next)) << c.period;
        EXPECT_EQ(PrevPeriod(p), QString::fromLatin1(c.prev)) << c.period;
        EXPECT_EQ(PrevPeriodAlt(p), QString::fromLatin1(c.prev)) << c.period;
        EXPECT_EQ(PeriodMinusOne(p), QString::fromLatin1(c.prev)) << c.period;
    }
    EXPECT_EQ(ShiftPeriod("202311", 3), "202402");
    EXPECT_EQ(ShiftPeriod("202311", -11), "202212");
    EXPECT_EQ(ShiftPeriod("202311", 0), "202311");
    EXPECT_EQ(ShiftPeriod("202401", 24), "202601");
    EXPECT_THROW(NextPeriod("2023AB"), InputError);
    EXPECT_THROW(PrevPeriod("2023"), InputError);
    EXPECT_EQ(periodOfDate(dt(2024, 3, 31)), "202403");
}

TEST(DateRoutines, PeriodValue)
{
    const Period jan(QStringLiteral("202401"));
    EXPECT_EQ(jan.year(), 2024);
    EXPECT_EQ(jan.month(), 1);
    EXPECT_EQ(jan.previous().text(), "202312");
    EXPECT_EQ(jan.next().text(), "202402");
    EXPECT_EQ(jan.shifted(-25).text(), "202112");
    EXPECT_EQ(Period(2024, 1), jan);
    EXPECT_LT(jan.previous(), jan);
    EXPECT_EQ(Period(987, 3).text(), "098703");
    EXPECT_THROW(Period(2024, 13), InputError);
    EXPECT_THROW(Period(0, 1), InputError);
    EXPECT_THROW(Period(1, 1).previous(), InputError);
    EXPECT_THROW(Period(9999, 12).next(), InputError);
    EXPECT_THROW(Period(QStringLiteral("2024")), InputError);
}

TEST(DateRoutines, PeriodsAreValidatedAndShiftedByArithmetic)
{
    // Anything but six ASCII digits with a month 01-12 is refused by every
    // period routine, never read as far as it goes.
    const char* bad[] = {"202313", "202400", "2024", "2024011", "20241", " 202401", "202401 ", "-20401",
                         "000001", "2024+1", "2024-1", "", "abcdef"};
    for (const char* p : bad) {
        const QString t = QString::fromLatin1(p);
        EXPECT_THROW(NextPeriod(t), InputError) << p;
        EXPECT_THROW(PeriodPlusOne(t), InputError) << p;
        EXPECT_THROW(PrevPeriod(t), InputError) << p;
        EXPECT_THROW(PrevPeriodAlt(t), InputError) << p;
        EXPECT_THROW(PeriodMinusOne(t), InputError) << p;
        EXPECT_THROW(ShiftPeriod(t, 0), InputError) << p;
        EXPECT_THROW(ShiftPeriod(t, 5), InputError) << p;
    }
    EXPECT_THROW(NextPeriod(QStringLiteral("2024\uFF10\uFF11")), InputError);   // full-width digits

    const struct {
        const char* period;
        int n;
        const char* want;
    } cases[] = {
        {"202401", -1, "202312"},        {"202412", 1, "202501"},         {"202406", 12, "202506"},
        {"202406", -12, "202306"},       {"202406", -18, "202212"},       {"202406", 7, "202501"},
        {"000101", 0, "000101"},         {"000112", -11, "000101"},       {"099912", 1, "100001"},
        {"999901", 11, "999912"},        {"202406", 1000 * 12, "302406"}, {"202406", -2023 * 12 - 5, "000101"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftPeriod(QString::fromLatin1(c.period), c.n), QString::fromLatin1(c.want)) << c.period << " " << c.n;
    EXPECT_EQ(NextPeriod("099912"), "100001");
    EXPECT_EQ(PrevPeriod("100001"), "099912");

    // Leaving the years 0001-9999 is refused instead of writing a 7-digit or
    // signed period.
    EXPECT_THROW(NextPeriod("999912"), InputError);
    EXPECT_THROW(PrevPeriod("000101"), InputError);
    EXPECT_THROW(ShiftPeriod("202406", -2023 * 12 - 6), InputError);
    // Counts far beyond any calendar answer at once (one step per month took
    // minutes) and still refuse to wrap.
    EXPECT_THROW(ShiftPeriod("202406", std::numeric_limits<int>::max()), InputError);
    EXPECT_THROW(ShiftPeriod("202406", std::numeric_limits<int>::min()), InputError);
}

TEST(DateRoutines, MonthNames)
{
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(13), "");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthShortUpper(9), "SEP");
    EXPECT_EQ(MonthShortUpper(13), "");
    EXPECT_EQ(MonthNameText(5, true), "May");
    EXPECT_EQ(MonthNameText(5, false), "May");
    EXPECT_EQ(MonthNameText(12, true), "Dec");
    EXPECT_EQ(MonthNameText(12, false), "December");
    EXPECT_EQ(MonthNameText(-1, true), "");
}
