// The year's CPF ceiling and contribution variance per employee, on both
// engines, from YTDEMPL records written directly.

#include "cpfret_fixture.h"

#include "cpf/cpf_variance.h"
#include "cpf/forms/cpf_session_contexts.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::cpf;

namespace cpfret_test {

class CpfVarianceTest : public CpfRetDbTest {
protected:
    // OW 9,000.00 every month with CPF on the capped 8,000.00 (1,600.00 +
    // 1,360.00), except where the caller writes the month itself.
    void ordinaryYear(const char* emp, int lastMonth = 12, int skipMonth = 0)
    {
        // Months count from 1, so the default skipMonth of 0 leaves none out. Tests that need a
        // special December pass 11 as the last month and write the twelfth themselves.
        for (int month = 1; month <= lastMonth; ++month)
            if (month != skipMonth)
                ytd(emp, period(month), "E", "9000", "0", "0", "1600", "1360");
    }

    // Computes the whole run anew on each call and returns a copy of the row, so it must be called
    // after all records are written.
    CpfVarianceRow only(const QString& emp)
    {
        for (const CpfVarianceRow& r : CpfVarianceRun(db(), cpf::CpfCheckContextOf(session)).compute())
            if (r.empNo == emp)
                return r;
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded and an empty row lets the test go on.
        ADD_FAILURE() << "no row for " << emp.toStdString();
        return {};
    }
};

TEST_P(CpfVarianceTest, DecemberBonusChargedInFullAboveTheCeilingIsAnExcess)
{
    employee({"V1"});
    // June is paid in two runs whose ordinary wages are capped once, on
    // their sum.
    ordinaryYear("V1", 12, 6);
    // The two runs add up to 9,000.00 and count as 8,000.00. Capped one by one they would count in
    // full and raise the year's figure from 96,000.00 to 97,000.00.
    ytd("V1", period(6), "M", "4500", "0", "0", "800", "680");
    ytd("V1", period(6), "E", "4500", "0", "0", "800", "680");
    ytd("V1", period(12), "B", "0", "10000", "10000", "2000", "1700");

    const CpfVarianceRow r = only(qs("V1"));
    // The wage before the cap, twelve times 9,000.00; the capped sum is earnedOrdWages.
    EXPECT_EQ(r.owWage.toString(2), "108000.00");
    EXPECT_EQ(r.awWage.toString(2), "10000.00");
    EXPECT_EQ(r.earnedOrdWages.toString(2), "96000.00");
    EXPECT_EQ(r.owaw.toString(2), "102000.00");
    // What the ordinary wages leave of the yearly limit: 102,000.00 - 96,000.00. The bonus exceeds
    // it by 4,000.00, shown as a negative wage variance.
    EXPECT_EQ(r.cpfMax.toString(2), "6000.00");
    EXPECT_EQ(r.wageVariance.toString(2), "-4000.00");
    EXPECT_EQ(r.earnedWages.toString(2), "106000.00");
    EXPECT_EQ(r.contributed().toString(2), "39220.00");
    // The excess of 4,000.00 at 20 % and 17 %. Too much paid is a positive contribution variance,
    // the opposite sign to the wage variance.
    EXPECT_EQ(r.employeeVariance.toString(2), "800.00");
    EXPECT_EQ(r.employerVariance.toString(2), "680.00");
    EXPECT_EQ(r.totalVariance().toString(2), "1480.00");
    EXPECT_EQ(r.variance.toString(2), "1480.00");
    EXPECT_EQ(r.approved().toString(2), "37740.00");
    EXPECT_TRUE(CpfVarianceLinePrinted(r));
}

TEST_P(CpfVarianceTest, AWageVarianceOfThreeDollarsOrLessIsNone)
{
    // December's additional wages above the 6,000.00 ceiling by 2.50 and by
    // 4.00, with the CPF the month's wage attracts.
    const struct {
        const char* emp;
        const char* aw;
        const char* employee;
        const char* employer;
    } cases[] = {{"T250", "6002.50", "0.00", "0.00"}, {"T400", "6004.00", "0.00", "1.00"}};
    for (const auto& c : cases) {
        employee({c.emp});
        ordinaryYear(c.emp, 11);
        // At the ceiling December's CPF is due on 14,000.00, which gives 2,800.00 and 2,380.00.
        // The employer's 2,381.00 is therefore 1.00 too much in both cases, but only T400 is far
        // enough over the ceiling for it to be reported.
        ytd(c.emp, period(12), "E", "9000", c.aw, c.aw, "2800", "2381");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emp);
        const CpfVarianceRow r = only(qs(c.emp));
        // The wage variance itself keeps its small amount, -2.50 for T250; only the contribution
        // variances are set to nothing.
        EXPECT_EQ(r.wageVariance.toString(2), (Money::fromUnits(6000) - m(c.aw)).toString(2));
        EXPECT_EQ(r.employeeVariance.toString(2), c.employee);
        EXPECT_EQ(r.employerVariance.toString(2), c.employer);
    }
}

TEST_P(CpfVarianceTest, AdditionalWagesLeftWithoutCpfAreAShortfall)
{
    employee({"S1"});
    ordinaryYear("S1", 11);
    // 5,000.00 of additional wages under the ceiling, CPF charged on 3,000.00.
    ytd("S1", period(12), "E", "9000", "5000", "3000", "2200", "1870");
    const CpfVarianceRow r = only(qs("S1"));
    EXPECT_EQ(r.cpfMax.toString(2), "6000.00");
    // Measured against the 5,000.00 actually paid and not the 6,000.00 ceiling: 5,000.00 -
    // 3,000.00. At 20 % and 17 % the missing CPF is 400.00 and 340.00, negative because too little
    // was paid.
    EXPECT_EQ(r.wageVariance.toString(2), "2000.00");
    EXPECT_EQ(r.employeeVariance.toString(2), "-400.00");
    EXPECT_EQ(r.employerVariance.toString(2), "-340.00");
    EXPECT_EQ(r.totalVariance().toString(2), "-740.00");
}

TEST_P(CpfVarianceTest, ContributionsMatchingTheRecomputationLeaveNoVariance)
{
    // Under the ceiling, every month's CPF as the rates give it.
    employee({"OK1"});
    ordinaryYear("OK1", 11);
    ytd("OK1", period(12), "E", "9000", "1000", "1000", "1800", "1530");
    const CpfVarianceRow r = only(qs("OK1"));
    // Unused room is no variance: only 1,000.00 of the 6,000.00 ceiling was paid, and all of it
    // bore CPF.
    EXPECT_EQ(r.wageVariance.toString(2), "0.00");
    EXPECT_EQ(r.variance.toString(2), "0.00");
    EXPECT_EQ(r.totalVariance().toString(2), "0.00");
    // Listed all the same: its CPF wages reach the annual line.
    EXPECT_TRUE(CpfVarianceLinePrinted(r));
}

TEST_P(CpfVarianceTest, APeriodWithoutOrdinaryWageOrCpfAddsNothingToTheEarnedWages)
{
    employee({"Z1"});
    ordinaryYear("Z1", 11, 3);
    ytd("Z1", period(3), "B", "0", "500", "0", "0", "0");
    ytd("Z1", period(12), "E", "9000", "0", "0", "1600", "1360");
    const CpfVarianceRow r = only(qs("Z1"));
    // Eleven months at 8,000.00, since March has neither ordinary wage nor CPF. The smaller sum
    // widens the ceiling to 102,000.00 - 88,000.00.
    EXPECT_EQ(r.earnedOrdWages.toString(2), "88000.00");
    EXPECT_EQ(r.cpfMax.toString(2), "14000.00");
}

TEST_P(CpfVarianceTest, OnlyTheUsersEmployeesOfTheLoginYearCount)
{
    employee({"MINE"});
    employee({"THEIRS"}, "U2");
    ordinaryYear("MINE", 2);
    ordinaryYear("THEIRS", 2);
    // A large bonus in the year before the login year; if it were counted, awWage would not be
    // 0.00 below.
    ytd("MINE", qs("202512"), "E", "9000", "50000", "50000", "1600", "1360");
    const QList<CpfVarianceRow> rows = CpfVarianceRun(db(), cpf::CpfCheckContextOf(session)).compute();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].empNo, "MINE");
    EXPECT_EQ(rows[0].awWage.toString(2), "0.00");
    EXPECT_EQ(rows[0].owWage.toString(2), "18000.00");
}

TEST_P(CpfVarianceTest, SharedAccountsAddTheOtherEmploymentsOfTheAccount)
{
    // This setting turns on the shared account mode, which the run reports back further down.
    company->setCustom(qs("PAYROLL"), qs("GETCPFMAX"), qs("YES"));
    employee({"A1", "NAME", QDate(1996, 6, 15), "CLASS1", "S7777777A"});
    // The other employment of the account, not visible to the user.
    employee({"A2", "NAME", QDate(1996, 6, 15), "CLASS1", "S7777777A", QDate(2026, 3, 31), QDate(2026, 3, 31)}, "U9");
    // Visible, under the line and without variance: not selected.
    employee({"B1", "NAME", QDate(1996, 6, 15), "CLASS1", "S8888888B"});
    for (int month = 1; month <= 12; ++month) {
        // December carries CPF on 45,000.00, the 5,000.00 wage and the 40,000.00 bonus: 9,000.00
        // at 20 % and 7,650.00 at 17 %.
        ytd("A1", period(month), "E", "5000", month == 12 ? "40000" : "0", month == 12 ? "40000" : "0",
            month == 12 ? "9000" : "1000", month == 12 ? "7650" : "850");
        ytd("B1", period(month), "E", "1000", "0", "0", "200", "170");
    }
    for (int month = 1; month <= 3; ++month)
        ytd("A2", period(month), "E", "5000", "0", "0", "1000", "850");
    // Another user's work rows stay as they are.
    db::Query::run(db(), qs("INSERT INTO WK_YTDEMPL (USERID, EMPCODE, PERIOD, CPFOWWAGE) VALUES ('U2', 'X', '202601', 1)"));

    // The run is kept in a variable because its mode is asked for after compute.
    CpfVarianceRun run(db(), cpf::CpfCheckContextOf(session));
    const QList<CpfVarianceRow> rows = run.compute();
    EXPECT_TRUE(run.sharedAccountMode());
    // A2 adds to the figures of A1 but gets no row of its own.
    ASSERT_EQ(rows.size(), 1);
    const CpfVarianceRow& r = rows[0];
    EXPECT_EQ(r.empNo, "A1");
    // Twelve months of A1 and three of A2 at 5,000.00 each.
    EXPECT_EQ(r.owWage.toString(2), "75000.00");
    // January to March: 10,000.00 capped once at 8,000.00 over both employments.
    EXPECT_EQ(r.earnedOrdWages.toString(2), "69000.00");
    // 102,000.00 less 69,000.00, which is 3 x 8,000.00 + 9 x 5,000.00. The bonus of 40,000.00 goes
    // over it by 7,000.00.
    EXPECT_EQ(r.cpfMax.toString(2), "33000.00");
    EXPECT_EQ(r.wageVariance.toString(2), "-7000.00");
    // 37,000.00 paid through A1 and 5,550.00 through A2.
    EXPECT_EQ(r.contributed().toString(2), "42550.00");
    // The user's own work rows are gone once the run is over, so a later run does not meet them.
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT COUNT(*) FROM WK_YTDEMPL WHERE USERID = 'U1'")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT COUNT(*) FROM WK_YTDEMPL WHERE USERID = 'U2'")).asInt(), 1);
}

TEST_P(CpfVarianceTest, AVoluntaryRateOfThePeriodRaisesTheTopBandRates)
{
    employee({"VOL"});
    ordinaryYear("VOL", 11);
    // The employer paid 2 % more in December, on the whole 18,000.00.
    ytd("VOL", period(12), "B", "9000", "10000", "10000", "3600", "3420");
    // The rates are stored as fractions, so 0.02 lifts the employer's 17 % to 19 %.
    db::Query::run(db(), qs("INSERT INTO EMPVOL (EMP_NO, PERIOD, EE_VOL, ER_VOL) VALUES ('VOL', '202612', 0, 0.02)"));
    const CpfVarianceRow r = only(qs("VOL"));
    // The 4,000.00 above the ceiling at 20 % + 19 %.
    EXPECT_EQ(r.wageVariance.toString(2), "-4000.00");
    EXPECT_EQ(r.employeeVariance.toString(2), "800.00");
    EXPECT_EQ(r.employerVariance.toString(2), "760.00");
}

VELTO_DB_TEST_SUITE(CpfVarianceTest);

// ---- without a database ---------------------------------------------------

TEST(CpfVarianceRules, RateYearOfAPeriod)
{
    // Neighbouring periods stand on both sides of a change, such as 201102 with 2011 and 201103
    // with 2012. From 201901 on the result is the year passed as the second argument.
    const struct {
        const char* period;
        int year;
    } cases[] = {{"201012", 2011}, {"201102", 2011}, {"201103", 2012}, {"201108", 2012}, {"201109", 2013},
                 {"201112", 2013}, {"201201", 2013}, {"201208", 2013}, {"201209", 2014}, {"201312", 2014},
                 {"201401", 2015}, {"201512", 2016}, {"201601", 2017}, {"201712", 2017}, {"201812", 2018},
                 {"201901", 2026}, {"202612", 2026}};
    for (const auto& c : cases)
        EXPECT_EQ(CpfVarianceRateYear(qs(c.period), 2026), c.year) << c.period;
}

TEST(CpfVarianceRules, CategoryOfTheFundLevyClass)
{
    // The limits in years are inclusive: 1.00 is still the first step and 2.00 the second, while
    // 2.01 is the third. The third step is PR3 for PR_ER as well, without the suffix. A class with
    // no category gives an empty text.
    const struct {
        const char* levy;
        const char* years;
        const char* category;
    } cases[] = {{"CLASS1", "0", "S"},     {"COW", "0", "COW"},       {"PEN", "0", "PEN"},    {"PR_ER", "1.00", "PR1_ER"},
                 {"PR_ER", "2.00", "PR2_ER"}, {"PR_ER", "2.01", "PR3"}, {"PR", "0.50", "PR1"}, {"PR", "1.01", "PR2"},
                 {"PR", "3", "PR3"},       {"NONE", "0", ""},         {"FWL1", "0", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CpfVarianceCategory(qs(c.levy), m(c.years)), qs(c.category)) << c.levy << " " << c.years;
}

TEST(CpfVarianceRules, YearsCountWholeMonthsToTwoDecimals)
{
    // The day of birth plays no part.
    EXPECT_EQ(CpfYearsToPeriod(QDate(1996, 12, 31), qs("202612")).toString(2), "30.00");
    // From December 1996 to November 2026 is 359 months, and 359 / 12 = 29.9166 rounds to 29.92.
    EXPECT_EQ(CpfYearsToPeriod(QDate(1996, 12, 1), qs("202611")).toString(2), "29.92");
    EXPECT_EQ(CpfYearsToPeriod(QDate(2024, 6, 16), qs("202606")).toString(2), "2.00");
    EXPECT_EQ(CpfYearsToPeriod(QDate(2024, 6, 16), qs("202607")).toString(2), "2.08");
}

TEST(CpfVarianceRules, TheReportListsHighWagesOrAnyVariance)
{
    // Ordinary and additional wages count together, and the line itself is included: 96,000.00 +
    // 6,000.00 is printed, one cent less is not.
    CpfVarianceRow high;
    high.owWage = m("96000");
    high.awWage = m("6000");
    EXPECT_TRUE(CpfVarianceLinePrinted(high));
    high.awWage = m("5999.99");
    EXPECT_FALSE(CpfVarianceLinePrinted(high));
    // The sum of both shares decides, so 5.00 and -5.00 cancel out and hide the line, while a
    // remainder of 0.01 prints it.
    CpfVarianceRow cancelling;
    cancelling.employeeVariance = m("5");
    cancelling.employerVariance = m("-5");
    EXPECT_FALSE(CpfVarianceLinePrinted(cancelling));
    cancelling.employerVariance = m("-4.99");
    EXPECT_TRUE(CpfVarianceLinePrinted(cancelling));
    // An employee sum held as a negative still adds to the employer's: 1,700.00 and -1,200.00 give
    // 2,900.00 and not 500.00.
    CpfVarianceRow contributed;
    contributed.sumEmployerCpf = m("1700");
    contributed.sumEmployeeCpf = m("-1200");
    EXPECT_EQ(contributed.contributed().toString(2), "2900.00");
}

} // namespace cpfret_test
