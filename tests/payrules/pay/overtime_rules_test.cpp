// The overtime rules on their own: the OT rate basis under the ceiling, the
// capped part of an increase, the hourly rate, and the OT-hours ceiling with
// the allowance of the hours it cuts; the shift and rest-day rates.

#include "payrules/overtime_rules.h"
#include "payrules/rest_day_rates.h"
#include "payrules/shift_rates.h"
#include "platform/error.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// One row for OtCeilingBasis. Rule "1" limits the sum of both amounts, "2" limits the second
// alone, and "0" returns the sum as it is.
struct OtBasisCase {
    const char* rule;
    const char* a;
    const char* b;
    const char* expected;
};

TEST(OtCeilingRules, BasisByRule)
{
    const OtBasisCase cases[] = {
        {"1", "1800", "500", "2000"},   // above the maximum
        {"1", "600", "100", "1000"},    // below the minimum
        {"1", "1200", "300", "1500"},   // within
        {"2", "100", "2500", "2000"},   // B alone
        {"2", "9000", "300", "1000"},   // B alone, raised to the minimum
        {"0", "1800", "500", "2300"},   // no limits
        {"9", "1800", "500", "0"},      // unknown rule
    };
    for (const OtBasisCase& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.a + " " + c.b);
        // The limits are given as maximum, minimum and rule. Under rule "1", 1800 + 500 = 2300
        // comes down to 2000 and 600 + 100 = 700 goes up to 1000.
        EXPECT_EQ(OtCeilingBasis({m("2000"), m("1000"), QString::fromLatin1(c.rule)}, m(c.a), m(c.b)), m(c.expected));
    }
}

TEST(OtCeilingRules, MissingClassOfATableByOtTypeGivesZeroAndANotice)
{
    test::RecordingLog log;
    OtCeilingSource s;
    // When the table is split by OT type, a class without a row is a set-up error: the company's
    // values are not used, although they are filled in here.
    s.byOtType = true;
    s.classCode = QStringLiteral("CLS9");
    s.otType = QStringLiteral("2");
    s.company = {m("2000"), m("1000"), QStringLiteral("1")};
    EXPECT_EQ(OtCeiling(QStringLiteral("SM"), m("1800"), m("500"), s, &log), Money());
    // Compared letter for letter, so a change to the notice's wording has to be made here too.
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("ERRCODE : 8000 Undefined OTCeilng parameter CLASS Code : CLS9 OT Type 2")});

    // Without OT types in the table the company's values stand in.
    s.byOtType = false;
    // The notice from the first call would otherwise still be in the log and fail the check for
    // silence.
    log.lines.clear();
    EXPECT_EQ(OtCeiling(QStringLiteral("SM"), m("1800"), m("500"), s, &log), m("2000"));
    EXPECT_TRUE(log.lines.isEmpty());

    // The class's own row wins; "SE" has no OT basis at all.
    s.row = OtCeilingLimits{m("3000"), m("0"), QStringLiteral("1")};
    // The row's maximum of 3000 leaves 1800 + 500 = 2300 untouched, where the company's would have
    // cut it to 2000.
    EXPECT_EQ(OtCeiling(QStringLiteral("SM"), m("1800"), m("500"), s, &log), m("2300"));
    EXPECT_EQ(OtCeiling(QStringLiteral("SE"), m("1800"), m("500"), s, &log), Money());
}

// One salary change; the maximum of 2600 and the increase of 500 are the same for every row and
// are passed in the call below.
struct CappedCase {
    const char* rule;
    const char* payType;
    const char* newSalary;
    const char* oldSalary;
    const char* expected;
};

TEST(OtCeilingRules, CappedPartOfAnIncrease)
{
    // The reduction needs a ceiling rule, the monthly pay type "SM" and a new salary above the
    // maximum. Then only the part from the old salary up to the maximum is left, 2600 - 2500 =
    // 100, and never less than zero. In the other rows the increase comes back whole.
    const CappedCase cases[] = {
        {"1", "SM", "3000", "2500", "100"},  // up to the maximum 2600
        {"1", "SM", "3000", "2700", "0"},    // already above it
        {"1", "SM", "2400", "2500", "500"},  // new salary under the maximum
        {"0", "SM", "3000", "2500", "500"},  // no ceiling rule
        {"1", "SE", "3000", "2500", "500"},  // exempt pay type
        {"1", "DM", "3000", "2500", "500"},  // not monthly
    };
    for (const CappedCase& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + c.payType + c.newSalary + "/" + c.oldSalary);
        EXPECT_EQ(OtCeilingCappedAmount(QString::fromLatin1(c.rule), QString::fromLatin1(c.payType), m("2600"), m(c.newSalary),
                                        m("500"), m(c.oldSalary)),
                  m(c.expected));
    }
}

TEST(OtCeilingRules, DaysAgainstTheCalendar)
{
    PayRuleContext ctx = test::aprilContext();
    // Twelve days from 1 April with ten marked F; the two marked O are not working days, so 10
    // agrees with the calendar and 12 does not.
    const EmployeeCalendar cal = test::calendarFrom(QDate(2024, 4, 1), QStringLiteral("FFFFFOOFFFFF"));
    ctx.calendar = &cal;
    // The end of the range is passed before its start.
    EXPECT_FALSE(DaysDifferFromWorkDays(ctx, days(10), QDate(2024, 4, 12), QDate(2024, 4, 1)));
    EXPECT_TRUE(DaysDifferFromWorkDays(ctx, days(12), QDate(2024, 4, 12), QDate(2024, 4, 1)));
}

// The common monthly case, 2600 at factor 1.5 over 2288 hours a year. Tests change single fields
// of their own copy.
OtRateInputs monthlyRate()
{
    OtRateInputs in;
    in.payType = QStringLiteral("SM");
    in.monthlyRated = true;
    in.factor = 1.5;
    in.salary = m("2600");
    in.hoursPerYear = days(2288);
    return in;
}

TEST(OtRateRules, MonthlyRateOnTheCeilingBasis)
{
    OtRateInputs in = monthlyRate();
    in.otWage = m("100");
    Money seenA, seenB;
    // The ceiling is handed in as a function of salary and OT wage, and what it returns replaces
    // their sum as the basis. Capturing both arguments shows that they arrive separately and in
    // this order.
    const OtRateResult r = OtRate(in, [&](Money a, Money b) {
        seenA = a;
        seenB = b;
        return m("2000");
    });
    EXPECT_EQ(seenA, m("2600"));
    EXPECT_EQ(seenB, m("100"));
    EXPECT_EQ(r.otRateBasis, m("2000"));
    // 1.5 x 12 x 2000 / 2288 = 15.734...
    EXPECT_DOUBLE_EQ(r.rate, 15.73);

    // Unrounded with six-decimal rates.
    in.roundToCents = false;
    EXPECT_NEAR(OtRate(in, [](Money, Money) { return m("2000"); }).rate, 15.734265734, 1e-9);
    // Factor 0 pays nothing and asks no ceiling.
    in.factor = 0;
    bool asked = false;
    // The flag proves that the ceiling function is not called at all, which a zero rate alone
    // would not show.
    EXPECT_EQ(OtRate(in, [&](Money, Money) { asked = true; return m("2000"); }).rate, 0.0);
    EXPECT_FALSE(asked);
}

TEST(OtRateRules, DailyAndHourlyRatesAddTheOtWagePerHour)
{
    OtRateInputs in;
    in.payType = QStringLiteral("DM");
    in.dailyRated = true;
    in.factor = 1.5;
    in.salary = m("80");      // a day
    in.dailyHours = days(8);
    in.hoursPerYear = days(2400);
    // The wage is spread over the year's hours and added before the factor applies: 80 / 8 = 10,
    // plus 1, times 1.5.
    in.otWage = m("200");     // 200 x 12 / 2400 = 1.00 an hour
    OtRateResult r = OtRate(in, [](Money, Money) { return Money(); });
    EXPECT_EQ(r.otHourlyAddOn, m("1"));
    EXPECT_DOUBLE_EQ(r.rate, 16.5); // 1.5 x (10 + 1)

    in.payType = QStringLiteral("HM");
    in.dailyRated = false;
    in.salary = m("9");        // an hour
    // The ceiling function returns zero in both calls and the rates are unaffected, so the basis
    // of these pay types does not come from it.
    r = OtRate(in, [](Money, Money) { return Money(); });
    EXPECT_DOUBLE_EQ(r.rate, 15.0); // 1.5 x (9 + 1)
}

TEST(OtRateRules, ClassificationFixedRateMinimumAndServicePoints)
{
    OtRateInputs in = monthlyRate();
    in.hasClassification = true;
    // Under basic rule "3" the class's fixed rate replaces the salary formula: 1.5 x 10 = 15
    // instead of 15.73.
    in.classRow = OtFixedRate{m("10"), QStringLiteral("3")};
    EXPECT_DOUBLE_EQ(OtRate(in, [](Money, Money) { return m("2000"); }).rate, 15.0);

    // Another basic rule: the set-up minimum rate holds.
    in.classRow = OtFixedRate{m("10"), QStringLiteral("1")};
    in.sdfMin = m("20");
    // The minimum of 20 is above the 15.73 of the formula and is paid as it stands, without the
    // service points' 1.00.
    in.servicePointAmount = m("190.67"); // 190.67 x 12 / 2288 = 1.0000...
    EXPECT_DOUBLE_EQ(OtRate(in, [](Money, Money) { return m("2000"); }).rate, 20.0);
    // Above the minimum the service points add their hourly share.
    in.sdfMin = m("5");
    // 15.73 + 1.00 = 16.73: the service points are added after the factor; multiplied by 1.5 they
    // would have given 17.23.
    EXPECT_DOUBLE_EQ(OtRate(in, [](Money, Money) { return m("2000"); }).rate, 16.73);

    in.payType = QStringLiteral("SE");
    // Exempt pay type "SE" gets nothing, even with a minimum rate and service points set.
    EXPECT_DOUBLE_EQ(OtRate(in, [](Money, Money) { return m("2000"); }).rate, 0.0);
}

// Two current rows of OT types 1 and 2 with factors 1.5 and 2.0 and rates 10.20 and 15.30. The
// last field, changed, starts false so that a cut can be seen.
std::vector<OtHoursRow> twoRows(const char* first, const char* second)
{
    return {{1, m(first), 1.5, QStringLiteral("C"), m("10.20"), false}, {2, m(second), 2.0, QStringLiteral("C"), m("15.30"), false}};
}

TEST(OtHoursCeilingRules, CutFromTheLastRowAndPaidAsAllowance)
{
    std::vector<OtHoursRow> rows = twoRows("50", "30");
    OtHoursCeilingRule rule;
    rule.ceiling = days(72);
    // 50 + 30 = 80 hours against 72 leaves 8 to cut. The rows are altered in place, and the hours
    // taken away come back as entries.
    const std::vector<OtExcessEntry> cut = CutOtHoursAboveCeiling(rows, rule);
    EXPECT_EQ(rows[0].hours, days(50));
    EXPECT_EQ(rows[1].hours, days(22));
    EXPECT_FALSE(rows[0].changed);
    EXPECT_TRUE(rows[1].changed);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].otType, 2);
    EXPECT_EQ(cut[0].hours, days(8));
    // The cut hours are paid at the rate of the row they came from, 8 x 15.30 = 122.40, so the
    // rows have to be passed along with the entries.
    EXPECT_EQ(OtAllowanceAmount(cut, rows), m("122.40"));
}

TEST(OtHoursCeilingRules, CappingCutsFromTheFirstRowAcrossRows)
{
    std::vector<OtHoursRow> rows = twoRows("50", "30");
    OtHoursCeilingRule rule;
    rule.ceiling = days(20);
    // Reverses the direction: of the 60 hours over the ceiling, row 1 gives all its 50 and row 2
    // the other 10. The entries come in the order of cutting.
    rule.fromFirstRow = true;
    const std::vector<OtExcessEntry> cut = CutOtHoursAboveCeiling(rows, rule);
    EXPECT_EQ(rows[0].hours, Money());
    EXPECT_EQ(rows[1].hours, days(20));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].otType, 1);
    EXPECT_EQ(cut[0].hours, days(50));
    EXPECT_EQ(cut[1].otType, 2);
    EXPECT_EQ(cut[1].hours, days(10));
    // 50 x 10.20 + 10 x 15.30
    EXPECT_EQ(OtAllowanceAmount(cut, rows), m("663.00"));
}

TEST(OtHoursCeilingRules, OtherRunsHoursCountFirstAndNothingUnderTheCeiling)
{
    std::vector<OtHoursRow> rows = twoRows("10", "5");
    OtHoursCeilingRule rule;
    rule.ceiling = days(72);
    // 15 hours are under the ceiling, so this call leaves the rows as they were and they can be
    // used again below.
    EXPECT_TRUE(CutOtHoursAboveCeiling(rows, rule).empty());
    // Hours of the other run use up the ceiling first: 60 + 15 = 75, which is 3 over. Only this
    // run's rows are cut, from the last one, 5 - 3 = 2.
    rule.otherCycleHours = days(60);
    const std::vector<OtExcessEntry> cut = CutOtHoursAboveCeiling(rows, rule);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].hours, days(3));
    EXPECT_EQ(rows[1].hours, days(2));
}

TEST(OtHoursCeilingRules, MoreCutRowsThanSixteenAreAllKept)
{
    std::vector<OtHoursRow> rows;
    for (int t = 1; t <= 20; ++t)
        rows.push_back({t, days(4), 1.5, QStringLiteral("C"), m("10.00"), false});
    OtHoursCeilingRule rule;
    rule.ceiling = days(2);
    // 20 x 4 = 80 hours against 2 leaves 78 to cut. Rows 20 down to 2 lose 76 and row 1 the last
    // 2, so type 1 is the final entry, and 78 x 10.00 = 780.
    const std::vector<OtExcessEntry> cut = CutOtHoursAboveCeiling(rows, rule);
    ASSERT_EQ(cut.size(), 20u);
    EXPECT_EQ(cut.back().otType, 1);
    EXPECT_EQ(cut.back().hours, days(2));
    EXPECT_EQ(OtAllowanceAmount(cut, rows), m("780.00"));
}

TEST(OtHoursCeilingRules, OnlyCurrentRateOneAndAHalfCounts)
{
    std::vector<OtHoursRow> rows = {{1, days(40), 1.5, QStringLiteral("C"), m("10"), false},
                                    {2, days(40), 2.0, QStringLiteral("C"), m("15"), false},
                                    {3, days(40), 1.5, QStringLiteral("L"), m("12"), false}};
    OtHoursCeilingRule rule;
    rule.ceiling = days(30);
    // Restricts both the counting and the cutting to rows with factor 1.5 and kind "C". Only the
    // first row qualifies, so 40 is measured against 30, not the 120 hours of all three.
    rule.onlyCurrentRate15 = true;
    const std::vector<OtExcessEntry> cut = CutOtHoursAboveCeiling(rows, rule);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].otType, 1);
    EXPECT_EQ(rows[0].hours, days(30));
    EXPECT_EQ(rows[1].hours, days(40));
    EXPECT_EQ(rows[2].hours, days(40));
}

TEST(ShiftRateRules, JobGradeRates)
{
    // The grade "NONE" gives zero even when a rate of 8 is on hand. In the other cases a missing
    // or zero rate becomes 1.
    EXPECT_EQ(JobGradeShiftRate(QStringLiteral("NONE"), m("8")), Money());
    EXPECT_EQ(JobGradeShiftRate(QString(), std::nullopt), m("1"));
    EXPECT_EQ(JobGradeShiftRate(QStringLiteral("G1"), std::nullopt), m("1"));
    EXPECT_EQ(JobGradeShiftRate(QStringLiteral("G1"), m("0")), m("1"));
    EXPECT_EQ(JobGradeShiftRate(QStringLiteral("G1"), m("12.50")), m("12.50"));
}

TEST(ShiftRateRules, AverageLeavesEmptyMonthsOut)
{
    // Zero months are left out of the divisor as well: (300 + 150) / 2 = 225, not 450 / 3. When
    // every month is empty the result is zero and there is nothing to divide by.
    EXPECT_EQ(AverageOfShiftMonths({m("300"), m("0"), m("150")}), m("225.00"));
    EXPECT_EQ(AverageOfShiftMonths({m("100"), m("0"), m("0")}), m("100"));
    EXPECT_EQ(AverageOfShiftMonths({m("100"), m("50"), m("50")}), m("66.6667"));
    EXPECT_EQ(AverageOfShiftMonths({Money(), Money()}), Money());
}

TEST(RestDayRules, PreviousTypes)
{
    // The "L" turns into "D", with a space before "Day" but none before "PH", and the trailing
    // mark is dropped. A type without the "L" after its number has no previous type and gives an
    // empty string.
    EXPECT_EQ(RestDayPreviousType(QStringLiteral("0.5LDay#")), QStringLiteral("0.5D Day"));
    EXPECT_EQ(RestDayPreviousType(QStringLiteral("2.0LPH")), QStringLiteral("2.0DPH"));
    EXPECT_EQ(RestDayPreviousType(QStringLiteral("1.0DPH")), QString());
    EXPECT_EQ(RestDayPreviousType(QStringLiteral("REST")), QString());
}

TEST(RestDayRules, DayRateByPayTypeCapAndGroupBase)
{
    PayRuleContext ctx = test::aprilContext();
    RestDayRateInputs in;
    in.base = m("2600");
    in.rateCode = QStringLiteral("3");
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, m("100"));
    // Empty code: days per week, 2600 x 12 / (5 x 52) = 120.
    in.rateCode.clear();
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, m("120"));
    // With the group base.
    in.rateCode = QStringLiteral("3");
    in.salaryType = QStringLiteral("G");
    in.groupRateBase = m("260");
    // The group base joins the amount before the division: (2600 + 260) / 26 = 110.
    EXPECT_EQ(RestDayDayRate(ctx, in).rateBaseAmount, m("2860"));
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, m("110"));
    // The cap takes the base down before the group base is added.
    in.salaryType.clear();
    in.base = m("3500");
    in.capped = true;
    // The cap comes as text. One that cannot be read as a number raises an Error naming the value,
    // so a bad setting stops the calculation instead of paying uncapped.
    in.capValue = QStringLiteral("3000");
    EXPECT_EQ(RestDayDayRate(ctx, in).rateBaseAmount, m("3000"));
    in.capValue = QStringLiteral("ABC");
    try {
        RestDayDayRate(ctx, in);
        FAIL() << "a cap that is not a number must stop";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" PARAMETER6 : ABC"))) << e.message().toStdString();
    }
    // Divisors of other rate kinds give nothing here.
    in.capped = false;
    // DayRateByCode does know code "B", as 3000 / 20 in the day rate tests, so the set of codes
    // valid for rest days is smaller.
    in.rateCode = QStringLiteral("B");
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, Money());
    // The previous period's group total, or the base without one.
    in.rateCode = QStringLiteral("3");
    in.rateType = QStringLiteral("L");
    in.base = m("2600");
    EXPECT_EQ(RestDayDayRate(ctx, in).rateBaseAmount, m("2600"));
    // For rate type "L" the previous total replaces the base altogether: 3120 / 26 = 120.
    in.previousGroupTotal = m("3120");
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, m("120"));
    // Daily-rated: the base is the day rate; hourly-rated: the hour rate x hours.
    in = RestDayRateInputs();
    in.base = m("95");
    in.dailyRated = true;
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, m("95"));
    in.dailyRated = false;
    in.hourlyRated = true;
    // The hourly case reads the rate from the context, 12.50 x 8 = 100, and not from the inputs,
    // whose base is still 95.
    ctx.monthSalary = m("12.50");
    EXPECT_EQ(RestDayDayRate(ctx, in).dayRate, m("100"));
}

} // namespace
