/*
 * Checks the bonus rules from service to final amount: service months by cut-off, proration by
 * method, rounding, override rows, exclusions and the special run. The tests are mostly tables
 * whose rows fill an input struct for one call, and the row's name is printed on a mismatch.
 * Service months and proration are tested apart, so the proration cases state their service months
 * instead of computing them. Both take the working-day calendar as a callback, which here is a
 * plain Monday to Friday count without holidays.
 */
#include "payrules/bonus_rules.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

namespace velto::payrules {
namespace {

using test::m;

// Monday to Friday count as working days.
DayCount weekdays(QDate from, QDate to)
{
    DayCount n;
    for (QDate d = from; d <= to; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            n += days(1);
    return n;
}

struct RoundingCase {
    int rounding;
    const char* amount;
    const char* expected;
};

// Rule 4 keeps an exact .50 and otherwise goes to the nearest whole: 100.49 becomes 100.00 and
// 100.51 becomes 101.00. Rule 5 goes up to the next half, 2 up to the next whole and 3 down to the
// whole. Amounts already on a step do not move, and rules 0 and 1 leave the cents alone.
TEST(BonusRulesTest, RoundingRulesOfTheDefinition)
{
    const RoundingCase cases[] = {
        {4, "100.50", "100.50"}, {4, "100.51", "101.00"}, {4, "100.49", "100.00"}, {4, "100.00", "100.00"},
        {5, "100.01", "100.50"}, {5, "100.50", "100.50"}, {5, "100.51", "101.00"}, {5, "100.00", "100.00"},
        {2, "100.01", "101.00"}, {2, "100.00", "100.00"}, {3, "100.99", "100.00"}, {1, "100.49", "100.49"},
        {0, "100.49", "100.49"},
    };
    for (const RoundingCase& c : cases)
        EXPECT_EQ(RoundBonusAmount(m(c.amount), c.rounding), m(c.expected)) << c.rounding << " " << c.amount;
}

// One employee against a fixed window of the year 2024. An empty `terminated` means still
// employed, and `months` may end in .5 because some cut-offs count a part month as half.
struct ServiceCase {
    const char* name;
    QDate hired;
    QDate terminated;
    int cutOff;
    bool serviceMonth;
    bool halfMonthCustomer;
    const char* months;
};

// The cut-off value selects a rule as well as a number of days. At 15 a part month counts whole
// once enough days are served. At 90 a part month counts half, while at 50 the part months shown
// drop out. At 31 only a month served to its last day counts, so leaving on 29 November loses
// November. At 99 the first or last working day decides, not the calendar day. At 0 the hire month
// counts whole.
TEST(BonusRulesTest, ServiceMonthsByCutOff)
{
    const QDate start(2024, 1, 1), end(2024, 12, 31);
    const ServiceCase cases[] = {
        // 22 days left in March reach the cut-off 15: March counts.
        {"cut-off 15, hired 10 March", QDate(2024, 3, 10), {}, 15, true, false, "10"},
        // 12 days left: March does not count.
        {"cut-off 15, hired 20 March", QDate(2024, 3, 20), {}, 15, true, false, "9"},
        {"hired before the year", QDate(2019, 5, 20), {}, 15, true, false, "12"},
        // A leaver on the 10th of December gets that month half.
        {"cut-off 90, left 10 December", QDate(2019, 5, 20), QDate(2024, 12, 10), 90, true, false, "11.5"},
        {"cut-off 90, hired 20 March", QDate(2024, 3, 20), {}, 90, true, false, "9.5"},
        {"cut-off 50, left 10 December", QDate(2019, 5, 20), QDate(2024, 12, 10), 50, true, false, "11"},
        {"cut-off 50, hired 16 March", QDate(2024, 3, 16), {}, 50, true, false, "9"},
        {"cut-off 31, left 30 November", QDate(2019, 5, 20), QDate(2024, 11, 30), 31, true, false, "11"},
        {"cut-off 31, left 29 November", QDate(2019, 5, 20), QDate(2024, 11, 29), 31, true, false, "10"},
        {"cut-off 15, left 10 June", QDate(2019, 5, 20), QDate(2024, 6, 10), 15, true, false, "5"},
        {"cut-off 15, left 20 June", QDate(2019, 5, 20), QDate(2024, 6, 20), 15, true, false, "6"},
        {"no cut-off, hired 20 March", QDate(2024, 3, 20), {}, 0, true, false, "10"},
        {"calendar days ignore the cut-off", QDate(2024, 3, 20), {}, 15, false, false, "10"},
        {"half-month customer, hired 10 March", QDate(2024, 3, 10), {}, 15, true, true, "9.5"},
        {"half-month customer, hired 1 March", QDate(2024, 3, 1), {}, 15, true, true, "10"},
        {"half-month customer, hired 17 March", QDate(2024, 3, 17), {}, 15, true, true, "9"},
        // First or last working day: 1 March 2024 is a Friday.
        {"cut-off 99, hired on the first working day", QDate(2024, 3, 1), {}, 99, true, false, "10"},
        {"cut-off 99, hired on the 4th", QDate(2024, 3, 4), {}, 99, true, false, "9"},
        {"cut-off 99, left on the last working day", QDate(2019, 5, 20), QDate(2024, 5, 31), 99, true, false, "5"},
        {"cut-off 99, left before it", QDate(2019, 5, 20), QDate(2024, 5, 30), 99, true, false, "4"},
    };
    for (const ServiceCase& c : cases) {
        BonusServiceInput in;
        in.windowStart = start;
        in.windowEnd = end;
        in.hired = c.hired;
        in.terminated = c.terminated;
        in.cutOff = c.cutOff;
        in.serviceMonth = c.serviceMonth;
        in.halfMonthCustomer = c.halfMonthCustomer;
        // The 99 cases depend on this callback: with 1 March 2024 a Friday, a hire on Monday the
        // 4th has missed a working day, and March is lost.
        in.calendarWorkDays = weekdays;
        EXPECT_EQ(BonusServiceMonths(in), m(c.months)) << c.name;
    }
}

// `counted` is the number of months or days left after capping and leave, the numerator of the
// proration. It is checked beside the amount so that a wrong count cannot hide behind rounding.
struct ProrationCase {
    const char* name;
    BonusCalc calc;
    QDate hired;
    QDate terminated;
    const char* serviceMonths;
    const char* leaveDays;
    const char* factor;
    const char* amount;
    int rounding;
    const char* expected;
    const char* counted;
};

// The amount is amount × factor × counted / whole, where the whole is the base of 12 months, the
// year's 366 days or its 262 weekdays. From 1 July, 1,200 × 132 / 262 = 604.58, and two days of
// leave make it 130 / 262, or 595.42. Rounding comes last: 1,200 × 196 / 262 = 897.71, which rule
// 3 takes down to 897.00. With no method the count stays 0 and only the factor applies.
TEST(BonusRulesTest, ProrationByMethod)
{
    const ProrationCase cases[] = {
        {"none: factor only", BonusCalc::None, QDate(2024, 3, 20), {}, "9", "0", "1.5", "1200", 1, "1800.00", "0"},
        {"service months 10 of 12", BonusCalc::ServiceMonth, QDate(2024, 3, 10), {}, "10", "0", "1.5", "1200", 1, "1500.00", "10"},
        {"service months capped at the base", BonusCalc::ServiceMonth, QDate(2010, 3, 10), {}, "14", "0", "1", "1200", 1, "1200.00", "12"},
        // 15.25 leave days are half a month.
        {"service months less leave", BonusCalc::ServiceMonth, QDate(2024, 3, 10), {}, "10", "15.25", "1", "1200", 1, "950.00", "9.5"},
        // 2024 is a leap year: a whole year is 366 of 366 days.
        {"calendar days, whole leap year", BonusCalc::CalendarDays, QDate(2015, 1, 5), {}, "12", "0", "1", "1000", 1, "1000.00", "366"},
        {"calendar days from 1 July", BonusCalc::CalendarDays, QDate(2024, 7, 1), {}, "6", "0", "1", "1000", 1, "502.73", "184"},
        {"calendar days from 1 July, rounding 4", BonusCalc::CalendarDays, QDate(2024, 7, 1), {}, "6", "0", "1", "1000", 4, "503.00", "184"},
        // 132 of the year's 262 weekdays.
        {"working days from 1 July", BonusCalc::WorkingDays, QDate(2024, 7, 1), {}, "6", "0", "1", "1200", 1, "604.58", "132"},
        {"working days to a leaving date", BonusCalc::WorkingDays, QDate(2015, 1, 5), QDate(2024, 9, 30), "9", "0", "1", "1200", 3, "897.00", "196"},
        {"working days less leave", BonusCalc::WorkingDays, QDate(2024, 7, 1), {}, "6", "2", "1", "1200", 1, "595.42", "130"},
    };
    for (const ProrationCase& c : cases) {
        BonusProrationInput in;
        in.calc = c.calc;
        in.year = 2024;
        in.month = 12;
        in.windowStart = QDate(2024, 1, 1);
        in.windowEnd = QDate(2024, 12, 31);
        in.hired = c.hired;
        in.terminated = c.terminated;
        in.cutOff = 15;
        // Both the cap and the divisor for service months: 14 months count as 12, so long service
        // never pays more than the full amount.
        in.base = days(12);
        in.serviceMonths = m(c.serviceMonths);
        in.leaveDays = m(c.leaveDays);
        in.factor = m(c.factor);
        in.amount = m(c.amount);
        in.rounding = c.rounding;
        in.calendarWorkDays = weekdays;
        const BonusProrationResult r = ProrateBonus(in);
        EXPECT_EQ(r.amount, m(c.expected)) << c.name;
        EXPECT_EQ(r.counted, m(c.counted)) << c.name;
    }
}

TEST(BonusRulesTest, CutOffHundredTakesTheUnworkedDaysOfTheHireMonth)
{
    BonusProrationInput in;
    in.calc = BonusCalc::ServiceMonth;
    in.year = 2024;
    in.month = 12;
    in.windowStart = QDate(2024, 1, 1);
    in.windowEnd = QDate(2024, 12, 31);
    in.hired = QDate(2024, 3, 17); // 16 days before the hire: 16 / 30.5 = 0.52 months
    in.cutOff = 100;
    in.base = days(12);
    in.serviceMonths = m("10");
    in.factor = m("1");
    in.amount = m("1200");
    in.calendarWorkDays = weekdays;
    const BonusProrationResult r = ProrateBonus(in);
    EXPECT_EQ(r.counted, m("9.48"));
    EXPECT_EQ(r.amount, m("948.00"));
}

// The row's first value tells an employee's own override ("2") from a category's ("1"), and
// `monthly` tells how the employee is paid. Together they decide where a fixed amount goes.
struct OverrideCase {
    const char* name;
    bool monthly;
    BonusOverride row;
    const char* base;
    const char* factor;
    const char* fixed;
    const char* hourly;
};

// A fixed amount replaces the base, except for a daily-paid employee's own row, where the base
// stays 3,000 and the amount lands in `fixedAmount`.
TEST(BonusRulesTest, OverrideRows)
{
    const OverrideCase cases[] = {
        {"monthly, own factor", true, {"2", m("2.5"), {}, m("10"), m("20"), {}}, "3000", "2.5", "0", "0"},
        {"monthly, own fixed base", true, {"2", {}, m("800"), {}, {}, {}}, "800", "1", "0", "0"},
        {"monthly, category fixed base", true, {"1", {}, m("700"), {}, {}, {}}, "700", "1", "0", "0"},
        {"monthly, category factor", true, {"1", m("0.5"), {}, {}, {}, {}}, "3000", "0.5", "0", "0"},
        {"daily, own fixed amount", false, {"2", {}, m("300"), {}, {}, {}}, "3000", "1", "300", "0"},
        {"daily, category fixed base", false, {"1", {}, m("400"), {}, {}, {}}, "400", "1", "0", "0"},
        {"hourly, hours worked", false, {"1", {}, {}, {}, {}, m("8")}, "3000", "1", "0", "8"},
    };
    for (const OverrideCase& c : cases) {
        BonusFigures f;
        f.base = m("3000");
        // Starting from 1.2 shows that a row without a factor resets it to 1 and does not keep the
        // earlier value.
        f.factor = m("1.2");
        ApplyBonusOverride(f, c.row, c.monthly);
        EXPECT_EQ(f.base, m(c.base)) << c.name;
        EXPECT_EQ(f.factor, m(c.factor)) << c.name;
        EXPECT_EQ(f.fixedAmount, m(c.fixed)) << c.name;
        EXPECT_EQ(f.hourlyFactor, m(c.hourly)) << c.name;
        EXPECT_EQ(f.varAmount1, c.row.varAmount1) << c.name;
        EXPECT_EQ(f.varAmount2, c.row.varAmount2) << c.name;
    }
}

TEST(BonusRulesTest, Exclusions)
{
    const QDate end(2024, 12, 31);
    // This date stands for an unset limit. Compared as a real date it would exclude everyone hired
    // after 1899, so the rule has to recognise it, just as it does an empty QDate.
    const QDate unset(1899, 12, 30);
    struct Case {
        const char* name;
        BonusExclusionInput in;
        bool excluded;
    } cases[] = {
        {"hired after the hire limit", {QDate(2024, 6, 30), {}, QDate(2024, 7, 1), {}, {}, end, false}, true},
        {"hired on the hire limit", {QDate(2024, 7, 1), {}, QDate(2024, 7, 1), {}, {}, end, false}, false},
        {"an unchecked limit is the empty day", {unset, unset, QDate(2024, 7, 1), QDate(2024, 9, 1), {}, end, false}, false},
        {"left after the leaving limit", {{}, QDate(2024, 8, 31), QDate(2020, 1, 1), QDate(2024, 9, 1), {}, end, false}, true},
        {"hired after the window", {{}, {}, QDate(2025, 1, 2), {}, {}, end, false}, true},
        {"confirmed after the window", {{}, {}, QDate(2024, 10, 1), {}, QDate(2025, 1, 1), end, true}, true},
        {"confirmed after the window, not asked", {{}, {}, QDate(2024, 10, 1), {}, QDate(2025, 1, 1), end, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BonusExcluded(c.in), c.excluded) << c.name;
}

TEST(BonusRulesTest, SpecialRunAmount)
{
    // Kind 1 takes the percentage of the first amount, 10 % of 2,345.67 rounded to 234.57, and
    // kind 2 of the second. Kind 3 pays the value itself and ignores the flag, whereas kind 1
    // without the flag gives zero, as does the unknown kind 4.
    EXPECT_EQ(SpecialBonusAmount(1, m("10"), true, m("2345.67"), m("3000")), m("234.57"));
    EXPECT_EQ(SpecialBonusAmount(2, m("10"), true, m("2345.67"), m("3000")), m("300.00"));
    EXPECT_EQ(SpecialBonusAmount(3, m("150"), true, m("2345.67"), m("3000")), m("150.00"));
    EXPECT_EQ(SpecialBonusAmount(3, m("150"), false, {}, {}), m("150.00"));
    EXPECT_EQ(SpecialBonusAmount(1, m("10"), false, m("100"), m("100")), Money());
    EXPECT_EQ(SpecialBonusAmount(4, m("10"), true, m("100"), m("100")), Money());
}

} // namespace
} // namespace velto::payrules
