// The CPF rules of one run as the statutory steps call them, with figures
// worked by hand from the CPF Board's tables: a Singapore citizen or SPR of
// the third year up to 55 pays 37 % (employee 20 %), an SPR of the first
// year at graduated rates 9 % (employee 5 %); up to 50 dollars nothing, to
// 500 the employer alone, to 750 the employee's share phased in over the
// wage above 500. The total is taken to the nearest dollar, the employee's
// share cut to the dollar, the employer pays the rest.

#include "statutory/cpf_contribution.h"
#include "statutory/cpf_old_table.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

// A rate row of the Board's layout for a category: ER% from 50, the
// employee's phase-in 3 x EE% of the wage above 500 to 750, then the full
// rates.
CpfRateRow boardRow(const char* category, const char* er, const char* ee)
{
    CpfRateRow r;
    r.category = QString::fromLatin1(category);
    r.salaryTo[0] = m("50");
    r.salaryTo[1] = m("500");
    r.salaryTo[2] = m("750");
    r.salaryTo[4] = m("750");
    r.erRate[0] = r.erRate[1] = m(er).div(qint64(100));
    r.eeRate[1] = m(ee).mul(qint64(3)).div(qint64(100));
    r.minusEe[1] = m("500");
    r.s5ErOw = m(er);
    r.s5AwEe = m(ee);
    return r;
}

CpfRunInput endOfMonthRun(const char* ow, const char* aw)
{
    CpfRunInput in;
    in.empCode = QStringLiteral("E7");
    in.period = QStringLiteral("202404");
    in.runCode = in.band.runCode = QStringLiteral("E");
    in.fundClass = in.band.fundClass = QStringLiteral("CLASS1");
    in.ordinaryWage = m(ow);
    in.additionalWage = m(aw);
    in.cpfTotalWage = in.ordinaryWage + in.additionalWage;
    in.band.periodYear = 2024;
    in.band.periodMonth = 4;
    return in;
}

TEST(CpfRunRules, SharesOfTheMonthWorkedByHand)
{
    const CpfRateRow citizen = boardRow("S", "17", "20");
    const CpfRateRow pr1 = boardRow("PR1", "4", "5");
    struct Case {
        const char* name;
        const CpfRateRow& row;
        const char* ow;
        const char* aw;
        const char* awCeilingLeft; // nullptr: no yearly check
        int band;
        const char* employee;
        const char* employer;
        bool lowWageRule;
    } cases[] = {
        // Band edges: 50.00 pays nothing, a cent more 17 % of 50.01 = 8.5017 -> 9.
        {"50.00", citizen, "50", "0", nullptr, 0, "0", "0", false},
        {"50.01", citizen, "50.01", "0", nullptr, 1, "0", "9", false},
        // 600: 17 % x 600 = 102 plus 0.6 x 100 = 60, total 162.
        {"phase-in 600", citizen, "600", "0", nullptr, 2, "-60", "102", false},
        // 750.01 is past the phase-in: 37 % = 277.5037 -> 278, employee 150.002 -> 150.
        {"750.01", citizen, "750.01", "0", nullptr, 5, "-150", "128", false},
        // Employee 20 % of 1,234.56 = 246.912 cut to 246, total 456.7872 -> 457.
        {"employee cut to the dollar", citizen, "1234.56", "0", nullptr, 5, "-246", "211", false},
        // OW above the 2024 ceiling of 6,800: 37 % of 6,800 = 2,516, employee 1,360.
        {"OW ceiling", citizen, "7000", "0", nullptr, 5, "-1360", "1156", false},
        // AW 300 of which the ceiling leaves 100: wage 500 is under 1,500, so
        // the shares of the whole 700 (119 + 120 = 239, employee 120) are
        // taken in the ratio 500 / 700: total 170.71 -> 171, employee 85.71 -> 85.
        {"low-wage AW rule", citizen, "400", "300", "100", 2, "-85", "86", true},
        // The same at 1,600 of wages: no rule, 37 % of OW 1,500 + AW 100
        // charged = 592, employee 320.
        {"AW capped above 1,500", citizen, "1500", "300", "100", 5, "-320", "272", false},
        // SPR first year, graduated: 4 % x 655.55 = 26.222 and 0.15 x 155.55 =
        // 23.3325, total 49.5545 -> 50, employee 23.
        {"PR1 phase-in", pr1, "655.55", "0", nullptr, 2, "-23", "27", false},
        // 9 % of 2,000 = 180, employee 5 % = 100.
        {"PR1 full rates", pr1, "2000", "0", nullptr, 5, "-100", "80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CpfRunInput in = endOfMonthRun(c.ow, c.aw);
        if (&c.row == &pr1) in.fundClass = in.band.fundClass = QStringLiteral("PR");
        if (c.awCeilingLeft) {
            in.annualAwCheck = true;
            in.awCeilingForRun = m(c.awCeilingLeft);
        }
        const CpfRunResult r = ComputeCpfForRun(c.row, in);
        EXPECT_EQ(r.rates.band, c.band);
        EXPECT_EQ(r.employeeCpf, m(c.employee));
        EXPECT_EQ(r.employerCpf, m(c.employer));
        EXPECT_EQ(r.lowWageRule, c.lowWageRule);
        // Whatever the path, the OW and AW parts add up to the shares.
        EXPECT_EQ(r.owCpfEmployee + r.awCpfEmployee, r.employeeCpf);
        EXPECT_EQ(r.owCpfEmployer + r.awCpfEmployer, r.employerCpf);
        const CpfRunFigures f = CpfRunFiguresOf(r);
        EXPECT_EQ(f.wageBeforeLowWageRule, r.lowWageRule ? m("700") : Money());
    }
}

TEST(CpfRunRules, WhichOfTheYearsRulesARunTakes)
{
    struct Case {
        const char* name;
        const char* period;
        const char* fundClass;
        QDate hired, left, lastPaid;
        const char* malaysia;
        char checkDone;
        bool hiredThisYear, annualCheck, yearEndRun, yearEndCheck, leftPaidLater, transition;
    } cases[] = {
        {"December", "202412", "CLASS1", QDate(2010, 1, 4), {}, {}, "", 'F', false, true, true, true, false, false},
        {"December settled already", "202412", "CLASS1", QDate(2010, 1, 4), {}, {}, "", 'Y', false, true, true, false, false, false},
        {"December, provident class", "202412", "MPF", QDate(2010, 1, 4), {}, {}, "", 'F', false, true, true, false, false, false},
        {"April", "202404", "CLASS1", QDate(2010, 1, 4), {}, {}, "", 'F', false, true, false, false, false, false},
        // Hired this year and never paid before the period: the check waits.
        {"new hire", "202404", "CLASS1", QDate(2024, 2, 1), {}, {}, "", 'F', true, false, false, false, false, false},
        // A last payment date in the run is a last payment: the year is
        // settled with it.
        {"new hire paid last this month", "202404", "CLASS1", QDate(2024, 2, 1), {}, QDate(2024, 4, 25), "", 'F', true, true,
         false, true, false, false},
        {"new hire paid last before", "202404", "CLASS1", QDate(2024, 2, 1), {}, QDate(2024, 3, 25), "", 'F', true, false,
         false, false, false, false},
        {"new hire in December", "202412", "CLASS1", QDate(2024, 2, 1), {}, {}, "", 'F', true, true, true, true, false, false},
        {"no yearly check", "202412", "CLASS1", QDate(2010, 1, 4), {}, {}, "N", 'F', false, false, true, false, false, false},
        {"leaves in the run", "202404", "CLASS1", QDate(2010, 1, 4), QDate(2024, 4, 20), {}, "", 'F', false, true, true, true,
         false, false},
        // Left in February, paid in April: the year is settled now and its
        // ceiling bounds the wage.
        {"left earlier, paid now", "202404", "CLASS1", QDate(2010, 1, 4), QDate(2024, 2, 10), QDate(2024, 4, 5), "", 'F', false,
         true, false, true, true, false},
        // AW paid beyond what the old ceiling charged, from September 2011.
        {"2011 transition", "201110", "CLASS1", QDate(2011, 3, 1), {}, {}, "", 'F', true, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CpfYearCheckInput in;
        in.period = QString::fromLatin1(c.period);
        in.runCode = QStringLiteral("E");
        in.fundClass = QString::fromLatin1(c.fundClass);
        in.malaysiaPayroll = QString::fromLatin1(c.malaysia);
        in.hiredDate = c.hired;
        in.terminationDate = c.left;
        in.lastPaymentDate = c.lastPaid;
        const int y = in.period.left(4).toInt(), mo = in.period.mid(4, 2).toInt();
        in.runStartDate = QDate(y, mo, 1);
        in.runEndDate = in.runStartDate.addMonths(1).addDays(-1);
        in.annualAwCheckDone = c.checkDone;
        in.additionalWage = m("100");
        in.ytdAwPaid = m("5000");
        in.ytdCpfAw = QByteArray(c.name) == "2011 transition" ? m("4000") : m("5000");
        const CpfYearChecks k = DecideCpfYearChecks(in);
        EXPECT_EQ(k.hiredThisYear, c.hiredThisYear);
        EXPECT_EQ(k.annualAwCheck, c.annualCheck);
        EXPECT_EQ(k.yearEndRun, c.yearEndRun);
        EXPECT_EQ(k.yearEndCheck, c.yearEndCheck);
        EXPECT_EQ(k.leftBeforePeriodPaidLater, c.leftPaidLater);
        EXPECT_EQ(k.transition2011, c.transition);
    }

    // Before 2004 the ceiling's own answer stands.
    CpfYearCheckInput old;
    old.period = QStringLiteral("200306");
    old.hiredDate = QDate(2003, 2, 1);
    old.annualAwCheckBefore2004 = true;
    EXPECT_TRUE(DecideCpfYearChecks(old).annualAwCheck);
    old.annualAwCheckBefore2004 = false;
    EXPECT_FALSE(DecideCpfYearChecks(old).annualAwCheck);

    // A low mid-month wage may be doubled for its band where the company
    // says so, but not for the employee whose run it is the last.
    struct Mid {
        const char* prefix;
        const char* terminationCode;
        QDate left;
        bool doubled;
    } mids[] = {
        {"2", "", {}, true},
        {"1", "", {}, false},
        {"2", "M", {}, false},
        {"2", "", QDate(2024, 4, 12), false},
        {"2", "", QDate(2024, 5, 31), true},
    };
    for (const Mid& c : mids) {
        CpfYearCheckInput in;
        in.period = QStringLiteral("202404");
        in.runCode = QStringLiteral("M");
        in.incPrefix = QString::fromLatin1(c.prefix);
        in.terminationCode = QString::fromLatin1(c.terminationCode);
        in.terminationDate = c.left;
        in.runStartDate = QDate(2024, 4, 1);
        in.runEndDate = QDate(2024, 4, 15);
        EXPECT_EQ(DecideCpfYearChecks(in).midMonthDoublingAllowed, c.doubled)
            << c.prefix << " " << c.terminationCode << " " << c.left.toString().toStdString();
    }
}

TEST(CpfRunRules, FiguresThePayRecordKeeps)
{
    // A doubled mid-month wage of 1,499.99 at 37 % / 20 %: the shares are
    // halved, the ceiling of the doubled run 2 x 6,800.
    CpfRunInput mid = endOfMonthRun("1499.99", "0");
    mid.runCode = mid.band.runCode = QStringLiteral("M");
    mid.midMonthDoublingAllowed = true;
    const CpfRunFigures f = CpfRunFiguresOf(ComputeCpfForRun(boardRow("S", "17", "20"), mid));
    EXPECT_EQ(f.employerRate, m("0.17"));
    EXPECT_EQ(f.employeeRate, m("0.2"));
    EXPECT_EQ(f.wageFactor, m("2"));
    EXPECT_EQ(f.contributionFactor, m("0.5"));
    EXPECT_EQ(f.employerOwCeilingForRun, m("13600"));
    EXPECT_EQ(f.wageBeforeLowWageRule, Money());

    // The employer's OW ceiling is whole dollars, cut; the oldest table's
    // rates stay percentages.
    CpfRunResult r;
    r.owCeilingForRun = m("5999.99");
    r.rates.employer = CpfRate::fromMicro(175050); // 0.17505 -> 0.1751 (ten-thousandths, half up)
    r.rates.employee = CpfRate::fromMicro(199949); // 0.199949 -> 0.1999
    CpfRunFigures g = CpfRunFiguresOf(r);
    EXPECT_EQ(g.employerOwCeilingForRun, m("5999"));
    EXPECT_EQ(g.employerRate, m("0.1751"));
    EXPECT_EQ(g.employeeRate, m("0.1999"));
    EXPECT_EQ(g.contributionFactor, m("1"));
    r.percentRates = true;
    r.totalPercent = m("40");
    r.employeePercent = m("20");
    g = CpfRunFiguresOf(r);
    EXPECT_EQ(g.employerRate, m("40"));
    EXPECT_EQ(g.employeeRate, m("20"));
}

TEST(CpfRunRules, CategoryOfAnEarlierPeriod)
{
    struct Case {
        const char* fundClass;
        bool treatAsPr;
        const char* prYears;
        const char* category;
    } cases[] = {
        {"CLASS1", false, "0", "S"},
        {"VOL2", false, "0", "VOL2"},
        {"PR", false, "0.5", "PR1"},
        {"PR", false, "1", "PR1"},
        {"PR", false, "1.01", "PR2"},
        {"PR_ER", false, "2", "PR2_ER"},
        {"PR_ER", false, "2.01", "PR3"},
        // A worker treated as a PR takes the citizens' category from his
        // third year.
        {"WPB", true, "1.5", "PR2"},
        {"WPB", true, "2.5", "S"},
        // Any other class keeps the category of the run.
        {"WPB", false, "5", "RUN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CpfCategoryAtEarlierPeriod(QString::fromLatin1(c.fundClass), c.treatAsPr, m(c.prYears), QStringLiteral("RUN")),
                  QString::fromLatin1(c.category))
            << c.fundClass << " " << c.prYears;
}

TEST(CpfRunRules, VoluntaryRatesOnTopOfTheBand)
{
    CpfBandRates b;
    b.band = 5;
    b.employer = CpfRate::fromMicro(170000);
    b.employee = CpfRate::fromMicro(200000);
    // 2 % more by the employer, 1.5 % by the employee.
    const CpfBandRates v = WithVoluntaryRates(b, m("2"), m("1.5"));
    EXPECT_EQ(v.band, 5);
    EXPECT_EQ(v.employer.micro(), 190000);
    EXPECT_EQ(v.employee.micro(), 215000);

    // The oldest table charges an earlier period's AW at the band of a
    // 5,000 wage: 40 % with the employee's 20 %, plus the voluntary 1 % each
    // (42 % and 21 %). AW 1,234.56: employee 259.2576 -> 259, total
    // 518.5152 -> 519, employer 260. Halved (a doubled mid-month wage) the
    // whole-dollar shares are halved: 129.50 cut to 129, and 130.
    OldCpfRateRow row;
    row.salaryFrom1 = m("50");
    row.salaryTo1 = m("200");
    row.salaryTo2 = m("363");
    row.salaryTo3 = m("1200");
    row.salaryFrom4 = m("1200");
    row.empR[3] = m("40");
    row.empE4 = m("20");
    CpfShares s = OldTableSharesOfAw(row, QStringLiteral("CLASS1"), m("1"), m("1"), m("1234.56"), false);
    EXPECT_EQ(s.employee, m("-259"));
    EXPECT_EQ(s.employer, m("260"));
    s = OldTableSharesOfAw(row, QStringLiteral("CLASS1"), m("1"), m("1"), m("1234.56"), true);
    EXPECT_EQ(s.employee, m("-129"));
    EXPECT_EQ(s.employer, m("130"));
}

} // namespace
} // namespace velto::statutory
