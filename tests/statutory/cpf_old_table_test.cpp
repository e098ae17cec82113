#include "statutory/cpf_old_table.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

OldCpfRateRow oldRow()
{
    OldCpfRateRow r;
    r.salaryFrom1 = m("0");
    r.salaryTo1 = m("50");
    r.salaryTo2 = m("500");
    r.salaryTo3 = m("1200");
    r.salaryFrom4 = m("1200");
    r.empR[0] = m("10");
    r.empR[1] = m("13");
    r.empR[2] = m("33");
    r.empR[3] = m("33");
    r.empE1 = m("5");
    r.empE3 = m("20");
    r.empE4 = m("20");
    r.fractor1 = m("3");
    r.fractor2 = m("10");
    r.amount1 = m("500");
    return r;
}

TEST(CpfOldTable, BandsOfTheOldLadder)
{
    const OldCpfRateRow row = oldRow();
    CpfBandContext ctx;
    ctx.fundClass = QStringLiteral("CLASS1");
    struct Case { const char* wage; int band; const char* total; const char* ee; } cases[] = {
        {"0", 1, "0", "0"}, {"50", 1, "0", "0"}, {"50.01", 2, "13", "0"}, {"500", 2, "13", "0"},
        {"500.01", 3, "33", "20"}, {"1200", 3, "33", "20"}, {"1200.01", 4, "33", "20"},
    };
    for (const auto& c : cases) {
        const OldCpfBandRates r = SelectCpfRatesOldTable(row, m(c.wage), ctx, 7);
        EXPECT_EQ(r.band, c.band) << c.wage;
        EXPECT_EQ(r.totalPercent, m(c.total)) << c.wage;
        EXPECT_EQ(r.employeePercent, m(c.ee)) << c.wage;
        EXPECT_EQ(SelectOldCpfBandForWage(row, m(c.wage), 7).band, c.band) << c.wage;
    }
    // Below the first range nothing changes.
    EXPECT_EQ(SelectCpfRatesOldTable(row, m("-5"), ctx, 7).band, 7);
    ctx.fundClass = QStringLiteral("FIX");
    const OldCpfBandRates fix = SelectCpfRatesOldTable(row, m("300"), ctx, 0);
    EXPECT_EQ(fix.band, 5);
    EXPECT_EQ(fix.totalPercent, m("10"));
    EXPECT_EQ(fix.employeePercent, m("5"));
    ctx.fundClass = QStringLiteral("CLASS1");
    ctx.runCode = QStringLiteral("B");
    ctx.bonusCycleFlag = QStringLiteral("L");
    EXPECT_EQ(SelectCpfRatesOldTable(row, m("300"), ctx, 0).band, 4);
}

TEST(CpfOldTable, Formulas)
{
    auto input = [](const char* cls, int band, const char* wage, const char* ee, const char* total) {
        OldFormulaInput in;
        in.fundClass = QString::fromLatin1(cls);
        in.rates.band = band;
        in.rates.employeePercent = m(ee);
        in.rates.totalPercent = m(total);
        in.wage = in.cappedWage = m(wage);
        return in;
    };
    // Fixed rates: each share to the dollar.
    CpfShares s = ComputeContributionOldTable(input("FIX", 5, "1234.56", "20", "40"));
    EXPECT_EQ(s.employee, m("-247"));
    EXPECT_EQ(s.employer, m("247"));
    // MPF: to the cent, on the capped wage.
    OldFormulaInput mpf = input("MPF", 5, "6000", "5", "15");
    mpf.owCeilingForRun = m("4500");
    s = ComputeContributionOldTable(mpf);
    EXPECT_EQ(s.wage, m("4500"));
    EXPECT_EQ(s.employee, m("-225"));
    EXPECT_EQ(s.employer, m("450"));
    // Band 5: employee cut down, employer to the nearest dollar.
    s = ComputeContributionOldTable(input("CLASS1", 5, "2345.67", "20", "33"));
    EXPECT_EQ(s.employee, m("-469"));
    EXPECT_EQ(s.employer, m("305"));
    // Band 4 on the capped wage: total 33 % of 4,500.
    s = ComputeContributionOldTable(input("CLASS1", 4, "4500", "20", "33"));
    EXPECT_EQ(s.employee, m("-900"));
    EXPECT_EQ(s.employer, m("585"));
    // Band 3 without fractions: the plain shares.
    s = ComputeContributionOldTable(input("CLASS1", 3, "1000", "20", "33"));
    EXPECT_EQ(s.employee, m("-200"));
    EXPECT_EQ(s.employer, m("130"));
    // With the graduated employee fraction 3/10 of the wage above 500.
    OldFormulaInput g = input("CLASS1", 3, "1000", "20", "33");
    g.rates.fractor1 = m("3");
    g.rates.fractor2 = m("10");
    g.rates.amount1 = m("500");
    s = ComputeContributionOldTable(g);
    EXPECT_EQ(s.employee, m("-350"));
    EXPECT_EQ(s.employer, m("-20"));
    // Band 2: employer alone; band 1 nothing of its own; band 0 unchanged.
    s = ComputeContributionOldTable(input("CLASS1", 2, "400.50", "0", "13"));
    EXPECT_EQ(s.employer, m("52"));
    EXPECT_EQ(s.employee, Money());
    OldFormulaInput one = input("CLASS1", 1, "40", "0", "0");
    one.otherEmployeeCpf = m("-3");
    one.otherEmployerCpf = m("4");
    s = ComputeContributionOldTable(one);
    EXPECT_EQ(s.employee, m("3"));
    EXPECT_EQ(s.employer, m("-4"));
    OldFormulaInput zero = input("CLASS1", 0, "40", "0", "0");
    zero.employeeCpf = m("-11");
    zero.employerCpf = m("12");
    s = ComputeContributionOldTable(zero);
    EXPECT_EQ(s.employee, m("-11"));
    EXPECT_EQ(s.employer, m("12"));
}

CpfRunInput oldRunInput(const char* ow)
{
    CpfRunInput in;
    in.empCode = QStringLiteral("E1");
    in.period = QStringLiteral("200606");
    in.runCode = QStringLiteral("E");
    in.fundClass = in.band.fundClass = QStringLiteral("CLASS1");
    in.ordinaryWage = m(ow);
    in.cpfTotalWage = in.ordinaryWage;
    return in;
}

// A June 2006 run through the oldest table: the month's ordinary-wage
// ceiling of 4,500.00, the band's total and employee percentages, and the
// ordinary-wage part split by the same percentages.
TEST(CpfOldTableRun, SharesAndTheirOrdinaryWagePart)
{
    const OldCpfRateRow row = oldRow();
    struct Case {
        const char* ow;
        int band;
        const char* total;
        const char* ee;
        const char* employee;
        const char* employer;
    } cases[] = {
        // 20 % of the capped 4,500.00 = 900.00; 33 % = 1,485.00 in all.
        {"6000", 4, "33", "20", "-900", "585"},
        // 20 % of 600.00 + 3/10 of the 100.00 above 500.00 = 150.00;
        // 33 % = 198.00 in all.
        {"600", 3, "33", "20", "-150", "48"},
        {"300", 2, "13", "0", "0", "39"},
        {"30", 1, "0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        const CpfRunResult r = ComputeCpfForRunOldTable(row, oldRunInput(c.ow));
        EXPECT_EQ(r.rates.band, c.band) << c.ow;
        EXPECT_TRUE(r.percentRates) << c.ow;
        EXPECT_EQ(r.totalPercent, m(c.total)) << c.ow;
        EXPECT_EQ(r.employeePercent, m(c.ee)) << c.ow;
        EXPECT_EQ(r.employeeCpf, m(c.employee)) << c.ow;
        EXPECT_EQ(r.employerCpf, m(c.employer)) << c.ow;
        EXPECT_EQ(r.owCpfEmployee, m(c.employee)) << c.ow;
        EXPECT_EQ(r.owCpfEmployer, m(c.employer)) << c.ow;
        EXPECT_EQ(r.awCpfEmployee, Money()) << c.ow;
        EXPECT_EQ(r.awCpfEmployer, Money()) << c.ow;
    }
    // Voluntary rates: both on the total, the employee's on the employee's.
    CpfRunInput in = oldRunInput("6000");
    in.employerVoluntaryPercent = m("1");
    in.employeeVoluntaryPercent = m("2");
    CpfRunResult r = ComputeCpfForRunOldTable(row, in);
    EXPECT_EQ(r.totalPercent, m("36"));
    EXPECT_EQ(r.employeePercent, m("22"));
    EXPECT_EQ(r.employeeCpf, m("-990"));
    EXPECT_EQ(r.employerCpf, m("630"));
    EXPECT_EQ(r.owCpfEmployee, m("-990"));
    EXPECT_EQ(r.owCpfEmployer, m("630"));
    // The oldest table's doubling does not look at "FIXCPF".
    in.voluntaryFixed = true;
    EXPECT_EQ(ComputeCpfForRunOldTable(row, in).employeeCpf, m("-990"));
}

// A mid-month wage below 750.00 is doubled to find its band, and the shares
// halved, only for an employee with no leaving date at all.
TEST(CpfOldTableRun, MidMonthWageDoubledBelowSevenHundredAndFifty)
{
    const OldCpfRateRow row = oldRow();
    CpfRunInput in = oldRunInput("700");
    in.runCode = QStringLiteral("M");
    in.midMonthDoublingAllowed = true;
    CpfRunResult r = ComputeCpfForRunOldTable(row, in);
    // Band 4 on 1,400.00: 280.00 and 462.00 in all, halved.
    EXPECT_TRUE(r.halfContribution);
    EXPECT_EQ(r.rates.band, 4);
    EXPECT_EQ(r.employeeCpf, m("-140"));
    EXPECT_EQ(r.employerCpf, m("91"));
    // Leaving after the run's end still rules the doubling out here.
    in.band.terminationDate = QDate(2006, 12, 31);
    r = ComputeCpfForRunOldTable(row, in);
    EXPECT_FALSE(r.halfContribution);
    EXPECT_EQ(r.rates.band, 3);
    EXPECT_EQ(r.employeeCpf, m("-200"));
    EXPECT_EQ(r.employerCpf, m("31"));
    in.band.terminationDate = QDate();
    in.cpfTotalWage = in.ordinaryWage = m("750");
    EXPECT_FALSE(ComputeCpfForRunOldTable(row, in).halfContribution);
}

} // namespace
} // namespace velto::statutory
