// The CPF-allowance item, the SRS annual cap and the OW/AW split of a
// month's contributions, on their own.

#include "statutory/cpf_allowance.h"
#include "statutory/cpf_redistribution.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

TEST(CpfAllowanceItem, EmployerCpfBecomesTheItemAndTheNettTakesBothShares)
{
    const CpfAllowanceHeader h = PostEmployerCpfAllowance({m("800.00"), m("1000.00"), m("50.00")}, m("-200.00"), m("170.00"));
    EXPECT_EQ(h.itemAmount, m("170.00"));
    EXPECT_EQ(h.nettWage, m("1170.00"));
    EXPECT_EQ(h.grossWage, m("1170.00"));
    EXPECT_EQ(h.totalAllowance, m("220.00"));
}

TEST(SrsCap, ContributionsStopAtTheYearsCaps)
{
    struct Case {
        const char* name;
        const char* period;
        QDate terminated;
        const char *ytdEe, *ytdEr, *otherEe, *otherEr, *ee, *er;
        bool applied;
        const char *wantEe, *wantEr;
    } cases[] = {
        {"not December, still employed", "202311", {}, "-19000", "16000", "0", "0", "-1000", "850", false, "-1000", "850"},
        {"December within the caps", "202312", {}, "-10000", "8000", "0", "0", "-1000", "850", true, "-1000", "850"},
        {"December, room left below the month", "202312", {}, "-19000", "16000", "0", "0", "-1000", "850", true, "-297", "403"},
        {"the month's other runs used part of it", "202312", {}, "-19000", "16000", "-100", "100", "-1000", "850", true, "-197", "303"},
        {"year already above the caps", "202312", {}, "-19297.01", "16403.01", "0", "0", "-1000", "850", true, "0", "0"},
        {"other runs used it all: nothing, not a refund", "202312", {}, "-19200", "16400", "-500", "500", "-1000", "850", true, "0", "0"},
        {"leaving in the window", "202306", QDate(2023, 6, 20), "-19000", "16000", "0", "0", "-1000", "850", true, "-297", "403"},
        {"left later than the window", "202306", QDate(2023, 7, 20), "-19000", "16000", "0", "0", "-1000", "850", false, "-1000", "850"},
        {"December of a leaver of another month", "202312", QDate(2024, 1, 5), "-19000", "16000", "0", "0", "-1000", "850", false, "-1000", "850"},
    };
    for (const Case& c : cases) {
        SrsCapInput in;
        in.period = QString::fromLatin1(c.period);
        in.terminationDate = c.terminated;
        const int month = in.period.mid(4, 2).toInt();
        in.runStartDate = QDate(2023, month, 1);
        in.runEndDate = in.runStartDate.addMonths(1).addDays(-1);
        in.ytdEmployeeCpf = m(c.ytdEe);
        in.ytdEmployerCpf = m(c.ytdEr);
        in.otherRunsEmployeeCpf = m(c.otherEe);
        in.otherRunsEmployerCpf = m(c.otherEr);
        in.employeeCpf = m(c.ee);
        in.employerCpf = m(c.er);
        const SrsCapResult r = CapAnnualSrsCpf(in);
        EXPECT_EQ(r.applied, c.applied) << c.name;
        EXPECT_EQ(r.employeeCpf, m(c.wantEe)) << c.name;
        EXPECT_EQ(r.employerCpf, m(c.wantEr)) << c.name;
    }
}

TEST(VariableEmployerCpf, TopBandRateOnTheVariableAmountWithinTheCeiling)
{
    struct Case {
        const char *variable, *cpfWage, *rate, *monthOw, *want;
    } cases[] = {
        {"1000", "5000", "17", "5000", "170.00"},
        {"1000", "5000", "0.17", "5000", "170.00"},
        {"1000.10", "5000", "17", "5000", "170.00"},  // 170.017: whole dollars
        {"1000", "5000", "17", "6000.01", "0.00"},    // OW above the 6,000.00 ceiling
        {"1000", "5000", "17", "6000", "170.00"},     // at the ceiling
        {"1000", "0", "17", "0", "0.00"},             // no CPF wage
        {"-50", "5000", "17", "5000", "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariableEmployerCpf(m(c.variable), m(c.cpfWage), m(c.rate), m("6000"), m(c.monthOw)), m(c.want))
            << c.variable << " " << c.monthOw;
}

TEST(EmployerCpfAfterNoPay, EmployerShareOfTheWageLessNoPay)
{
    struct Case {
        const char* name;
        const char *totalCpf, *wage, *cpfWage;
        int band;
        const char *fraction, *minus, *add;
        std::optional<const char*> want;
    } cases[] = {
        {"no CPF on the record", "0", "4000", "5000", 5, "0.17", "0", "0", "0.00"},
        {"the wage is the CPF wage", "1850", "5000", "5000", 5, "0.17", "0", "0", "850.00"},
        {"band 5, whole dollars", "1850", "4000.10", "5000", 5, "0.17", "0", "0", "680.00"},
        {"band 5 above the ceiling", "2220", "7000", "8000", 5, "0.17", "0", "0", "1020.00"},
        {"band 1", "100", "400", "600", 1, "0.17", "50", "0", "59.50"},
        {"band 3 with its addition", "300", "700", "800", 3, "0.6", "500", "10", "130.00"},
        {"band 3 without a rate: unchanged", "300", "700", "800", 3, "0", "500", "10", std::nullopt},
    };
    for (const Case& c : cases) {
        EmployerCpfAfterNplInput in;
        in.totalCpf = m(c.totalCpf);
        in.cpfEmployer = m("850");
        in.wage = m(c.wage);
        in.cpfTotalWage = m(c.cpfWage);
        in.owLimit = m("6000");
        in.band = c.band;
        in.fraction = m(c.fraction);
        in.minusEmployer = m(c.minus);
        in.addEmployer = m(c.add);
        const std::optional<Money> r = EmployerCpfAfterNoPay(in);
        ASSERT_EQ(r.has_value(), c.want.has_value()) << c.name;
        if (r) {
            EXPECT_EQ(*r, m(*c.want)) << c.name;
        }
    }
}

CpfRateRow rateRow(const char* er, const char* ee)
{
    CpfRateRow r;
    r.salaryTo[0] = m("50");
    r.salaryTo[1] = m("500");
    r.salaryTo[2] = m("750");
    r.salaryTo[3] = m("750");
    r.salaryTo[4] = m("750");
    r.erRate[0] = m("0");
    r.erRate[1] = m("17");
    r.eeRate[1] = m("0");
    r.erRate[2] = m("17");
    r.eeRate[2] = m("0.6");
    r.s5ErOw = m(er);
    r.s5AwEe = m(ee);
    return r;
}

TEST(CpfSplitBand, BandsByTotalWageAndRatesAsFractionsOrPercentages)
{
    const CpfRateRow percent = rateRow("17", "20");
    const CpfRateRow fraction = rateRow("0.17", "0.20");
    EXPECT_EQ(SplitBandForWage(percent, m("5000")).employer, SplitBandForWage(fraction, m("5000")).employer);
    EXPECT_EQ(SplitBandForWage(percent, m("5000")).employee, CpfRate::fromStored(m("0.20")));
    EXPECT_EQ(SplitBandForWage(percent, m("5000")).band, 5);
    EXPECT_EQ(SplitBandForWage(percent, m("50")).band, 0);   // equal to SALARY_TO1
    EXPECT_EQ(SplitBandForWage(percent, m("50.01")).band, 1);
    EXPECT_EQ(SplitBandForWage(percent, m("600")).band, 2);
    EXPECT_TRUE(SplitBandForWage(percent, m("50")).employer.isZero());
}

TEST(CpfSplit, SharesOfOwAndAw)
{
    const CpfRateRow row = rateRow("17", "20");
    struct Case {
        const char* name;
        const char *ow, *total, *actualAw, *ee, *er;
        int bandOverride; // -1: from the wage
        const char *owEe, *owEr, *awEe, *awEr;
    } cases[] = {
        // 6,000 of OW at the ceiling: 1,200 / 1,020 (2,220 in all), the rest AW.
        {"OW above the ceiling", "8000", "10000", "2000", "-1600", "1360", -1, "-1200", "1020", "-400", "340"},
        {"OW below the ceiling in band 5", "3000", "3000", "0", "-600", "510", -1, "-600", "510", "0", "0"},
        {"OW cut to whole dollars", "2999.99", "2999.99", "0", "-599.99", "509.99", -1, "-599", "511", "-0.99", "-1.01"},
        {"band 2 with AW: by the share of actual AW", "400", "600", "200", "0", "102", 2, "0", "68", "0", "34"},
        {"band 2 without AW: all of it AW", "600", "600", "0", "0", "102", 2, "0", "0", "0", "102"},
        {"band 0: nothing", "40", "40", "0", "0", "0", 0, "0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        CpfSplitInput in;
        in.owLimit = m("6000");
        in.owWage = m(c.ow);
        in.totalWage = m(c.total);
        in.actualAwPaid = m(c.actualAw);
        in.employeeCpf = m(c.ee);
        in.employerCpf = m(c.er);
        in.band = SplitBandForWage(row, in.totalWage);
        if (c.bandOverride >= 0) in.band.band = c.bandOverride;
        const CpfSplit s = SplitCpfOwAw(in);
        EXPECT_EQ(s.owEmployee, m(c.owEe)) << c.name;
        EXPECT_EQ(s.owEmployer, m(c.owEr)) << c.name;
        EXPECT_EQ(s.awEmployee, m(c.awEe)) << c.name;
        EXPECT_EQ(s.awEmployer, m(c.awEr)) << c.name;
    }
}

} // namespace
} // namespace velto::statutory
