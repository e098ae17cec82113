/*
 * Checks the MSO of a month, the ceilings on additional wages and the customers' own MSO schemes
 * against figures worked by hand. Small builders fill an input with a plain case and the tests
 * then change single fields; an input that is reused keeps its earlier changes, so the order of
 * the steps counts. ComputeMso follows one set of rules up to 2021 and another from 2022, chosen
 * by the period. The ceiling tests feed the year's earlier months as rows and follow them into the
 * capped wages, the yearly ceiling and what is left for the run.
 */
#include "statutory/cpf_ceiling.h"
#include "statutory/mso.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

// The one wage fills the CPF wage, the basic pay of all cycles and the month's salary alike, so a
// test that needs these to differ must set them afterwards.
MsoInput msoInput(const char* period, const char* wage, const char* aw = "0")
{
    MsoInput in;
    in.period = QString::fromLatin1(period);
    in.oeaIra = QStringLiteral("2");
    in.employeeFundClass = QStringLiteral("T");
    in.msoMax = m("100");
    in.msoAddMax = m("500");
    in.cpfOrdinaryWage = m(wage);
    in.cpfAdditionalWage = m(aw);
    in.basicAllCycles = m(wage);
    in.monthSalary = m(wage);
    return in;
}

TEST(Mso, From2022)
{
    // mso includes the additional part: 2 % of 3,000 is 60, 2 % of the additional 1,000 is 20,
    // together 80. The floor lifts 3.20 to 50, the amount that 2 % reaches by itself at 2,500, and
    // the monthly cap cuts 120 to 100. anlvBal is the same amount as text with two decimals.
    struct Case { const char* name; MsoInput in; const char* mso; const char* add; const char* anlv; } cases[] = {
        {"2 % of 3,000", msoInput("202606", "3000"), "60", "0", "60.00"},
        {"floor on a low wage", msoInput("202606", "160"), "50", "0", "50.00"},
        {"no floor above 2,500", msoInput("202606", "2600"), "52", "0", "52.00"},
        {"monthly cap", msoInput("202606", "6000"), "100", "0", "100.00"},
        {"additional MSO", msoInput("202606", "3000", "1000"), "80", "20", "80.00"},
    };
    for (const auto& c : cases) {
        const MsoResult r = ComputeMso(c.in);
        EXPECT_EQ(r.mso, m(c.mso)) << c.name;
        EXPECT_EQ(r.msoAdd, m(c.add)) << c.name;
        EXPECT_EQ(r.anlvBal, QString::fromLatin1(c.anlv)) << c.name;
    }
    // The yearly cap of the additional MSO, and no additional MSO at all.
    MsoInput in = msoInput("202606", "3000", "1000");
    // 490 of the yearly 500 are used, so 10 of the 20 due remain. At 500 used nothing remains, and
    // mso falls back to the ordinary 60.
    in.ytdMsoAdd = m("490");
    EXPECT_EQ(ComputeMso(in).msoAdd, m("10"));
    in.ytdMsoAdd = m("500");
    EXPECT_EQ(ComputeMso(in).mso, m("60"));
    // A yearly maximum of zero turns the additional MSO off altogether: the 7 recorded by the
    // other cycles is dropped from the result too, and the event is flagged in capLogged.
    in.msoAddMax = Money();
    in.otherCyclesMsoAdd = m("7");
    MsoResult r = ComputeMso(in);
    EXPECT_EQ(r.msoAdd, Money());
    EXPECT_EQ(r.otherCyclesMsoAdd, Money());
    EXPECT_TRUE(r.capLogged);
    // Less the other cycles; a negative month is written as "0".
    in = msoInput("202606", "3000");
    in.otherCyclesMso = m("25");
    EXPECT_EQ(ComputeMso(in).mso, m("35"));
    in.otherCyclesMso = m("100");
    r = ComputeMso(in);
    // The amount itself stays negative, 60 - 100, so that the excess paid by the other cycles is
    // taken back; just its text is held at "0".
    EXPECT_EQ(r.mso, m("-40"));
    EXPECT_EQ(r.anlvBal, QStringLiteral("0"));
    // "1" rounds up, "2" half up.
    in = msoInput("202606", "3010");
    // 2 % of 3,010 is 60.20, which "2" brings to 60 and "1" to 61.
    EXPECT_EQ(ComputeMso(in).mso, m("60"));
    in.oeaIra = QStringLiteral("1");
    EXPECT_EQ(ComputeMso(in).mso, m("61"));
    // Not an MSO company, or not an MSO employee.
    in.oeaIra = QStringLiteral("3");
    EXPECT_EQ(ComputeMso(in).anlvBal, QStringLiteral("0"));
    in = msoInput("202606", "3000");
    in.employeeFundClass = QStringLiteral("N");
    EXPECT_EQ(ComputeMso(in).mso, Money());
}

TEST(Mso, Before2022)
{
    // The 118 of the last case is the monthly maximum of 100 for the ordinary part plus 18 of
    // additional MSO, so the monthly maximum does not bound the sum.
    struct Case { const char* name; MsoInput in; const char* mso; const char* add; } cases[] = {
        {"2 % of 3,000", msoInput("202106", "3000"), "60", "0"},
        {"floor at any wage", msoInput("202106", "160"), "50", "0"},
        {"additional to the total", msoInput("202106", "3000", "1000"), "80", "20"},
        {"above 7,000: the share of 7,000", msoInput("202106", "8000", "1000"), "118", "18"},
    };
    for (const auto& c : cases) {
        const MsoResult r = ComputeMso(c.in);
        EXPECT_EQ(r.mso, m(c.mso)) << c.name;
        EXPECT_EQ(r.msoAdd, m(c.add)) << c.name;
    }
    // The yearly cap of 2 % of five months of the wage (at most 7,000).
    MsoInput in = msoInput("202106", "3000", "1000");
    // 2 % of 5 x 3,000 is 300, which binds before the 500 of msoAddMax. With 290 used, 10 of the
    // 20 due are left, and 60 + 10 makes 70.
    in.ytdMsoAdd = m("290");
    const MsoResult r = ComputeMso(in);
    EXPECT_EQ(r.msoAdd, m("10"));
    EXPECT_EQ(r.mso, m("70"));
    in = msoInput("202106", "3000");
    in.employeeFundClass = QStringLiteral("N");
    EXPECT_EQ(ComputeMso(in).msoWage, Money());
    // The text has decimals here, whereas from 2022 a company outside MSO gets a bare "0".
    EXPECT_EQ(ComputeMso(in).anlvBal, QStringLiteral("0.00"));
}

// The members are filled by position and four of them are amounts, so a change of their order in
// YtdCpfRow would still compile and quietly swap the wages.
YtdCpfRow row(const char* period, const char* cycle, const char* ow, const char* aw = "0", const char* charged = "0")
{
    return {QString::fromLatin1(period), QString::fromLatin1(cycle), m(ow), m(aw), m(charged), Money()};
}

TEST(AwCeilingProjected, MidMonthBeforeTheEndOfMonthRun)
{
    AwCeilingProjectedInput in;
    in.period = QStringLiteral("200503");
    in.runCode = QStringLiteral("M");
    // The mid-month run pays 3,000, but the month counts with the salary of 6,000 cut to the
    // ceiling of 5,000. Taking the run's own wage would give an OW of 48,000.
    in.monthSalary = m("6000");
    in.ordinaryWage = m("3000");
    in.runStartDate = QDate(2005, 3, 1);
    in.runEndDate = QDate(2005, 3, 31);
    in.terminationCode = QStringLiteral("N");
    const AwCeilingResult r = ComputeAwCeilingProjected(in);
    // 5,000 (the 2005 ceiling) now and for nine more months.
    EXPECT_TRUE(r.bonusYearEndFlag);
    EXPECT_EQ(r.owWage, m("50000"));
    // The yearly limit of 85,000 less the 50,000 of OW. No AW has been charged yet, so the run may
    // use all of it.
    EXPECT_EQ(r.cpfMax, m("35000"));
    EXPECT_EQ(r.awCeilingForRun, m("35000"));
    // Projected to the year: (5,000 + 0) x 12 / 3.
    EXPECT_EQ(r.adjustedCpfWage, m("20000"));
}

TEST(AwCeilingProjected, DecemberAfterTheEndOfMonthRun)
{
    AwCeilingProjectedInput in;
    in.period = QStringLiteral("202612");
    in.runCode = QStringLiteral("B");
    in.monthSalary = m("8000");
    in.otherCyclesOw = m("8000");
    in.additionalWage = m("20000");
    in.runStartDate = QDate(2026, 12, 1);
    in.runEndDate = QDate(2026, 12, 31);
    // The text behind constData() lives until the end of the statement; row() copies it into a
    // QString before that.
    for (int month = 1; month <= 11; ++month)
        in.rows << row(QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1().constData(), "E", "8000");
    // Index 2 is March, as the loop starts with January. Its 3,000 of AW was paid and charged in
    // full.
    in.rows[2].additionalWage = m("3000");
    in.rows[2].actualAwPaid = m("3000");
    // The December run is in the rows and in otherCyclesOw as well, but its 8,000 must count once.
    // ytdOwCapped holds the eleven months before, 88,000, and 102,000 - 88,000 - 8,000 leaves
    // 6,000. Of that March has used 3,000.
    in.rows << row("202612", "E", "8000", "0", "0");
    const AwCeilingResult r = ComputeAwCeilingProjected(in);
    EXPECT_FALSE(r.bonusYearEndFlag);
    EXPECT_EQ(r.ytdOwCapped, m("88000"));
    EXPECT_EQ(r.cpfMax, m("6000"));
    EXPECT_EQ(r.ytdCpfAw, m("3000"));
    EXPECT_EQ(r.awCeilingForRun, m("3000"));
    // The 20,000 of this run and the 3,000 of March.
    EXPECT_EQ(r.awWage, m("23000"));
}

TEST(AwCeilingProjected, Year2023CapsEachLaterMonth)
{
    AwCeilingProjectedInput in;
    in.empCode = QStringLiteral("E1");
    in.period = QStringLiteral("202306");
    in.runCode = QStringLiteral("E");
    in.monthSalary = m("7000");
    in.ordinaryWage = m("7000");
    in.runStartDate = QDate(2023, 6, 1);
    in.runEndDate = QDate(2023, 6, 30);
    in.terminationCode = QStringLiteral("N");
    for (int month = 1; month <= 5; ++month)
        in.rows << row(QStringLiteral("2023%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1().constData(), "E", "7000");
    AwCeilingResult r = ComputeAwCeilingProjected(in);
    // 5 x 6,000 + 6,000 + July and August at 6,000 + four months at 6,300.
    EXPECT_EQ(r.owWage, m("73200"));
    EXPECT_EQ(r.cpfMax, m("28800"));
    // Six later months at the full salary of 7,000. This figure is not capped, unlike the 37,200
    // that the same months add to owWage.
    EXPECT_EQ(r.adjustedCpfWage, m("42000"));
    EXPECT_TRUE(r.log.isEmpty());
    // A leaver by the run's end projects nothing.
    in.terminationDate = QDate(2023, 6, 20);
    r = ComputeAwCeilingProjected(in);
    // Five months and June at 6,000 each; the later months drop out.
    EXPECT_EQ(r.owWage, m("36000"));
    EXPECT_EQ(r.adjustedCpfWage, Money());
    // AW charged in a month without AW is reported.
    in.terminationDate = QDate();
    // February gets a charged amount while its AW stays zero. The leaving date is cleared first,
    // so that this run is again the ordinary one.
    in.rows[1].actualAwPaid = m("50");
    r = ComputeAwCeilingProjected(in);
    // ASSERT keeps the next line from indexing an empty list. The message names the period of the
    // run, 202306, not the month of the row at fault.
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log[0].startsWith(QStringLiteral("CPF Additional Earned Wages must not greater than CPF Additional Wages!\n\r"
                                                   "Employee# E1 Period : 202306 Cycle : E")));
}

TEST(RecurringAllowances, OrdinaryMonthlyAmount)
{
    auto a = [](bool ow, const char* amount) {
        RecurringAllowance r;
        r.ordinaryFund = ow;
        r.amount = m(amount);
        return r;
    };
    QList<RecurringAllowance> rows;
    rows << a(true, "200") << a(false, "999") << a(true, "-50");
    RecurringAllowance ended = a(true, "300");
    ended.endDate = QDate(2026, 5, 31);
    // Has a start date and no endYear, and its endMonth of 3 does not stop it: the 40 still counts
    // in May and June.
    RecurringAllowance dated = a(true, "40");
    dated.startDate = QDate(2026, 1, 1);
    dated.startMonth = 1;
    dated.endMonth = 3;
    // The end month is included, so this one counts in June 2026 for the last time. The copy below
    // differs in that month alone and is out by June.
    RecurringAllowance byMonth = a(true, "25");
    byMonth.startMonth = 1;
    byMonth.endMonth = 6;
    byMonth.endYear = 2026;
    RecurringAllowance over = byMonth;
    over.endMonth = 5;
    rows << ended << dated << byMonth << over;
    // 200 + 40 + 25; the ended, non-ordinary, negative and expired rows nothing.
    EXPECT_EQ(SumRecurringOwAllowances(rows, QStringLiteral("202606")), m("265"));
    // In May the two that end with that month still count: 200 + 300 + 40 + 25 + 25.
    EXPECT_EQ(SumRecurringOwAllowances(rows, QStringLiteral("202605")), m("590"));
}

} // namespace
} // namespace velto::statutory

namespace velto::statutory {
namespace {

AwCeilingPre2004Input pre2004(const char* period, const char* ow, const char* aw)
{
    AwCeilingPre2004Input in;
    in.period = QString::fromLatin1(period);
    in.runCode = QStringLiteral("E");
    in.ordinaryWage = m(ow);
    in.additionalWage = m(aw);
    const QDate first(in.period.left(4).toInt(), in.period.mid(4, 2).toInt(), 1);
    in.runStartDate = first;
    // The last day of the month, whatever its length: June is the 1st plus 29 days.
    in.runEndDate = first.addDays(first.daysInMonth() - 1);
    in.terminationCode = QStringLiteral("N");
    return in;
}

TEST(AwCeilingPre2004, FromLastYearsRowAndThePercentageCap)
{
    // 2003: OWAW 100,000, OW 72,000, 40 %.
    AwCeilingPre2004Input in = pre2004("200306", "6000", "2000");
    in.previousYearCpfMax = m("20000");
    // The fixed zero in the period suits months of one digit; the loop up to November further down
    // pads instead.
    for (int month = 1; month <= 5; ++month)
        in.rows << YtdCpfRow{QStringLiteral("20030%1").arg(month), QStringLiteral("E"), m("6000"), month == 2 ? m("5000") : Money(),
                             month == 2 ? m("5000") : Money(), Money()};
    AwCeilingPre2004Result r = ComputeAwCeilingPre2004(in);
    EXPECT_TRUE(r.annualAwCheck);
    // Last year's 20,000 less the 5,000 charged in February. OW and AW together are far below
    // 100,000, so the percentage cap stays out and nothing is to be stored.
    EXPECT_EQ(r.awCeilingForRun, m("15000"));
    EXPECT_FALSE(r.stored);
    // January: the smaller of last year's ceiling and the month's AW.
    in = pre2004("200301", "6000", "2000");
    in.previousYearCpfMax = m("20000");
    EXPECT_EQ(ComputeAwCeilingPre2004(in).awCeilingForRun, m("2000"));
    // No positive ceiling last year: nothing more is done.
    in.previousYearCpfMax = m("0");
    r = ComputeAwCeilingPre2004(in);
    EXPECT_FALSE(r.annualAwCheck);
    EXPECT_FALSE(r.stored);
    // Above the yearly ceiling in December: 40 % of the OW above 72,000.
    in = pre2004("200312", "9000", "20000");
    for (int month = 1; month <= 11; ++month)
        in.rows << YtdCpfRow{QStringLiteral("2003%1").arg(month, 2, 10, QLatin1Char('0')), QStringLiteral("E"), m("7000"), Money(),
                             Money(), Money()};
    in.rows[0].actualAwPaid = m("40000");
    r = ComputeAwCeilingPre2004(in);
    EXPECT_TRUE(r.stored);
    // 11 x 7,000 and the 9,000 of December. With the AW of 20,000 this passes 100,000, and as the
    // OW is above 72,000 the ceiling is 40 % of the whole 86,000, not of the part above.
    EXPECT_EQ(r.owWage, m("86000"));
    EXPECT_EQ(r.cpfMax, m("34400"));
    // Already charged more: the run's ceiling goes below zero.
    EXPECT_EQ(r.awCeilingForRun, m("-5600"));
}

TEST(AwCeilingPre2004, ProjectedFromTheMonthlySalary)
{
    AwCeilingPre2004Input in = pre2004("200303", "6000", "30000");
    in.monthSalary = m("6000");
    // Enters the projection once, not once a month: nine months from April at 6,000 make 54,000,
    // and the 500 brings them to 54,500.
    in.recurringOwAllowances = m("500");
    in.rows << YtdCpfRow{QStringLiteral("200301"), QStringLiteral("E"), m("6000"), Money(), Money(), Money()}
            << YtdCpfRow{QStringLiteral("200302"), QStringLiteral("E"), m("6000"), Money(), Money(), Money()}
            << YtdCpfRow{QStringLiteral("200303"), QStringLiteral("M"), m("3000"), m("1000"), m("1000"), Money()};
    const AwCeilingPre2004Result r = ComputeAwCeilingProjectedPre2004(in);
    // 12,000 paid, 54,500 projected, 6,000 of the month: 72,500 of OW.
    EXPECT_EQ(r.adjustedCpfWage, m("54500"));
    EXPECT_EQ(r.actualAwPaidTotal, m("1000"));
    EXPECT_TRUE(r.annualAwCheck);
    // The 3,000 of the mid-month row is not added, since March already counts with its 6,000. 40 %
    // of 72,500 gives the 29,000 below.
    EXPECT_EQ(r.owWage, m("72500"));
    EXPECT_EQ(r.cpfMax, m("29000"));
    EXPECT_EQ(r.awCeilingForRun, m("29000"));
    // Under the yearly ceiling nothing is stored.
    in.additionalWage = m("1000");
    EXPECT_FALSE(ComputeAwCeilingProjectedPre2004(in).stored);
}

// The customers' own schemes. A scheme case: the wage (this run's plus the
// other cycles'), what the other cycles paid and the results.
MsoSchemeInput scheme(const char* wage, const char* msoMax, const char* msoAddMax, const char* ytd = "0")
{
    // msoMax and msoAddMax mean something different in each scheme: the rate in percent and the
    // year's entitlement for MsoAnnualEntitlement, the monthly cap in msoMax for MsoWithMedisave,
    // the least and the most for MsoPartTimeCapped.
    MsoSchemeInput in;
    in.fundClass = QStringLiteral("T");
    in.oeaIra = QStringLiteral("2");
    in.msoWage = m(wage);
    in.msoMax = m(msoMax);
    in.msoAddMax = m(msoAddMax);
    in.ytdMso = m(ytd);
    return in;
}

// An empty excess text means that no excess may be reported at all, which is not the same as "0".
// The text is tested before m() would have to parse it. A failed ASSERT leaves this helper, and
// the calling test goes on with its next case.
void expectScheme(const MsoSchemeResult& r, const char* mso, const char* excess, const char* name)
{
    ASSERT_TRUE(r.mso) << name;
    EXPECT_EQ(*r.mso, m(mso)) << name;
    EXPECT_EQ(r.excess.has_value(), *excess != 0) << name;
    if (r.excess) {
        EXPECT_EQ(*r.excess, m(excess)) << name;
    }
}

TEST(MsoSchemes, AnnualEntitlement)
{
    struct Case {
        const char* name;
        MsoSchemeInput in;
        const char* mso;
        const char* excess;
    } cases[] = {
        {"1 % of 1,000.00 raised to 16.00", scheme("1000", "1", "500"), "16.00", ""},
        {"2 % of 1,000.00", scheme("1000", "2", "500"), "20.00", ""},
        {"66.6666 rounded up", scheme("3333.33", "2", "500"), "67.00", ""},
        {"2.5 % of 3,000.00", scheme("3000", "2.5", "500"), "75.00", ""},
        {"the year's cap", scheme("1000000", "2", "50000"), "9999.00", ""},
        {"no wage", scheme("0", "2", "500"), "0.00", ""},
    };
    // The least amount of 16.00 is not applied to a wage of zero, and the cut from 20,000 to 9,999
    // is not reported as an excess.
    for (const Case& c : cases) expectScheme(MsoAnnualEntitlement(c.in), c.mso, c.excess, c.name);

    // 480.00 of 500.00 paid this year, 5.00 by the month's other cycles:
    // 20.00 left of the 67.00 due, 47.00 over.
    MsoSchemeInput in = scheme("3333.33", "2", "500", "480");
    in.otherCyclesMso = m("5");
    // The 15.00 is what is left of the year, 20.00, less the 5.00 of the other cycles. The excess
    // is measured before that deduction.
    expectScheme(MsoAnnualEntitlement(in), "15.00", "47.00", "entitlement short");
    // A part-timer pays 1 % whatever the rate: 33.3333 up to 34.00.
    in = scheme("3333.33", "2", "500");
    in.partTime = true;
    expectScheme(MsoAnnualEntitlement(in), "34.00", "", "part-timer");
    // The wage of the other cycles counts with the run's.
    in = scheme("2000", "2", "500");
    in.otherCyclesMsoWage = m("1333.33");
    expectScheme(MsoAnnualEntitlement(in), "67.00", "", "other cycles' wage");
}

TEST(MsoSchemes, MedisaveWithinTheYearsCeiling)
{
    struct Case {
        const char* name;
        MsoSchemeInput in;
        const char* mso;
        const char* excess;
    } cases[] = {
        // Ceiling 1,500.00 less 1,000.00 paid and 300.00 Medisave leaves
        // 200.00; 2 % of 4,000.00 is 80.00.
        {"within the ceiling", scheme("4000", "100", "0", "1000"), "80.00", ""},
        {"the monthly cap", scheme("12000", "100", "0", "1000"), "100.00", ""},
        {"half a dollar up", scheme("4025", "100", "0", "1000"), "81.00", ""},
        {"below half a dollar", scheme("4010", "100", "0", "1000"), "80.00", ""},
    };
    for (Case& c : cases) {
        // Set here because scheme() does not take it; this is why the loop variable is not const.
        c.in.medisave = m("300");
        expectScheme(MsoWithMedisave(c.in), c.mso, c.excess, c.name);
    }
    // OEA_IRA "1" rounds up.
    MsoSchemeInput in = scheme("4010", "100", "0", "1000");
    in.medisave = m("300");
    in.oeaIra = QStringLiteral("1");
    expectScheme(MsoWithMedisave(in), "81.00", "", "rounded up");
    // 30.00 left of 80.00: 50.00 over less the 10.00 other cycles recorded,
    // and the 30.00 less the 25.00 they paid.
    in = scheme("4000", "100", "0", "1450");
    in.medisave = m("20");
    in.otherCyclesMso = m("25");
    in.otherCyclesMsoExcess = m("10");
    // The ceiling is 1,500.00 as long as ceilingText is not set: 1,500 - 1,450 - 20 = 30.
    expectScheme(MsoWithMedisave(in), "5.00", "40.00", "ceiling short");
    // The customer's own ceiling, already reached: the other cycles' MSO is
    // taken back.
    in = scheme("4000", "100", "0", "1200");
    in.ceilingText = QStringLiteral("1200.50");
    in.medisave = m("100");
    in.otherCyclesMso = m("30");
    // 1,200.50 - 1,200 - 100 is below zero and counts as nothing left, so the whole 80.00 is
    // excess and the shortfall of 99.50 is not added to it.
    expectScheme(MsoWithMedisave(in), "-30.00", "80.00", "ceiling reached");
}

TEST(MsoSchemes, PartTimeCapped)
{
    struct Case {
        const char* name;
        const char* wage;
        const char* other;
        const char* mso;
    } cases[] = {
        {"1 % of 1,500.00 raised to the least", "1500", "0", "20.00"},
        {"33.33 rounded up", "3333", "0", "34.00"},
        {"above the most: the least", "9000", "0", "20.00"},
        {"less the other cycles", "3333", "12.5", "21.50"},
        {"no wage", "0", "0", "0.00"},
    };
    for (const Case& c : cases) {
        // 20 is the least and 60 the most. 1 % of 9,000 is 90, and passing the most drops the
        // amount to 20, not to 60. Rounding comes before the other cycles are deducted: 34 - 12.50
        // = 21.50.
        MsoSchemeInput in = scheme(c.wage, "20", "60");
        in.otherCyclesMso = m(c.other);
        expectScheme(MsoPartTimeCapped(in), c.mso, "", c.name);
    }
}

// The result has no amount here, which differs from the 0.00 of an employee without a wage. A
// blank of one space is treated like an empty class.
TEST(MsoSchemes, NoMsoForFundClassFOrNone)
{
    for (const char* fundClass : {"F", "", " "}) {
        MsoSchemeInput in = scheme("3000", "2", "500");
        in.fundClass = QString::fromLatin1(fundClass);
        EXPECT_FALSE(MsoAnnualEntitlement(in).mso) << fundClass;
        EXPECT_FALSE(MsoWithMedisave(in).mso) << fundClass;
        EXPECT_FALSE(MsoPartTimeCapped(in).mso) << fundClass;
    }
}

} // namespace
} // namespace velto::statutory
