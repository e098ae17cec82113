#include "setup/pay_groups.h"
#include "setup/work_pattern.h"

#include <gtest/gtest.h>

using namespace velto::setup;

namespace {

// A two-week pattern: Monday to Friday of both weeks as given, then the
// weekend codes of weeks 1 and 2.
WorkPattern pattern(const char* monFri, const char* sat1, const char* sun1, const char* sat2, const char* sun2)
{
    WorkPattern p;
    for (const char* d : {"MON", "TUE", "WED", "THU", "FRI"})
        for (int w = 1; w <= 4; ++w) p.days.insert(QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w), QLatin1String(monFri));
    p.days.insert(QStringLiteral("SAT_1"), QLatin1String(sat1));
    p.days.insert(QStringLiteral("SUN_1"), QLatin1String(sun1));
    p.days.insert(QStringLiteral("SAT_2"), QLatin1String(sat2));
    p.days.insert(QStringLiteral("SUN_2"), QLatin1String(sun2));
    for (int w = 3; w <= 4; ++w) {
        p.days.insert(QStringLiteral("SAT_%1").arg(w), QStringLiteral("O"));
        p.days.insert(QStringLiteral("SUN_%1").arg(w), QStringLiteral("O"));
    }
    return p;
}

QString run(WorkingCalendarGenerator& g, QDate from, int days)
{
    QString out;
    for (int i = 0; i < days; ++i) out += g.next(from.addDays(i));
    return out;
}

TEST(PayPeriodDates, TwelvePeriodsFromTheStartDay)
{
    struct Case {
        int year;
        QDate start;
        int n;   // 1-based
        QDate s, m, e;
    };
    const Case cases[] = {
        {2024, QDate(2024, 1, 1), 1, QDate(2024, 1, 1), QDate(2024, 1, 15), QDate(2024, 1, 31)},
        {2024, QDate(2024, 1, 1), 2, QDate(2024, 2, 1), QDate(2024, 2, 15), QDate(2024, 2, 29)},
        {2024, QDate(2024, 1, 1), 12, QDate(2024, 12, 1), QDate(2024, 12, 15), QDate(2024, 12, 31)},
        {2024, QDate(2023, 12, 26), 1, QDate(2023, 12, 26), QDate(2024, 1, 9), QDate(2024, 1, 25)},
        {2024, QDate(2023, 12, 26), 12, QDate(2024, 11, 26), QDate(2024, 12, 10), QDate(2024, 12, 25)},
        // A start day past the 28th: every month keeps its own period.
        {2024, QDate(2024, 1, 31), 1, QDate(2024, 1, 31), QDate(2024, 2, 14), QDate(2024, 2, 28)},
        {2024, QDate(2024, 1, 31), 2, QDate(2024, 2, 29), QDate(2024, 3, 14), QDate(2024, 3, 30)},
        {2024, QDate(2024, 1, 31), 3, QDate(2024, 3, 31), QDate(2024, 4, 14), QDate(2024, 4, 29)},
        {2024, QDate(2024, 1, 31), 12, QDate(2024, 12, 31), QDate(2025, 1, 14), QDate(2025, 1, 30)},
        {2023, QDate(2023, 1, 30), 2, QDate(2023, 2, 28), QDate(2023, 3, 14), QDate(2023, 3, 29)},
    };
    for (const Case& c : cases) {
        const QList<PeriodDates> p = PayPeriodDates(c.year, c.start);
        ASSERT_EQ(p.size(), 12);
        const PeriodDates& d = p[c.n - 1];
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString() + " period " + std::to_string(c.n));
        EXPECT_EQ(d.period, QStringLiteral("%1%2").arg(c.year).arg(c.n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(d.start, c.s);
        EXPECT_EQ(d.mid, c.m);
        EXPECT_EQ(d.end, c.e);
    }
    // Consecutive periods leave no gap and no overlap.
    const QList<PeriodDates> p = PayPeriodDates(2024, QDate(2024, 1, 31));
    for (int i = 1; i < 12; ++i) EXPECT_EQ(p[i].start, p[i - 1].end.addDays(1));
}

TEST(DaysPerWeek, StandardPatternsAndTheCycleAverage)
{
    struct Case {
        const char* name;
        WorkPattern p;
        double current;
        double expected;
        bool user;
    };
    WorkPattern elevenDays = pattern("F", "O", "F", "O", "F");
    elevenDays.days[QStringLiteral("FRI_2")] = QStringLiteral("O");   // 6 + 5 days in two weeks
    WorkPattern fourWeeks = pattern("F", "H", "F", "O", "O");          // 6.5 + 5
    fourWeeks.advanced = true;                                         // + 5 + 5 = 21.5 in four weeks
    WorkPattern fourDays = pattern("F", "O", "O", "O", "O");
    fourDays.days[QStringLiteral("FRI_1")] = QStringLiteral("O");
    const Case cases[] = {
        {"seven", pattern("F", "F", "F", "F", "F"), 0, 7, false},
        {"six", pattern("F", "F", "O", "F", "O"), 0, 6, false},
        {"six alternate Sunday", pattern("F", "F", "O", "O", "F"), 0, 6, false},
        {"half Saturdays", pattern("F", "H", "O", "H", "O"), 0, 5.5, false},
        {"alternate Saturday", pattern("F", "F", "O", "O", "O"), 0, 5.5, false},
        {"second Saturday", pattern("F", "O", "O", "F", "O"), 0, 5.5, false},
        {"one half Saturday", pattern("F", "H", "O", "O", "O"), 0, 5.25, false},
        {"five", pattern("F", "O", "O", "O", "O"), 0, 5, false},
        {"four", fourDays, 0, 4, false},
        {"standard value replaced", pattern("F", "O", "O", "O", "O"), 6, 5, false},
        {"eleven days", elevenDays, 0, 5.5, false},
        {"four-week average rounded half up", fourWeeks, 0, 5.38, false},
        {"unmatched keeps a standard value", elevenDays, 6, 6, false},
        {"typed figure", elevenDays, 5.75, 5.75, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DaysPerWeek d = DeriveDaysPerWeek(c.p, c.current);
        EXPECT_DOUBLE_EQ(d.value, c.expected);
        EXPECT_EQ(d.userFigure, c.user);
    }
}

TEST(WorkingCalendar, PatternsWeeksAndRotation)
{
    // 1 January 2024 is a Monday.
    const QDate mon(2024, 1, 1);
    {
        // Saturday "H" in weeks 1 and 2: every Saturday half.
        WorkingCalendarGenerator g(pattern("F", "H", "O", "H", "O"));
        EXPECT_EQ(run(g, mon, 21), QStringLiteral("FFFFFHOFFFFFHOFFFFFHO"));
    }
    {
        // Alternate Saturdays of one weekly pattern: SAT_1, SAT_2, SAT_1 ...
        WorkPattern p = pattern("F", "F", "O", "O", "O");
        p.days[QStringLiteral("MON_2")] = QStringLiteral("O");   // week 2 is never reached
        p.altWeekSame = true;
        WorkingCalendarGenerator g(p);
        EXPECT_EQ(run(g, mon, 28), QStringLiteral("FFFFFFOFFFFFOOFFFFFFOFFFFFOO"));
    }
    {
        // Four weeks with SUN_4 "N": a three-week cycle 1, 2, 3, 1.
        WorkPattern p = pattern("F", "F", "O", "H", "O");
        p.advanced = true;
        p.days[QStringLiteral("SAT_3")] = QStringLiteral("O");
        p.days[QStringLiteral("MON_3")] = QStringLiteral("H");
        p.days[QStringLiteral("SUN_4")] = QStringLiteral("N");
        WorkingCalendarGenerator g(p);
        EXPECT_EQ(run(g, mon, 28), QStringLiteral("FFFFFFO" "FFFFFHO" "HFFFFOO" "FFFFFFO"));
    }
    {
        // SUN_1 "N": MON_1 .. SAT_1 in turn from the first day, whatever the weekday.
        WorkPattern p = pattern("F", "O", "N", "O", "O");
        p.days[QStringLiteral("TUE_1")] = QStringLiteral("H");
        WorkingCalendarGenerator g(p);
        EXPECT_EQ(run(g, QDate(2024, 1, 4), 14), QStringLiteral("FHFFFO" "FHFFFO" "FH"));
    }
    {
        // A Thursday start: that Thursday to Sunday is week 1, the next Monday week 2.
        WorkPattern p = pattern("F", "F", "O", "O", "O");
        p.days[QStringLiteral("MON_2")] = QStringLiteral("H");
        WorkingCalendarGenerator g(p);
        EXPECT_EQ(run(g, QDate(2024, 1, 4), 11), QStringLiteral("FFFO" "HFFFFOO"));
    }
}

} // namespace
