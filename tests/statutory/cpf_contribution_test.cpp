#include "statutory/cpf_contribution.h"
#include "statutory/cpf_trail.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;
CpfRate rate(const char* fraction) { return CpfRate::fromStored(m(fraction)); }

// A rate row laid out as the built-in rate sets write it: nothing up to 50,
// the employer alone to 500, the graduated employee share to 750, the full
// rates above; ee/er the top-band percentages.
CpfRateRow standardRow(const char* er, const char* ee)
{
    CpfRateRow r;
    r.category = QStringLiteral("S");
    r.salaryTo[0] = m("50");
    r.salaryTo[1] = m("500");
    r.salaryTo[2] = m("750");
    r.salaryTo[3] = m("0");
    r.salaryTo[4] = m("750");
    r.erRate[0] = m(er).div(qint64(100));
    r.erRate[1] = m(er).div(qint64(100));
    r.eeRate[1] = m(ee).mul(qint64(3)).div(qint64(100));
    r.minusEe[1] = m("500");
    r.s5ErOw = m(er);
    r.s5AwEe = m(ee);
    r.fixEr = m("10");
    r.fixEe = m("5");
    return r;
}

TEST(CpfRate, StoredPercentagesAndFractionsReadAlike)
{
    EXPECT_EQ(CpfRate::fromStored(m("17")), CpfRate::fromStored(m("0.17")));
    EXPECT_EQ(CpfRate::fromStored(m("12.5")).micro(), 125000);
    EXPECT_EQ(CpfRate::fromStored(m("0.375")).micro(), 375000);
    // 1 itself is a fraction (100 %), anything above a percentage.
    EXPECT_EQ(CpfRate::fromStored(m("1")).micro(), 1000000);
    EXPECT_EQ(CpfRate::fromStored(m("1.5")).micro(), 15000);
}

TEST(CpfExact, RoundsOnTheExactProduct)
{
    // 4001.99 x 0.0025 = 10.004975: a four-decimal step first would make it
    // 10.0050 and round to 10.01.
    EXPECT_EQ(CpfExact::times(m("4001.99"), CpfRate::fromMicro(2500)).toCents(), m("10.00"));
    EXPECT_EQ(CpfExact::times(m("2999.98"), rate("0.2")).wholeDown(), m("599"));
    EXPECT_EQ((-CpfExact::times(m("2999.98"), rate("0.2"))).wholeDown(), m("-599"));
    EXPECT_EQ(CpfExact(m("1234.50")).wholeNearest(), m("1235"));
    EXPECT_EQ(CpfExact(m("-1234.50")).wholeNearest(), m("-1235"));
    EXPECT_EQ(CpfExact(m("1234.4999")).wholeNearest(), m("1234"));
    EXPECT_EQ(CpfExact(m("470")).scaled(m("700"), m("1000")).toMoney(), m("329"));
}

struct FormulaCase {
    const char* name;
    const char* fundClass;
    int band;
    const char* wage;
    const char* ee;     // Ree
    const char* er;     // Rer
    const char* minusEe;
    const char* capped; // band 5
    bool half;
    const char* otherEe;
    const char* otherEr;
    const char* expectEe;
    const char* expectEr;
};

TEST(CpfFormulas, SharesByBand)
{
    const FormulaCase cases[] = {
        // Top band at a 6,000 ceiling: 20 % of 6,000 and 37 % in all.
        {"band5 capped", "CLASS1", 5, "7000", "0.20", "0.17", "0", "6000", false, "0", "0", "-1200", "1020"},
        {"band5 8000", "CLASS1", 5, "8000", "0.20", "0.17", "0", "8000", false, "0", "0", "-1600", "1360"},
        // Total 1,234.50 -> 1,235; employee 617.25 -> 617; employer 618.
        {"band3 halves", "CLASS1", 3, "2469", "0.25", "0.25", "0", "0", false, "0", "0", "-617", "618"},
        // Graduated band: 0.6 of the wage above 500; 17 % of the wage.
        {"band2 750", "CLASS1", 2, "750", "0.6", "0.17", "500", "0", false, "0", "0", "-150", "128"},
        {"band2 600 at 60", "CLASS1", 2, "600", "0.375", "0.125", "500", "0", false, "0", "0", "-37", "76"},
        // Employer alone, to the nearest dollar.
        {"band1 400", "CLASS1", 1, "400", "0", "0.17", "0", "0", false, "0", "0", "0", "68"},
        {"band1 50.01", "CLASS1", 1, "50.01", "0", "0.17", "0", "0", false, "0", "0", "0", "9"},
        {"band1 less other", "CLASS1", 1, "400", "0", "0.17", "0", "0", false, "-3", "30", "3", "38"},
        {"band0", "CLASS1", 0, "40", "0", "0", "0", "0", false, "0", "0", "0", "0"},
        {"band0 other cycles", "CLASS1", 0, "40", "0", "0", "0", "0", false, "-10", "12", "10", "-12"},
        // A doubled mid-month wage: the month's shares halved.
        {"band5 half", "CLASS1", 5, "2999.98", "0.20", "0.17", "0", "2999.98", true, "0", "0", "-299", "256"},
        // End of month after a mid-month share.
        {"band5 other", "CLASS1", 5, "2999.99", "0.20", "0.17", "0", "2999.99", false, "-299", "256", "-300", "255"},
        // Fixed-rate class: 5 % employee, 15 % in all.
        {"FIX", "FIX", 5, "1234.56", "0.05", "0.10", "0", "0", false, "0", "0", "-61", "124"},
    };
    for (const FormulaCase& c : cases) {
        CpfFormulaInput in;
        in.fundClass = QString::fromLatin1(c.fundClass);
        in.band = c.band;
        in.wage = m(c.wage);
        in.employeeRate = rate(c.ee);
        in.employerRate = rate(c.er);
        in.minusEe = m(c.minusEe);
        in.cappedWage = m(c.capped);
        in.halfContribution = c.half;
        in.otherEmployeeCpf = m(c.otherEe);
        in.otherEmployerCpf = m(c.otherEr);
        const CpfShares s = ComputeContributionNewTables(in);
        EXPECT_EQ(s.employee, m(c.expectEe)) << c.name;
        EXPECT_EQ(s.employer, m(c.expectEr)) << c.name;
    }
}

TEST(CpfFormulas, LowWageRuleSpreadsTheSharesOverTheUncappedWage)
{
    CpfFormulaInput in;
    in.band = 2;
    in.wage = m("1000");
    in.employeeRate = rate("0.6");
    in.employerRate = rate("0.17");
    in.minusEe = m("500");
    in.lowWageRule = true;
    in.wageBeforeLowWageRule = m("700");
    // EE 300 and ER 170 on 1,000; 470 x 700 / 1,000 = 329 in all, the
    // employee 210 of it.
    CpfShares s = ComputeContributionNewTables(in);
    EXPECT_EQ(s.employee, m("-210"));
    EXPECT_EQ(s.employer, m("119"));
    // Band 1 takes the employer's rate on the wage before the rule.
    in.band = 1;
    in.employeeRate = CpfRate();
    s = ComputeContributionNewTables(in);
    EXPECT_EQ(s.employee, Money());
    EXPECT_EQ(s.employer, m("119"));
}

TEST(CpfFormulas, MpfCutsTheWageToTheCeiling)
{
    CpfFormulaInput in;
    in.fundClass = QStringLiteral("MPF");
    in.band = 5;
    in.wage = m("9000");
    in.owCeilingForRun = m("8000");
    in.employeeRate = rate("0.05");
    in.employerRate = rate("0.10");
    const CpfShares s = ComputeContributionNewTables(in);
    EXPECT_EQ(s.wage, m("8000"));
    EXPECT_EQ(s.employee, m("-400"));
    EXPECT_EQ(s.employer, m("800"));
}

TEST(CpfFormulas, TopBandAddsTheOtherCyclesExcess)
{
    CpfFormulaInput in;
    in.band = 5;
    in.wage = in.cappedWage = m("5000");
    in.employeeRate = rate("0.20");
    in.employerRate = rate("0.17");
    in.otherExcessEmployee = m("-50");
    in.otherExcessEmployer = m("30");
    const CpfShares s = ComputeContributionNewTables(in);
    EXPECT_EQ(s.employee, m("-1050"));
    EXPECT_EQ(s.employer, m("880"));
}

TEST(CpfCappedWage, CeilingPlusChargedAdditionalWage)
{
    struct Case { const char* period; const char* fundClass; const char* ow; const char* other; const char* aw; int wf; const char* expected; } cases[] = {
        {"202601", "CLASS1", "8500", "0", "0", 1, "8000"},
        {"202601", "CLASS1", "8000", "0", "6000", 1, "14000"},
        {"202601", "CLASS1", "5000", "1000.55", "100", 1, "6100.55"},
        {"202601", "CLASS1", "5000", "4000", "0", 1, "8000"},
        {"202308", "CLASS1", "6500", "0", "0", 1, "6000"},
        {"202309", "CLASS1", "6500", "0", "0", 1, "6300"},
        // A doubled mid-month wage has a doubled ceiling.
        {"202601", "CLASS1", "1499.99", "0", "0", 2, "2999.98"},
        {"202601", "CLASS1", "9000", "0", "0", 2, "16000"},
        // MPF and FIX are never capped here.
        {"202601", "MPF", "9000", "500", "100", 1, "9600"},
        {"202601", "FIX", "9000", "0", "0", 1, "9000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CappedCpfWage(QString::fromLatin1(c.period), QString::fromLatin1(c.fundClass), m(c.ow), m(c.other), m(c.aw), c.wf),
                  m(c.expected))
            << c.period << " " << c.fundClass << " " << c.ow;
}

TEST(CpfRateKeys, RateGenerationOfAPeriod)
{
    struct Case { const char* period; int runYear; int runKey; int checkKey; } cases[] = {
        {"201108", 2011, 2012, 2012}, {"201103", 2011, 2012, 2012}, {"201102", 2011, 2011, 2011},
        {"201109", 2011, 2013, 2013}, {"201112", 2011, 2013, 2013}, {"201201", 2012, 2013, 2013},
        {"201208", 2012, 2013, 2013}, {"201209", 2012, 2014, 2014}, {"201312", 2013, 2014, 2014},
        {"201401", 2014, 2015, 2015}, {"201501", 2015, 2016, 2016}, {"201612", 2016, 2017, 2017},
        {"201701", 2017, 2017, 2017}, {"201712", 2017, 2017, 2017}, {"201801", 2018, 2018, 2018},
        {"200002", 2000, 1999, 2000}, {"200004", 2000, 2000, 2000}, {"200209", 2002, 2001, 2002},
        {"200310", 2003, 2003, 2003}, {"202601", 2026, 2026, 2026},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CpfRateKey(QString::fromLatin1(c.period), c.runYear), c.runKey) << c.period;
        EXPECT_EQ(CpfCheckRateKey(QString::fromLatin1(c.period)), c.checkKey) << c.period;
    }
    // The run year, not the period's, is the reference.
    EXPECT_EQ(CpfRateKey(QStringLiteral("201701"), 2016), 2016);
    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("200706")), QStringLiteral("CPF"));
    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("200707")), QStringLiteral("CPFNEW"));
    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("201008")), QStringLiteral("CPFNEW"));
    EXPECT_EQ(CpfRateTableForPeriod(QStringLiteral("201009")), QStringLiteral("CPFNEW2"));
}

TEST(CpfBands, LadderOfTheStandardRow)
{
    const CpfRateRow row = standardRow("17", "20");
    CpfBandContext ctx;
    ctx.fundClass = QStringLiteral("CLASS1");
    struct Case { const char* wage; int band; qint64 er; qint64 ee; } cases[] = {
        {"0", 0, 0, 0},           {"50", 0, 0, 0},          {"50.01", 1, 170000, 0},
        {"500", 1, 170000, 0},    {"500.01", 2, 170000, 600000}, {"750", 2, 170000, 600000},
        {"750.01", 5, 170000, 200000}, {"8500", 5, 170000, 200000},
    };
    for (const auto& c : cases) {
        const CpfBandRates r = SelectCpfRates(row, m(c.wage), ctx);
        EXPECT_EQ(r.band, c.band) << c.wage;
        EXPECT_EQ(r.employer.micro(), c.er) << c.wage;
        EXPECT_EQ(r.employee.micro(), c.ee) << c.wage;
        const CpfBandRates b = SelectCpfBandForWage(row, m(c.wage));
        EXPECT_EQ(b.band, c.band) << c.wage;
    }
    // The graduated band needs an employer rate in the run's choice, not in
    // the choice for a given wage.
    CpfRateRow noBand2 = row;
    noBand2.erRate[1] = Money();
    EXPECT_EQ(SelectCpfRates(noBand2, m("600"), ctx).band, 1);
    EXPECT_EQ(SelectCpfBandForWage(noBand2, m("600")).band, 2);
}

TEST(CpfBands, ClassesAndRunsWithTheirOwnBand)
{
    const CpfRateRow row = standardRow("17", "20");
    CpfBandContext ctx;
    ctx.fundClass = QStringLiteral("FIX");
    CpfBandRates r = SelectCpfRates(row, m("300"), ctx);
    EXPECT_EQ(r.band, 5);
    EXPECT_EQ(r.employer.micro(), 100000);
    EXPECT_EQ(r.employee.micro(), 50000);

    // A bonus run kept apart from the period takes the top band.
    ctx.fundClass = QStringLiteral("CLASS1");
    ctx.runCode = QStringLiteral("B");
    ctx.bonusCycleFlag = QStringLiteral("L");
    EXPECT_EQ(SelectCpfRates(row, m("300"), ctx).band, 5);
    ctx.bonusCycleFlag.clear();
    EXPECT_EQ(SelectCpfRates(row, m("300"), ctx).band, 1);

    // The customer whose mid-month runs always take the top band.
    ctx.runCode = QStringLiteral("M");
    ctx.topBandMidMonthCustomer = true;
    EXPECT_EQ(SelectCpfRates(row, m("300"), ctx).band, 5);
}

TEST(CpfBands, MpfPaysFromTheMonthAfterSixtyDays)
{
    const CpfRateRow row = standardRow("17", "20");
    CpfBandContext ctx;
    ctx.fundClass = QStringLiteral("MPF");
    ctx.hiredDate = QDate(2026, 3, 10); // + 60 days: 9 May
    struct Case { int month; bool pays; } cases[] = {{3, false}, {4, false}, {5, false}, {6, true}, {7, true}};
    for (const auto& c : cases) {
        ctx.periodYear = 2026;
        ctx.periodMonth = c.month;
        const CpfBandRates r = SelectCpfRates(row, m("3000"), ctx);
        EXPECT_EQ(r.band, 5);
        EXPECT_EQ(!r.employer.isZero(), c.pays) << c.month;
        EXPECT_EQ(!r.employee.isZero(), c.pays) << c.month;
    }
    // A leaver before the 60th day: the leaving date counts.
    ctx.terminationDate = QDate(2026, 3, 31);
    ctx.periodMonth = 4;
    EXPECT_FALSE(SelectCpfRates(row, m("3000"), ctx).employer.isZero());
    // The graduated range has no employee share.
    ctx.terminationDate = QDate();
    ctx.periodMonth = 7;
    const CpfBandRates low = SelectCpfRates(row, m("400"), ctx);
    EXPECT_TRUE(low.employee.isZero());
    EXPECT_FALSE(low.employer.isZero());
}

TEST(CpfFundClass, CategoryOfEachClass)
{
    struct Case { const char* fundClass; bool treatAsPr; const char* years; const char* category; bool band4; } cases[] = {
        {"CLASS1", false, "0", "S", false},   {"VOL3", false, "0", "VOL3", false}, {"COW", false, "0", "COW", false},
        {"PEN", false, "0", "PEN", false},    {"FIX", false, "0", "FIX", false},
        {"PR", false, "0", "PR1", true},      {"PR", false, "1", "PR1", true},     {"PR", false, "1.01", "PR2", true},
        {"PR", false, "2", "PR2", true},      {"PR", false, "2.01", "PR3", true},  {"PR_ER", false, "1", "PR1_ER", true},
        {"PR_ER", false, "2", "PR2_ER", true}, {"PR_ER", false, "2.01", "PR3", true},
        {"SPASS", true, "0.5", "PR1", true},  {"SPASS", false, "0.5", "", false}, {"NONE", false, "0", "", false},
    };
    for (const auto& c : cases) {
        const CpfCategoryChoice r = CpfCategoryForFundClass(QString::fromLatin1(c.fundClass), c.treatAsPr, m(c.years), QStringLiteral("E1"));
        EXPECT_EQ(r.category, QString::fromLatin1(c.category)) << c.fundClass << " " << c.years;
        EXPECT_EQ(r.forceBand4, c.band4) << c.fundClass;
        EXPECT_TRUE(r.log.isEmpty());
    }
    const CpfCategoryChoice neg = CpfCategoryForFundClass(QStringLiteral("PR"), false, m("-0.5"), QStringLiteral("E7"));
    EXPECT_EQ(neg.category, QStringLiteral("NONE"));
    EXPECT_EQ(neg.log, QStringLiteral("Employee#E7 invalid negative PR year!. System defaults to [NONE] Levy scheme. "));
}

// The run's computation over the standard row: the wage steps, the
// additional-wage cap and the split into ordinary and additional parts.
CpfRunInput runInput(const char* period, const char* ow, const char* aw)
{
    CpfRunInput in;
    in.empCode = QStringLiteral("E1");
    in.period = QString::fromLatin1(period);
    in.runCode = QStringLiteral("E");
    in.fundClass = QStringLiteral("CLASS1");
    in.ordinaryWage = m(ow);
    in.additionalWage = m(aw);
    in.cpfTotalWage = in.ordinaryWage + in.additionalWage;
    in.band.fundClass = in.fundClass;
    return in;
}

TEST(CpfRun, AdditionalWageIsCutToTheCeilingLeft)
{
    const CpfRateRow row = standardRow("17", "20");
    struct Case { const char* ceiling; bool check; const char* fundClass; const char* malaysia; const char* charged; } cases[] = {
        {"1200", true, "CLASS1", "", "1200"},
        {"0", true, "CLASS1", "", "0"},
        {"5000", true, "CLASS1", "", "3000"},
        {"1200", false, "CLASS1", "", "3000"},
        {"1200", true, "MPF", "", "3000"},
        {"1200", true, "CLASS1", "N", "3000"},
    };
    for (const auto& c : cases) {
        CpfRunInput in = runInput("202606", "4000", "3000");
        in.fundClass = in.band.fundClass = QString::fromLatin1(c.fundClass);
        in.awCeilingForRun = m(c.ceiling);
        in.annualAwCheck = c.check;
        in.malaysiaPayroll = QString::fromLatin1(c.malaysia);
        const CpfRunResult r = ComputeCpfForRun(row, in);
        EXPECT_EQ(r.actualAwPaid, m(c.charged)) << c.ceiling << " " << c.fundClass << " " << c.malaysia;
    }
    // Hired this year: the cap applies without the yearly check.
    CpfRunInput in = runInput("202606", "4000", "3000");
    in.awCeilingForRun = m("1200");
    in.hiredThisYear = true;
    EXPECT_EQ(ComputeCpfForRun(row, in).actualAwPaid, m("1200"));
}

TEST(CpfRun, OrdinaryAndAdditionalParts)
{
    const CpfRateRow row = standardRow("17", "20");
    // OW above the ceiling, AW 6,000 charged: 37 % of 14,000 = 5,180,
    // employee 2,800; the OW part is that of 8,000.
    CpfRunInput in = runInput("202612", "8000", "30000");
    in.annualAwCheck = true;
    in.awCeilingForRun = m("6000");
    in.yearEndRun = true;
    CpfRunResult r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.rates.band, 5);
    EXPECT_EQ(r.cpfWage, m("14000"));
    EXPECT_EQ(r.actualAwPaid, m("6000"));
    EXPECT_EQ(r.employeeCpf, m("-2800"));
    EXPECT_EQ(r.employerCpf, m("2380"));
    EXPECT_EQ(r.owCpfEmployee, m("-1600"));
    EXPECT_EQ(r.owCpfEmployer, m("1360"));
    EXPECT_EQ(r.awCpfEmployee, m("-1200"));
    EXPECT_EQ(r.awCpfEmployer, m("1020"));
    EXPECT_EQ(r.cpfTotalWage, m("38000"));
    EXPECT_TRUE(r.log.isEmpty());

    // OW of 6,000.50 at a 6,000 ceiling: the part above does not count.
    in = runInput("202201", "6000.50", "0");
    r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.owCpfEmployee, m("-1200"));
    EXPECT_EQ(r.employeeCpf, m("-1200"));
    EXPECT_EQ(r.employerCpf, m("1020"));
    EXPECT_EQ(r.awCpfEmployee + r.awCpfEmployer, Money());

    // The graduated band splits by the AW's share of the CPF wage.
    in = runInput("202606", "500", "200");
    r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.rates.band, 2);
    // 700: employee 0.6 x 200 = 120, total 119 + 120 = 239.
    EXPECT_EQ(r.employeeCpf, m("-120"));
    EXPECT_EQ(r.employerCpf, m("119"));
    // AW part 200/700 of the shares: employer 34, employee -34.
    EXPECT_EQ(r.awCpfEmployer, m("34"));
    EXPECT_EQ(r.awCpfEmployee, m("-34"));
    EXPECT_EQ(r.owCpfEmployer, m("85"));
    EXPECT_EQ(r.owCpfEmployee, m("-86"));
}

TEST(CpfRun, MidMonthAndEndOfMonthAddUpToTheMonth)
{
    const CpfRateRow row = standardRow("17", "20");
    CpfRunInput mid = runInput("202603", "1499.99", "0");
    mid.runCode = mid.band.runCode = QStringLiteral("M");
    mid.midMonthDoublingAllowed = true;
    const CpfRunResult a = ComputeCpfForRun(row, mid);
    EXPECT_TRUE(a.halfContribution);
    EXPECT_EQ(a.wageFactor, 2);
    EXPECT_EQ(a.rates.band, 5);
    EXPECT_EQ(a.employeeCpf, m("-299"));
    EXPECT_EQ(a.employerCpf, m("256"));
    EXPECT_EQ(a.owCpfEmployee, m("-299"));
    EXPECT_EQ(a.owCpfEmployer, m("256"));

    CpfRunInput end = runInput("202603", "1500", "0");
    end.other.ordinaryWage = m("1499.99");
    end.other.employeeCpf = a.employeeCpf;
    end.other.employerCpf = a.employerCpf;
    end.other.owCpfEmployee = a.owCpfEmployee;
    end.other.owCpfEmployer = a.owCpfEmployer;
    const CpfRunResult b = ComputeCpfForRun(row, end);
    EXPECT_FALSE(b.halfContribution);
    EXPECT_EQ(b.cpfWage, m("2999.99"));
    // The month: 37 % of 2,999.99 = 1,110, employee 599.
    EXPECT_EQ(b.employeeCpf, m("-300"));
    EXPECT_EQ(b.employerCpf, m("255"));
    EXPECT_EQ(a.employeeCpf + b.employeeCpf, m("-599"));
    EXPECT_EQ(a.employerCpf + b.employerCpf, m("511"));
    EXPECT_EQ(b.owCpfEmployee, m("-300"));
    EXPECT_EQ(b.owCpfEmployer, m("255"));
    EXPECT_EQ(b.awCpfEmployee, Money());
    EXPECT_EQ(b.awCpfEmployer, Money());

    // No doubling once the other cycles paid CPF, or when not allowed.
    mid.other.employerCpf = m("10");
    EXPECT_FALSE(ComputeCpfForRun(row, mid).halfContribution);
    mid.other.employerCpf = Money();
    mid.midMonthDoublingAllowed = false;
    EXPECT_FALSE(ComputeCpfForRun(row, mid).halfContribution);
}

TEST(CpfRun, NothingDueBelowFiftyDollars)
{
    const CpfRateRow row = standardRow("17", "20");
    for (const char* ow : {"0", "20", "50"}) {
        const CpfRunResult r = ComputeCpfForRun(row, runInput("202606", ow, "0"));
        EXPECT_EQ(r.rates.band, 0) << ow;
        EXPECT_EQ(r.employeeCpf, Money()) << ow;
        EXPECT_EQ(r.employerCpf, Money()) << ow;
        EXPECT_EQ(r.owCpfEmployee + r.owCpfEmployer + r.awCpfEmployee + r.awCpfEmployer, Money()) << ow;
    }
    EXPECT_FALSE(ComputeCpfForRun(row, runInput("202606", "0", "0")).computed);
}

TEST(CpfRun, LeaverPaidLaterWithinTheYearsCeiling)
{
    const CpfRateRow row = standardRow("17", "20");
    CpfRunInput in = runInput("202606", "3000", "0");
    in.leftBeforePeriodPaidLater = true;
    in.cpfMax = m("5000");
    in.ytdCpfAw = m("5000");
    in.ytdAwPaid = m("5000");
    in.ytdOwCapped = m("95000");
    // 102,000 - 100,000 leaves 2,000 of CPF wage.
    CpfRunResult r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.cpfWage, m("2000"));
    EXPECT_EQ(r.employeeCpf, m("-400"));
    EXPECT_EQ(r.employerCpf, m("340"));
    EXPECT_EQ(r.owCpfEmployee, m("-400"));
    EXPECT_EQ(r.owCpfEmployer, m("340"));
    // With AW ceiling left, or nothing of the yearly ceiling left, the
    // wage stands.
    in.cpfMax = m("6000");
    EXPECT_EQ(ComputeCpfForRun(row, in).cpfWage, m("3000"));
    in.cpfMax = m("5000");
    in.ytdOwCapped = m("98000");
    EXPECT_EQ(ComputeCpfForRun(row, in).cpfWage, m("3000"));
    in.ytdOwCapped = m("97000");
    EXPECT_EQ(ComputeCpfForRun(row, in).cpfWage, m("0"));
}

TEST(CpfRun, FixedRateAndProvidentClasses)
{
    const CpfRateRow row = standardRow("17", "20");
    // FIX: 5 % and 10 % on the whole wage, no ceiling.
    CpfRunInput in = runInput("202606", "9000", "0");
    in.fundClass = QStringLiteral("FIX");
    CpfRunResult r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.rates.band, 5);
    EXPECT_EQ(r.cpfWage, m("9000"));
    EXPECT_EQ(r.employeeCpf, m("-450"));
    EXPECT_EQ(r.employerCpf, m("900"));
    // MPF: the top band's rates on the wage cut to the monthly ceiling.
    in.fundClass = QStringLiteral("MPF");
    in.band.hiredDate = QDate(2020, 1, 1);
    r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.cpfWage, m("8000"));
    EXPECT_EQ(r.employeeCpf, m("-1600"));
    EXPECT_EQ(r.employerCpf, m("1360"));
    EXPECT_EQ(r.owCpfEmployee + r.awCpfEmployee, r.employeeCpf);
    EXPECT_EQ(r.owCpfEmployer + r.awCpfEmployer, r.employerCpf);
}

TEST(CpfRun, VoluntaryRatesAddToTheShares)
{
    const CpfRateRow row = standardRow("17", "20");
    CpfRunInput in = runInput("202606", "5000", "0");
    in.employerVoluntaryPercent = m("1");
    in.employeeVoluntaryPercent = m("2");
    CpfRunResult r = ComputeCpfForRun(row, in);
    // Employee 22 %, employer 18 %: total 40 % of 5,000.
    EXPECT_EQ(r.employeeCpf, m("-1100"));
    EXPECT_EQ(r.employerCpf, m("900"));
    in.voluntaryFixed = true;
    r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.employeeCpf, m("-1000"));
    EXPECT_EQ(r.employerCpf, m("850"));
}

TEST(CpfRun, NoticesOnTheAdditionalWageCharged)
{
    const CpfRateRow row = standardRow("17", "20");
    // Other cycles' AW charged here as well: the run is told so.
    CpfRunInput in = runInput("202606", "3000", "100");
    in.other.additionalWage = m("500");
    CpfRunResult r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.actualAwPaid, m("600"));
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log[0], QStringLiteral("Employee#E1 CPF contribution being adjusted by the Additional wages of other pay cycle!"));
    // The same in December is the year's settling: no notice.
    in.period = QStringLiteral("202612");
    in.yearEndRun = true;
    EXPECT_TRUE(ComputeCpfForRun(row, in).log.isEmpty());
    // More AW charged before than the month holds.
    in = runInput("202606", "3000", "100");
    in.other.actualAwPaid = m("400");
    r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.actualAwPaid, m("-300"));
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log[0], QStringLiteral("Employee#E1 Invalid Negative CPF Earned Additional Wages!"));
}

// The adjustment run counts the year's AW over the periods it recomputes:
// each period charges no more than the year's ceiling leaves, and the
// year-end settling gives no notice and recomputes nothing.
TEST(CpfRun, AdjustmentModeSharesTheYearsCeilingAcrossPeriods)
{
    const CpfRateRow row = standardRow("17", "20");
    struct Case {
        const char* name;
        const char* groupBefore;
        const char* aw;
        const char* charged;   // AW the period counts
        const char* groupAfter;
        const char* remaining; // "" when the ceiling was not reached
        const char* ee;
        const char* er;
    } cases[] = {
        {"within the ceiling", "1000", "3000", "3000", "4000", "", "-1600", "1360"},
        {"cut to what is left", "4000", "3000", "2000", "6000", "2000", "-1400", "1190"},
        {"ceiling used up", "6000", "3000", "0", "6000", "0", "-1000", "850"},
        {"more counted than the ceiling", "6500", "3000", "0", "6500", "0", "-1000", "850"},
    };
    for (const Case& c : cases) {
        CpfRunInput in = runInput("202606", "5000", c.aw);
        in.adjustmentMode = true;
        in.cpfMax = m("6000");
        in.groupAwTotal = m(c.groupBefore);
        in.awCeilingForRun = m("50000");
        in.annualAwCheck = true;
        const CpfRunResult r = ComputeCpfForRun(row, in);
        EXPECT_EQ(r.adjustmentAw, m(c.charged)) << c.name;
        EXPECT_EQ(r.actualAwPaid, m(c.charged)) << c.name;
        EXPECT_EQ(r.groupAwTotal, m(c.groupAfter)) << c.name;
        EXPECT_EQ(r.awCeilingRemaining.has_value(), *c.remaining != 0) << c.name;
        if (r.awCeilingRemaining) {
            EXPECT_EQ(*r.awCeilingRemaining, m(c.remaining)) << c.name;
        }
        EXPECT_EQ(r.employeeCpf, m(c.ee)) << c.name;
        EXPECT_EQ(r.employerCpf, m(c.er)) << c.name;
    }
    // Out of the mode nothing is counted.
    CpfRunInput in = runInput("202606", "5000", "3000");
    in.cpfMax = m("6000");
    in.groupAwTotal = m("6000");
    const CpfRunResult r = ComputeCpfForRun(row, in);
    EXPECT_EQ(r.actualAwPaid, m("3000"));
    EXPECT_EQ(r.groupAwTotal, m("6000"));
    EXPECT_FALSE(r.awCeilingRemaining);
}

// Every earlier period at the top band's 20 % and 17 %, category "S" at 41.
class FlatRates : public PeriodRateSource {
public:
    std::optional<CpfBandRates> ratesAt(const QString&) override
    {
        CpfBandRates b;
        b.band = 5;
        b.employer = CpfRate::fromStored(m("17"));
        b.employee = CpfRate::fromStored(m("20"));
        return b;
    }
    Category categoryAt(const QString& period) override
    {
        return {QStringLiteral("S"), period < QLatin1String("202607") ? m("41.25") : m("41.75")};
    }
};

TEST(CpfRun, YearSettlingLeavesATrailOfEveryMonthItCharged)
{
    const CpfRateRow row = standardRow("17", "20");
    FlatRates rates;
    CpfRunInput in = runInput("202612", "5000", "0");
    in.category = QStringLiteral("S");
    in.age = m("41.75");
    in.annualAwCheck = true;
    in.yearEndCheck = true;
    in.yearEndRun = true;
    in.cpfMax = m("42000");
    in.awCeilingForRun = m("42000");
    in.ytdAwPaid = m("13000");   // March 10,000 (4,000 charged), July 3,000 (none)
    in.ytdCpfAw = m("4000");
    in.periodRates = &rates;
    in.yearRows = {{QStringLiteral("202603"), m("10000"), m("5000"), m("4000")},
                   {QStringLiteral("202607"), m("3000"), m("5000"), m("0")},
                   {QStringLiteral("202612"), m("0"), m("5000"), m("0")}};
    const CpfRunResult r = ComputeCpfForRun(row, in);
    ASSERT_TRUE(r.yearRecomputed);
    EXPECT_TRUE(r.trailRefresh);
    // December's own 1,000 / 850, then March's 6,000 and July's 3,000.
    EXPECT_EQ(r.employeeCpf, m("-2800"));
    EXPECT_EQ(r.employerCpf, m("2380"));
    ASSERT_EQ(r.trail.size(), 3);
    struct Row { const char* period; const char* age; const char* charged; const char* wage; const char* ee; const char* er; } want[] = {
        {"202612", "41.75", "0", "5000", "-1000", "850"},
        {"202603", "41.25", "6000", "6000", "-1200", "1020"},
        {"202607", "41.75", "3000", "3000", "-600", "510"},
    };
    for (int i = 0; i < 3; ++i) {
        const CpfTrailEntry& t = r.trail[i];
        EXPECT_EQ(t.period, QString::fromLatin1(want[i].period));
        EXPECT_EQ(t.category, QStringLiteral("S")) << want[i].period;
        EXPECT_EQ(t.age, m(want[i].age)) << want[i].period;
        EXPECT_EQ(t.actualAwPaid, m(want[i].charged)) << want[i].period;
        EXPECT_EQ(t.cpfWage, m(want[i].wage)) << want[i].period;
        EXPECT_EQ(CpfRatePercent(t.employeeRate), m("20")) << want[i].period;
        EXPECT_EQ(CpfRatePercent(t.employerRate), m("17")) << want[i].period;
        EXPECT_EQ(t.employeeCpf, m(want[i].ee)) << want[i].period;
        EXPECT_EQ(t.employerCpf, m(want[i].er)) << want[i].period;
    }

    // The adjustment run settles without a notice: no recomputation, no trail.
    in.adjustmentMode = true;
    const CpfRunResult adjusted = ComputeCpfForRun(row, in);
    EXPECT_FALSE(adjusted.yearRecomputed);
    EXPECT_TRUE(adjusted.trail.isEmpty());
    EXPECT_TRUE(adjusted.notice.isEmpty());
}

// More AW charged in the year than its ceiling allows, and more to give
// back than December's own shares: the refund is applied for, December's
// shares stand, and their parts add up to them.
TEST(CpfRun, RefundLargerThanTheMonthKeepsTheSharesAndTheirParts)
{
    const CpfRateRow row = standardRow("17", "20");
    FlatRates rates;
    struct Case {
        const char* ow;
        const char* ee;
        const char* er;
        const char* owEe;
        const char* owEr;
    } cases[] = {
        // Above the ceiling: the parts of the capped 8,000.
        {"9000", "-1600", "1360", "-1600", "1360"},
        // Below it, on the top band: all ordinary.
        {"5000", "-1000", "850", "-1000", "850"},
    };
    for (const Case& c : cases) {
        CpfRunInput in = runInput("202612", c.ow, "0");
        in.category = QStringLiteral("S");
        in.age = m("41.75");
        in.annualAwCheck = true;
        in.yearEndCheck = true;
        in.yearEndRun = true;
        in.cpfMax = m("6000");
        in.ytdAwPaid = m("20000");
        in.ytdCpfAw = m("20000");
        in.periodRates = &rates;
        in.yearRows = {{QStringLiteral("202603"), m("20000"), m("8000"), m("20000")},
                       {QStringLiteral("202612"), m("0"), m(c.ow), m("0")}};
        const CpfRunResult r = ComputeCpfForRun(row, in);
        ASSERT_TRUE(r.yearRecomputed) << c.ow;
        EXPECT_FALSE(r.trailRefresh) << c.ow;
        EXPECT_TRUE(r.notice.isEmpty()) << c.ow;
        EXPECT_EQ(r.log, QStringList{QStringLiteral("Employee#E1 Refund is greater than current CPF contribution. Please write in for refund.")})
            << c.ow;
        EXPECT_EQ(r.employeeCpf, m(c.ee)) << c.ow;
        EXPECT_EQ(r.employerCpf, m(c.er)) << c.ow;
        EXPECT_EQ(r.owCpfEmployee, m(c.owEe)) << c.ow;
        EXPECT_EQ(r.owCpfEmployer, m(c.owEr)) << c.ow;
        EXPECT_EQ(r.owCpfEmployee + r.awCpfEmployee, r.employeeCpf) << c.ow;
        EXPECT_EQ(r.owCpfEmployer + r.awCpfEmployer, r.employerCpf) << c.ow;
    }
}

TEST(CpfTrail, FormulaAndFundLevyTexts)
{
    CpfTrailEntry e;
    e.cpfWage = m("6000");
    e.employeeRate = CpfRate::fromStored(m("20"));
    e.employerRate = CpfRate::fromStored(m("17"));
    e.employeeCpf = m("-1200");
    e.employerCpf = m("1020");
    EXPECT_EQ(CpfTrailFormula(e), QStringLiteral("[CPF Wages$] :6000.00 x [EE Rate%]20.00 = [Employee Contribution$] -1200.00\n"
                                                 "[CPF Wages$] :6000.00 x [ER Rate%]17.00 = [Employer Contribution$] 1020.00"));
    // A voluntary half percent on top, and a refund month.
    e.cpfWage = m("-1234.5");
    e.employeeRate = CpfRate::fromStored(m("20")) + CpfRate::fromPercent(m("0.5"));
    e.employerRate = CpfRate::fromStored(m("7.5"));
    e.employeeCpf = m("252");
    e.employerCpf = m("-205");
    EXPECT_EQ(CpfTrailFormula(e), QStringLiteral("[CPF Wages$] :-1234.50 x [EE Rate%]20.50 = [Employee Contribution$] 252.00\n"
                                                 "[CPF Wages$] :-1234.50 x [ER Rate%]7.50 = [Employer Contribution$] -205.00"));
    EXPECT_EQ(CpfTrailFundLevy(QStringLiteral("S")), QStringLiteral("CLASS1"));
    EXPECT_EQ(CpfTrailFundLevy(QStringLiteral("PR1")), QStringLiteral("PR1"));
    EXPECT_EQ(CpfTrailFundLevy(QStringLiteral("SPR")), QStringLiteral("SPR"));
}

} // namespace
} // namespace velto::statutory
