/*
 * Checks salary advances, service awards and hire or termination proration by calling plain
 * functions with hand-worked amounts. Separate tests cover how an advance is sized, rounded and
 * split into monthly instalments. The contract-event tests share one set of monthly divisors: one
 * test runs it through the proration methods, another zeroes a divisor at a time, and
 * BasicInTwoPieces feeds it into pay on both sides of a salary change. Each test builds its own
 * inputs, so their order does not matter.
 */
#include "payrules/contract_event.h"
#include "payrules/run_item_rules.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

namespace velto::payrules {
namespace {

using test::m;

// Keeps messages in the order logged, so a test can check both their number and their text. The
// plain name means this class and not test::RecordingLog, because m is the one name brought in
// from the fixture.
class RecordingLog : public PayLog {
public:
    void logMessage(const QString& message) override { lines << message; }
    QStringList lines;
};

TEST(RunItemRulesTest, AdvanceRepaidOverThreeMonthsFromNovember)
{
    // Repayment begins in the month after the advance and carries the year over. 1000.00 / 3
    // leaves one cent, which goes to the first instalment, so the three still add up to 1000.00.
    const std::vector<AdvanceInstalment> i = AdvanceInstalments(m("1000.00"), 3, 2024, 11);
    ASSERT_EQ(i.size(), 3u);
    EXPECT_EQ(i[0].month, 12);
    EXPECT_EQ(i[0].year, 2024);
    EXPECT_EQ(i[0].amount, m("333.34"));
    EXPECT_EQ(i[1].month, 1);
    EXPECT_EQ(i[1].year, 2025);
    EXPECT_EQ(i[1].amount, m("333.33"));
    EXPECT_EQ(i[2].month, 2);
    EXPECT_EQ(i[2].year, 2025);
    EXPECT_EQ(i[2].amount, m("333.33"));
}

TEST(RunItemRulesTest, AdvanceInstalmentCounts)
{
    // A count of 5 does not mean five parts: the whole amount falls due at once, in the advance's
    // own month.
    const std::vector<AdvanceInstalment> once = AdvanceInstalments(m("500.00"), 5, 2024, 11);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].month, 11);
    EXPECT_EQ(once[0].year, 2024);
    EXPECT_EQ(once[0].amount, m("500.00"));
    const std::vector<AdvanceInstalment> four = AdvanceInstalments(m("100.00"), 4, 2024, 6);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0].amount, m("25.00"));
    EXPECT_EQ(four[3].month, 10);
    // One cent cannot be halved, so the sum is pinned and not which instalment holds the cent.
    const std::vector<AdvanceInstalment> two = AdvanceInstalments(m("0.01"), 2, 2024, 6);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].amount + two[1].amount, m("0.01"));
    // Counts 0 and 6 give an empty list, not an error.
    EXPECT_TRUE(AdvanceInstalments(m("100"), 0, 2024, 6).empty());
    EXPECT_TRUE(AdvanceInstalments(m("100"), 6, 2024, 6).empty());
}

TEST(RunItemRulesTest, AdvanceRounding)
{
    // Mode 2 goes to the nearest ten, with a 5 going up; mode 1 goes up to the next whole unit
    // unless the amount is whole already; mode 0 keeps the cents.
    const struct {
        int rounding;
        const char* amount;
        const char* expected;
    } cases[] = {
        {2, "123.45", "120.00"}, {2, "125.00", "130.00"}, {2, "7.50", "10.00"}, {2, "4.99", "0.00"},
        {1, "123.01", "124.00"}, {1, "123.00", "123.00"}, {0, "123.45", "123.45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundAdvance(m(c.amount), c.rounding), m(c.expected)) << c.rounding << " " << c.amount;
}

TEST(RunItemRulesTest, AdvanceAmountByPayMode)
{
    // P reads the first amount as a percentage of the second: 10% of 3456.78 is 345.678, then
    // rounded to cents. F takes the first amount as it stands.
    EXPECT_EQ(AdvanceAmount(QStringLiteral("P"), m("10"), m("3456.78")), m("345.68"));
    EXPECT_EQ(AdvanceAmount(QStringLiteral("F"), m("800"), m("3456.78")), m("800.00"));
}

TEST(RunItemRulesTest, VizAndServiceAward)
{
    // Rounding comes after the multiplication: 6 x 123.456 = 740.736. Rounding the rate to 123.46
    // first would give 740.76.
    EXPECT_EQ(VizAmount(6, m("123.456")), m("740.74"));
    EXPECT_EQ(VizAmount(6, Money()), Money());
    // Hired 15 March 2010: five years less one day is 14 March 2015.
    EXPECT_TRUE(ServiceAnniversaryInPeriod(QDate(2010, 3, 15), 5, QStringLiteral("201503")));
    EXPECT_FALSE(ServiceAnniversaryInPeriod(QDate(2010, 3, 15), 5, QStringLiteral("201502")));
    // Hired on the 1st: the day before the anniversary is in the month before.
    EXPECT_TRUE(ServiceAnniversaryInPeriod(QDate(2010, 3, 1), 5, QStringLiteral("201502")));
    // 29 February falls back to 28 February, less a day.
    EXPECT_TRUE(ServiceAnniversaryInPeriod(QDate(2012, 2, 29), 1, QStringLiteral("201302")));
    EXPECT_FALSE(ServiceAnniversaryInPeriod(QDate(), 1, QStringLiteral("201302")));
}

TEST(RunItemRulesTest, SpecialAdvanceLeavesNewHiresAlone)
{
    // With "E", a hire date in the run's own month is skipped and one in the month before is not.
    EXPECT_TRUE(SpecialAdvanceSkips(QDate(2024, 11, 3), 2024, 11, QStringLiteral("E")));
    EXPECT_FALSE(SpecialAdvanceSkips(QDate(2024, 10, 20), 2024, 11, QStringLiteral("E")));
    // With "1", the skip reaches back to the 16th of the month before, so 15 October just misses
    // it. For January that month is December of the previous year.
    EXPECT_TRUE(SpecialAdvanceSkips(QDate(2024, 10, 16), 2024, 11, QStringLiteral("1")));
    EXPECT_FALSE(SpecialAdvanceSkips(QDate(2024, 10, 15), 2024, 11, QStringLiteral("1")));
    EXPECT_TRUE(SpecialAdvanceSkips(QDate(2023, 12, 20), 2024, 1, QStringLiteral("1")));
    EXPECT_FALSE(SpecialAdvanceSkips(QDate(2020, 1, 1), 2024, 1, QStringLiteral("1")));
}

// The yearly figures agree with one another (5 x 52 = 260 and 260 x 8 = 2080), which is why
// methods A, 2 and 6 all reach 1200.00 below. Changing one alone breaks that match.
ProrationDivisors monthlyDivisors(const char* method)
{
    ProrationDivisors d;
    d.payTypeLetter = QLatin1Char('S');
    d.method = QString::fromLatin1(method);
    d.dailyHours = days(8);
    d.yearWorkingDays = days(260);
    d.halfMonthWorkDays = days(22);
    d.daysPerWeek = days(5);
    d.hoursPerYear = days(2080);
    d.daysInMonth = 30;
    return d;
}

TEST(ContractEventTest, PiecePricedByMethod)
{
    const struct {
        const char* method;
        const char* expected;
    } cases[] = {
        {"3", "1000.00"},     // 2600 x 10 / 26
        {"A", "1200.00"},     // 10 x 2600 x 12 / 260
        {"1", "1181.8182"},   // 2600 x 10 / 22
        {"2", "1200.00"},     // 10 x 2600 x 12 / (5 x 52)
        {"6", "1200.00"},     // 2600 x 10 x 8 x 12 / 2080
        {"5", "866.6667"},    // 2600 x 10 / 30
        {"C", "2600.00"},     // 2600 x 10 / 10
        {"Z", "0"},
    };
    for (const auto& c : cases) {
        RecordingLog log;
        EXPECT_EQ(ProrateByHireTerminateMethod(monthlyDivisors(c.method), days(10), m("2600"), QStringLiteral("E1"), &log),
                  m(c.expected))
            << c.method;
        // Z pays zero as well but logs nothing, which sets a method without a formula apart from a
        // known method whose divisor is zero.
        EXPECT_TRUE(log.lines.isEmpty()) << c.method;
    }
    ProrationDivisors daily = monthlyDivisors("A");
    daily.payTypeLetter = QLatin1Char('D');
    // Method A is set but not applied to daily or hourly pay: 5 x 120 = 600.00, and 5 days x 8
    // hours x 15.50 = 620.00.
    EXPECT_EQ(ProrateByHireTerminateMethod(daily, days(5), m("120"), QStringLiteral("E2"), nullptr), m("600.00"));
    ProrationDivisors hourly = monthlyDivisors("A");
    hourly.payTypeLetter = QLatin1Char('H');
    EXPECT_EQ(ProrateByHireTerminateMethod(hourly, days(5), m("15.50"), QStringLiteral("E3"), nullptr), m("620.00"));
}

TEST(ContractEventTest, ZeroDivisorsPayNothingAndAreLogged)
{
    const struct {
        const char* method;
        // Lambdas without captures convert to this function pointer; each zeroes the divisor its
        // row's method needs.
        void (*clear)(ProrationDivisors&);
    } cases[] = {
        {"A", [](ProrationDivisors& d) { d.yearWorkingDays = Money(); }},
        {"1", [](ProrationDivisors& d) { d.halfMonthWorkDays = Money(); }},
        {"2", [](ProrationDivisors& d) { d.daysPerWeek = Money(); }},
        {"6", [](ProrationDivisors& d) { d.hoursPerYear = Money(); }},
        {"5", [](ProrationDivisors& d) { d.daysInMonth = 0; }},
    };
    for (const auto& c : cases) {
        ProrationDivisors d = monthlyDivisors(c.method);
        c.clear(d);
        RecordingLog log;
        EXPECT_EQ(ProrateByHireTerminateMethod(d, days(10), m("2600"), QStringLiteral("E7"), &log), Money()) << c.method;
        // Must end the test on failure, since lines[0] below would be out of range on an empty
        // list.
        ASSERT_EQ(log.lines.size(), 1) << c.method;
        EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Employee# E7 proration method ") + QLatin1String(c.method)))
            << log.lines[0].toStdString();
    }
}

TEST(ContractEventTest, ServiceMonthsWithHalves)
{
    // The later date comes first. All four spans hold 26 whole months, and the days left over
    // decide the half: 11 and 19 days add 0.5, 9 and 4 add nothing.
    EXPECT_EQ(ServiceMonthsWithHalves(QDate(2017, 5, 31), QDate(2015, 3, 20)), m("26.5"));
    EXPECT_EQ(ServiceMonthsWithHalves(QDate(2017, 5, 10), QDate(2015, 3, 1)), m("26"));
    EXPECT_EQ(ServiceMonthsWithHalves(QDate(2017, 5, 20), QDate(2015, 3, 1)), m("26.5"));
    EXPECT_EQ(ServiceMonthsWithHalves(QDate(2017, 5, 20), QDate(2015, 3, 16)), m("26"));
}

TEST(ContractEventTest, BasicInTwoPieces)
{
    ContractEventInput in;
    in.runStart = QDate(2024, 4, 1);
    in.runEnd = QDate(2024, 4, 30);
    in.oldSalary = m("2600");
    in.startEventSalary = m("3120");
    in.divisors = monthlyDivisors("3");
    // Counts Monday to Friday with both ends included; a start after the end gives zero.
    in.workDays = [](QDate a, QDate b) {
        DayCount n;
        for (QDate d = a; d <= b; d = d.addDays(1))
            if (d.dayOfWeek() <= 5) n += days(1);
        return n;
    };
    in.empCode = QStringLiteral("E1");
    // An end event on the run's first day (a Monday) alone: one day's pay.
    in.endEvent = QDate(2024, 4, 1);
    // The same input is changed step by step, so later checks build on the fields set before them.
    // With no start event yet, this is 2600 x 1 / 26.
    ContractEventBasic r = ProrateContractEventBasic(in, nullptr);
    EXPECT_EQ(r.basic, m("100.00"));
    EXPECT_EQ(r.payDays, days(1));
    // Old salary to Friday 12 April (10 days), new from Monday 15 April
    // (12 days): 1000.00 + 3120 x 12 / 26.
    in.endEvent = QDate(2024, 4, 12);
    in.startEvent = QDate(2024, 4, 15);
    r = ProrateContractEventBasic(in, nullptr);
    EXPECT_EQ(r.basic, m("2440.00"));
    EXPECT_EQ(r.payDays, days(22));
    // The mid-month run paid the first piece already.
    in.midMonthBasic = m("1000.00");
    // Pay and days are both net of the earlier run: 2440.00 - 1000.00 and 22 - 10.
    in.midMonthPayDays = days(10);
    r = ProrateContractEventBasic(in, nullptr);
    EXPECT_EQ(r.basic, m("1440.00"));
    EXPECT_EQ(r.payDays, days(12));
}

TEST(ContractEventTest, PreviousSchemeLeave)
{
    // 12 months at 10.1 days a year: 10.1 up to 10.5, less 2 taken, plus 1 brought forward.
    EXPECT_EQ(PreviousSchemeLeaveDays(m("12"), m("10.1"), m("2"), m("1")), m("9.5"));
    // 10.5 is on a half day already and is not raised further.
    EXPECT_EQ(PreviousSchemeLeaveDays(m("12"), m("10.5"), {}, {}), m("10.5"));
    // The result is the latest anniversary of the first date that is not after the third: 20 June
    // 2017 lies past 31 May, so the second case falls back to 2016.
    EXPECT_EQ(PreviousSchemeLeaveYearStart(QDate(2015, 3, 20), QDate(2017, 12, 31), QDate(2017, 5, 31)), QDate(2017, 3, 20));
    EXPECT_EQ(PreviousSchemeLeaveYearStart(QDate(2015, 6, 20), QDate(2017, 12, 31), QDate(2017, 5, 31)), QDate(2016, 6, 20));
}

} // namespace
} // namespace velto::payrules
