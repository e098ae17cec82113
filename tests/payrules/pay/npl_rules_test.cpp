/*
 * Checks no-pay leave and absence from the leave records to the effect on wages. Leave rows are
 * sorted by kind, summed into counters and turned into a plan of pay rows; those rows get a rate,
 * an amount that is negative for days taken, and finally a place in the period's totals. Each
 * stage is tested alone with hand-made input, so a change in a row type's spelling or in the kind
 * letters has to be followed through the others.
 */
#include "payrules/npl_rules.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

// April 2024, monthly-rated: 22 run working days, 21 in the pay-group
// period, 8 hours a day, 2080 hours a year.
PayRuleContext nplContext(const char* nplCode)
{
    PayRuleContext ctx = test::aprilContext();
    ctx.firstHalfWorkDays = days(10);
    ctx.secondHalfWorkDays = days(12);
    // The run's 22 days and the pay group's 21 differ, so a rate shows which divisor was used:
    // 2600 / 22 = 118.18 or 2600 / 21 = 123.81.
    ctx.payGroupWorkDays = days(21);
    ctx.employee.nplRateCode = QString::fromLatin1(nplCode);
    return ctx;
}

struct NplRowCase {
    // Becomes the name of the test, so it has to be unique in the table and consist of letters and
    // digits only.
    const char* label;
    const char* payType;
    const char* nplCode;
    const char* premium;  // PAYPARA1 PREMIUM (absence code)
    const char* code6;
    NoPayTable table;
    const char* type;
    const char* nplBase;
    // The rate carried from the previous period, for leave days here and for absence in the next
    // field; "0" means there is none, and the rate is then worked out from last month's salary.
    const char* prevDay;
    const char* prevAbsent;
    const char* rate;
    // The number of decimals reported beside the rate. It can be 6 although the rate itself shows
    // four, as in the row "C1six".
    int decimals;
};

class NoPayRowRateTest : public ::testing::TestWithParam<NplRowCase> {};

TEST_P(NoPayRowRateTest, RatesTheRow)
{
    const NplRowCase& c = GetParam();
    PayRuleContext ctx = nplContext(c.nplCode);
    ctx.employee.payType = QString::fromLatin1(c.payType);
    ctx.company.premium = QString::fromLatin1(c.premium);
    NoPayRowRating r;
    r.monthSalary = m("2600");
    // Differs from this month's salary so that the rows show which month was used: 2600 / 26 =
    // 100, 2340 / 26 = 90.
    r.lastMonthSalary = m("2340");
    r.prevNplDayRate = m(c.prevDay);
    r.prevAbsentRate = m(c.prevAbsent);
    r.rates.nplRateBase = m(c.nplBase);
    r.rates.code6 = QString::fromLatin1(c.code6);
    const NoPayRowRate got = NoPayRowRateOf(ctx, c.table, QString::fromLatin1(c.type), r);
    EXPECT_TRUE(got.known);
    EXPECT_EQ(got.rate, m(c.rate));
    EXPECT_EQ(got.decimals, c.decimals);
}

// The row type's last letter chooses the salary, the table and the employee's pay type choose the
// code, and CODE6 chooses the rounding. In "daily" the salary is already a day rate, so only the
// base is divided: 2600 + 260 / 26 = 2610. In "hourly" it is 2600 x 8 = 20800, and code "9" plays
// no part.
INSTANTIATE_TEST_SUITE_P(Types, NoPayRowRateTest, ::testing::Values(
    // 2600 / 26 this month; the "-N" and "-L" days at last month's 2340 / 26.
    NplRowCase{"C26", "S", "3", "", "", NoPayTable::NplDay, "NPL Day-C", "0", "0", "0", "100", 2},
    NplRowCase{"O26", "S", "3", "", "", NoPayTable::NplDay, "NPL Day-O", "0", "0", "0", "100", 2},
    NplRowCase{"N26", "S", "3", "", "", NoPayTable::NplDay, "NPL Day-N", "0", "0", "0", "90", 2},
    NplRowCase{"L26", "S", "3", "", "", NoPayTable::NplDay, "NPL Day-L", "0", "0", "0", "90", 2},
    // Last period's rate carries as it was, an absence's to the decimals.
    NplRowCase{"Lprev", "S", "3", "", "", NoPayTable::NplDay, "NPL Day-L", "0", "97.1234", "0", "97.1234", 2},
    NplRowCase{"AbsLprev", "S", "3", "90", "", NoPayTable::Absent, "Absent-L", "0", "0", "97.1234", "97.12", 2},
    // The no-pay base adds to the salary: (2600 + 260) / 26.
    NplRowCase{"base", "S", "3", "", "", NoPayTable::NplDay, "NPL Day-C", "260", "0", "0", "110", 2},
    // Code "1": this month by the run's 22 days, "-O" by the pay group's 21.
    NplRowCase{"C1", "S", "1", "", "", NoPayTable::NplDay, "NPL Day-C", "0", "0", "0", "118.18", 2},
    NplRowCase{"O1", "S", "1", "", "", NoPayTable::NplDay, "NPL Day-O", "0", "0", "0", "123.81", 2},
    // CODE6 "6" keeps six decimals (the grain) for code 1, not for code 3.
    NplRowCase{"C1six", "S", "1", "", "6", NoPayTable::NplDay, "NPL Day-C", "0", "0", "0", "118.1818", 6},
    NplRowCase{"C3six", "S", "3", "", "6", NoPayTable::NplDay, "NPL Day-C", "0", "0", "0", "100", 2},
    // Absence: PREMIUM "4" divides by 22; "90" takes the no-pay code; "6"
    // decimals for every code.
    NplRowCase{"Abs4", "S", "3", "4", "", NoPayTable::Absent, "Absent-C", "0", "0", "0", "118.18", 2},
    NplRowCase{"Abs90", "S", "3", "90", "", NoPayTable::Absent, "Absent-C", "0", "0", "0", "100", 2},
    NplRowCase{"Abs4six", "S", "3", "4", "6", NoPayTable::Absent, "Absent-C", "0", "0", "0", "118.1818", 6},
    // Daily-rated: his day rate plus the base's day rate; hourly-rated:
    // the rate times the daily hours whatever the code.
    NplRowCase{"daily", "D", "3", "", "", NoPayTable::NplDay, "NPL Day-C", "260", "0", "0", "2610", 2},
    NplRowCase{"hourly", "H", "9", "", "", NoPayTable::NplDay, "NPL Day-C", "0", "0", "0", "20800", 2}),
    [](const ::testing::TestParamInfo<NplRowCase>& i) { return std::string(i.param.label); });

TEST(NoPayRowRate, UnknownCodeLeavesTheRate)
{
    PayRuleContext ctx = nplContext("X");
    NoPayRowRating r;
    r.monthSalary = m("2600");
    // The known flag separates a code without a rule from a rate that really is zero, so a caller
    // has to look at it before using the rate.
    EXPECT_FALSE(NoPayRowRateOf(ctx, NoPayTable::NplDay, QStringLiteral("NPL Day-C"), r).known);
}

TEST(NoPayRowRate, HourRowsTakeTheHourRates)
{
    PayRuleContext ctx = nplContext("3");
    NoPayRowRating r;
    // Hour rows do not divide a salary: "-C" takes the current hour rate as given and "-L" last
    // month's.
    r.hourRateCurrent = 15.0;
    r.hourRateLast = 13.5;
    r.hourDecimals = 2;
    EXPECT_EQ(NoPayRowRateOf(ctx, NoPayTable::NplHour, QStringLiteral("NPL Hr-C"), r).rate, m("15"));
    EXPECT_EQ(NoPayRowRateOf(ctx, NoPayTable::NplHour, QStringLiteral("NPL Hr-L"), r).rate, m("13.5"));
    // A previous hour rate goes before last month's 13.5 and is rounded to hourDecimals, 14.256 to
    // 14.26. The previous day rate of a leave row, by contrast, is carried unrounded.
    r.prevNplHourRate = m("14.256");
    EXPECT_EQ(NoPayRowRateOf(ctx, NoPayTable::NplHour, QStringLiteral("NPL Hr-L"), r).rate, m("14.26"));
}

struct NplAmountCase {
    const char* rate;
    const char* frequency;
    const char* amount;
};

class NoPayAmountTest : public ::testing::TestWithParam<NplAmountCase> {};

// The amount is rate x frequency with the sign turned, so a negative frequency gives a positive
// amount.
TEST_P(NoPayAmountTest, IsNegativeToTheCent)
{
    EXPECT_EQ(NoPayAmount(m(GetParam().rate), m(GetParam().frequency)), m(GetParam().amount));
}

// Rounding happens once, on the full product. If 0.00495 were first rounded to four decimals it
// would be 0.0050, and then a whole cent, instead of the zero expected here.
INSTANTIATE_TEST_SUITE_P(Amounts, NoPayAmountTest, ::testing::Values(
    NplAmountCase{"100", "1.5", "-150"},
    NplAmountCase{"118.18", "0", "0"},
    NplAmountCase{"118.1818", "0.5", "-59.09"},   // 59.0909
    NplAmountCase{"0.0099", "0.5", "-0.00"},      // 0.00495: half a cent is not reached
    NplAmountCase{"0.0101", "0.5", "-0.01"},      // 0.00505
    NplAmountCase{"100", "-0.5", "50"}));         // a cancelled day gives back

TEST(TotalNplAndAbsence, SplitsCurrentAndOtherFrom201708)
{
    // Each row is table, type, quantity and amount. The mark after "-N" in the third row does not
    // change how it is counted.
    const QList<NoPayRow> rows{
        {NoPayTable::NplDay, QStringLiteral("NPL Day-C"), m("1.5"), m("-150")},
        {NoPayTable::NplDay, QStringLiteral("NPL Day-L"), m("1"), m("-90")},
        {NoPayTable::NplDay, QStringLiteral("NPL Day-N#"), m("0.5"), m("-45")},
        {NoPayTable::NplHour, QStringLiteral("NPL Hr-C"), m("2"), m("-30")},
        {NoPayTable::NplHour, QStringLiteral("NPL Hr-L"), m("1"), m("-14")},
        {NoPayTable::Absent, QStringLiteral("Absent-C"), m("1"), m("-100")},
        {NoPayTable::Absent, QStringLiteral("Absent-O"), m("2"), m("-200")}};
    const NoPayTotals t = TotalNplAndAbsence(rows, QStringLiteral("202404"), QString());
    // The three amounts split the rows by table: leave days 150 + 90 + 45, leave hours 30 + 14,
    // absence 100 + 200, all negative.
    EXPECT_EQ(t.nplAmount, m("-285"));
    EXPECT_EQ(t.latenessAmount, m("-44"));
    EXPECT_EQ(t.absentAmount, m("-300"));
    EXPECT_EQ(t.totalNpl, m("-629"));
    // Quantities of the two day tables only, 1.5 + 1 + 0.5 + 1 + 2 = 6; hours are not days and
    // stay out.
    EXPECT_EQ(t.nplAbsentDays, m("6"));
    // Days of this month only: "-C" 1.5 and "-N" 0.5. "-L" belongs to last month, and "-O" is left
    // out of the absence days in the same way.
    EXPECT_EQ(t.nplDays, m("2"));
    EXPECT_EQ(t.absentDays, m("1"));
    // Current takes the "-C" and "-N" rows of all three tables, 150 + 45 + 30 + 100 = 325. Other
    // takes "-L" and "-O", 90 + 14 + 200 = 304, and together they make the total of 629.
    EXPECT_EQ(t.nplCurrentAmount, m("-325"));
    EXPECT_EQ(t.nplOtherAmount, m("-304"));
    EXPECT_EQ(t.nplOwAmount, m("-325"));
    EXPECT_EQ(t.wageChange, m("-325"));
    EXPECT_EQ(t.nplWageAddition, m("-304"));

    // With "YES" the whole 629 counts as ordinary-wage no-pay and nothing is left as other, yet
    // the wage addition stays at -304.
    const NoPayTotals ow = TotalNplAndAbsence(rows, QStringLiteral("202404"), QStringLiteral("YES"));
    EXPECT_EQ(ow.nplOwAmount, m("-629"));
    EXPECT_EQ(ow.nplOtherAmount, m("0"));
    EXPECT_EQ(ow.wageChange, m("-629"));
    EXPECT_EQ(ow.nplWageAddition, m("-304"));

    // Before 201708 the whole no-pay amount lowers the wages and only the
    // "-C" rows count as this month's days.
    const NoPayTotals old = TotalNplAndAbsence(rows, QStringLiteral("201707"), QString());
    EXPECT_EQ(old.wageChange, m("-629"));
    EXPECT_EQ(old.nplDays, m("1.5"));
    EXPECT_EQ(old.nplOwAmount, m("0"));
}

TEST(SumLeaveByType, CountsApprovedDaysByKind)
{
    // A row holds code, date, days, hours, status and kind. The last row's kind has no counter of
    // its own, so it enters the totals only: 1 + 0.5 + 1 + 1 = 3.5 days and 2 hours. The pending
    // row is in neither.
    const QList<LeaveDayRow> rows{
        {QStringLiteral("NPL"), QDate(2024, 4, 2), m("1"), m("0"), QStringLiteral("Y"), QStringLiteral("C")},
        {QStringLiteral("NPL"), QDate(2024, 4, 3), m("0.5"), m("0"), QStringLiteral("Y"), QStringLiteral("C")},
        {QStringLiteral("NPL"), QDate(2024, 3, 28), m("1"), m("0"), QStringLiteral("Y"), QStringLiteral("L")},
        {QStringLiteral("NPL"), QDate(2024, 4, 4), m("1"), m("0"), QStringLiteral("c"), QStringLiteral("C")},  // pending
        {QStringLiteral("NPL"), QDate(2024, 4, 5), m("1"), m("2"), QStringLiteral("Y"), QStringLiteral("X")}};
    const LeaveTypeCounters c = SumLeaveByType(rows);
    EXPECT_EQ(c.cDays, m("1.5"));
    EXPECT_EQ(c.lDays, m("1"));
    EXPECT_EQ(c.totalDays, m("3.5"));
    EXPECT_EQ(c.totalHours, m("2"));
}

TEST(PlanLeaveLinkage, NoPayDaysGoToTheirRows)
{
    LeaveTypeCounters c;
    c.cDays = m("1.5");
    c.nDays = m("1");
    c.totalDays = m("2.5");
    const LeaveLinkPlan p = PlanLeaveLinkage(QStringLiteral("NPL"), QString(), c);
    // Stops the test here if the size is wrong, since the entries are read by index below.
    ASSERT_EQ(p.noPay.size(), 4);
    EXPECT_EQ(p.noPay[0].type, QStringLiteral("NPL Day-C"));
    EXPECT_EQ(p.noPay[0].quantity, m("1.5"));
    // The "-C" entry does not ask for a new row even though it has 1.5 days, while "-N" with its
    // one day does.
    EXPECT_FALSE(p.noPay[0].insertWhenMissing);
    EXPECT_EQ(p.noPay[2].type, QStringLiteral("NPL Day-N"));
    EXPECT_TRUE(p.noPay[2].insertWhenMissing);
    EXPECT_FALSE(p.noPay[3].insertWhenMissing);   // "-O" has no days

    LeaveTypeCounters annual;
    annual.cDays = m("2");
    annual.lDays = m("1");
    annual.totalDays = m("3");
    EXPECT_EQ(PlanLeaveLinkage(QStringLiteral("ANNU"), QString(), annual).annualLeave, m("3"));
    // Without leave days the plan has no annual leave entry, which is not the same as an entry of
    // zero.
    EXPECT_FALSE(PlanLeaveLinkage(QStringLiteral("ANNU"), QString(), LeaveTypeCounters()).annualLeave);
}

TEST(PlanLeaveLinkage, LinkedItemGetsLeaveDetailWithSignChanged)
{
    LeaveTypeCounters c;
    c.cDays = m("2");
    c.lHours = m("3");
    c.totalDays = m("2");
    c.totalHours = m("3");
    // A linked item gets one entry for this period and one for last, the second under the linked
    // code with an "L" added. Only last period's hours are set here, so they go to the second
    // entry.
    const LeaveLinkPlan p = PlanLeaveLinkage(QStringLiteral("CHILD"), QStringLiteral("%CHILD"), c);
    ASSERT_EQ(p.leaveDetail.size(), 2);
    EXPECT_EQ(p.leaveDetail[0].code, QStringLiteral("%CHILD"));
    EXPECT_EQ(p.leaveDetail[0].days, m("-2"));
    EXPECT_EQ(p.leaveDetail[1].code, QStringLiteral("%CHILDL"));
    EXPECT_EQ(p.leaveDetail[1].type, QStringLiteral("L"));
    EXPECT_EQ(p.leaveDetail[1].hours, m("-3"));
    EXPECT_TRUE(p.noPay.isEmpty());
}

TEST(LeaveCodeTakesPart, BuiltInLinkedOrPercentCodes)
{
    EXPECT_TRUE(LeaveCodeTakesPart(QStringLiteral("NPL"), QString()));
    EXPECT_TRUE(LeaveCodeTakesPart(QStringLiteral("%STUDY"), QString()));
    // "STUDY" takes part through its linked item alone; without one, as in the last check, it is
    // ignored.
    EXPECT_TRUE(LeaveCodeTakesPart(QStringLiteral("STUDY"), QStringLiteral("STUDYA")));
    EXPECT_FALSE(LeaveCodeTakesPart(QStringLiteral("STUDY"), QString()));
}

TEST(LeaveDayKind, ByRunStartAndIncrement)
{
    const QDate start(2024, 4, 1), effective(2024, 4, 16);
    EXPECT_EQ(LeaveDayKind(QDate(2024, 3, 30), start, true, effective), QStringLiteral("L"));
    // With an increment in the run, days before its effective date are "N" and days from that date
    // on are "C". Without one, as in the last check, the same 10 April is "C". Days before the run
    // start are "L" in the first check.
    EXPECT_EQ(LeaveDayKind(QDate(2024, 4, 10), start, true, effective), QStringLiteral("N"));
    EXPECT_EQ(LeaveDayKind(QDate(2024, 4, 16), start, true, effective), QStringLiteral("C"));
    EXPECT_EQ(LeaveDayKind(QDate(2024, 4, 10), start, false, effective), QStringLiteral("C"));
}

TEST(LeaveGroupQuantity, HoursDaysAndCancellations)
{
    EXPECT_EQ(LeaveGroupQuantity(QStringLiteral("NPL"), m("1"), m("2"), QStringLiteral("Y"), true), m("3"));
    // For the hour code the flag leaves the days out: 2 with it, 1 + 2 = 3 without. Status "Z" in
    // the last check turns the sign of a cancelled leave.
    EXPECT_EQ(LeaveGroupQuantity(QStringLiteral("NPLHOUR"), m("1"), m("2"), QStringLiteral("Y"), true), m("2"));
    EXPECT_EQ(LeaveGroupQuantity(QStringLiteral("NPLHOUR"), m("1"), m("2"), QStringLiteral("Y"), false), m("3"));
    EXPECT_EQ(LeaveGroupQuantity(QStringLiteral("ABSENT"), m("1"), m("0"), QStringLiteral("Z"), true), m("-1"));
}

TEST(SumLeaveDaysByKind, HoursAreEighthsOfADayAndOtherCodesCountAgain)
{
    QList<LeaveDayRow> groups;
    LeaveDayRow npl;
    npl.leaveCode = QStringLiteral("NPL");
    npl.hour = m("4");
    groups << npl;
    LeaveDayRow sick;
    sick.leaveCode = QStringLiteral("SICK");
    sick.day = m("2");
    groups << sick;
    ProrationLeaveKinds k;
    k.npl = true;
    EXPECT_EQ(SumLeaveDaysByKind(groups, k), m("0.5"));   // 4 hours of no-pay leave
    // The list adds to the fixed kinds and does not exclude what they already counted: 0.5 + 0.5 +
    // 2 = 3. The blank between the two codes matches neither group and does not end the list.
    k.others << QStringLiteral("NPL") << QString() << QStringLiteral("SICK");
    EXPECT_EQ(SumLeaveDaysByKind(groups, k), m("3"));     // NPL twice, SICK through OTH3
}

} // namespace
