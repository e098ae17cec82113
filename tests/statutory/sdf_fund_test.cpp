#include "statutory/community_fund.h"
#include "statutory/sdf_levy.h"

#include "money_text.h"

#include <gtest/gtest.h>

namespace velto::statutory {
namespace {

using testing::m;

TEST(SdfLevy, QuarterPercentWithFloorAndCap)
{
    struct Case { const char* period; const char* wage; const char* other; const char* sdf; } cases[] = {
        {"202606", "800", "0", "2.00"},
        {"202606", "700", "0", "2.00"},     // 1.75 raised to the floor
        {"202606", "1000", "0", "2.50"},
        {"202606", "4500", "0", "11.25"},
        {"202606", "5000", "0", "11.25"},   // capped at 4,500
        {"202606", "4001.99", "0", "10.00"}, // 10.004975 to the cent
        {"202606", "4002", "0", "10.01"},   // 10.005
        {"202606", "5000", "2.00", "9.25"}, // less the mid-month SDF
        {"202606", "0", "0", "0"},
        // Before October 2008 a wage above the cap paid nothing.
        {"200809", "5000", "0", "0"},
        {"200809", "4500", "0", "11.25"},
        {"200809", "600", "0", "2.00"},
        {"200810", "5000", "0", "11.25"},
    };
    for (const auto& c : cases) {
        SdfInput in;
        in.period = QString::fromLatin1(c.period);
        in.cpfTotalWage = m(c.wage);
        in.otherCyclesSdf = m(c.other);
        EXPECT_EQ(ComputeSdfLevy(in).sdf, m(c.sdf)) << c.period << " " << c.wage;
    }
}

TEST(SdfLevy, WageOfTheMonth)
{
    SdfInput in;
    in.period = QStringLiteral("202606");
    in.cpfTotalWage = m("1000");
    in.otherCyclesCpfWage = m("1500");
    in.nplWage = m("100");
    in.otherCyclesNplWage = m("50");
    in.sindaWageAddition = m("30");
    SdfResult r = ComputeSdfLevy(in);
    EXPECT_EQ(r.sdfWage, m("2680"));
    EXPECT_EQ(r.sdf, m("6.70"));
    // The year recomputation's CPF wage replaces the run's.
    in.yearRecompute = true;
    in.cpfWageForRecompute = m("2000");
    EXPECT_EQ(ComputeSdfLevy(in).sdfWage, m("3680"));
    // A worker on the levy (no CPF wage) or in the PR month: the pay that is
    // not CPF wage.
    in = SdfInput();
    in.period = QStringLiteral("202606");
    in.nsOvertime = m("300");
    in.nsShift = m("200");
    in.otherCyclesNspOt = m("100");
    in.otherCyclesNspShift = m("50");
    r = ComputeSdfLevy(in);
    EXPECT_EQ(r.sdfWage, m("650"));
    EXPECT_EQ(r.sdf, m("2.00"));
    in.cpfTotalWage = m("3000");
    in.treatAsPr = true;
    EXPECT_EQ(ComputeSdfLevy(in).sdfWage, m("650"));
    // Exempt employees and the pension class pay nothing.
    in.exempt = true;
    EXPECT_EQ(ComputeSdfLevy(in).sdf, Money());
    in.exempt = false;
    in.pension = true;
    EXPECT_EQ(ComputeSdfLevy(in).sdf, Money());
    // The company's own figures.
    in = SdfInput();
    in.period = QStringLiteral("202606");
    in.cpfTotalWage = m("3000");
    EXPECT_EQ(ComputeSdfLevy(in, {m("2000"), m("0.5"), m("5")}).sdf, m("10.00"));
    EXPECT_EQ(ComputeSdfLevy(in, {m("4500"), m("0"), m("2")}).sdf, Money());
}

// The self-help fund tables as published: the amount for a month's wage.
QList<CommunityFundRange> publishedFunds()
{
    QList<CommunityFundRange> r;
    auto add = [&](const char* cat, const char* from, const char* to, const char* rate) {
        r.append({QString::fromLatin1(cat), m(from), m(to), m(rate)});
    };
    add("CDAC", "0", "2000", "0.50");
    add("CDAC", "2000.01", "3500", "1.00");
    add("CDAC", "3500.01", "5000", "1.50");
    add("CDAC", "5000.01", "7500", "2.00");
    add("CDAC", "7500.01", "99999999", "3.00");
    add("EUCF", "0", "1000", "2");
    add("EUCF", "1000.01", "1500", "4");
    add("EUCF", "1500.01", "2500", "6");
    add("EUCF", "2500.01", "4000", "9");
    add("EUCF", "4000.01", "7000", "12");
    add("EUCF", "7000.01", "10000", "16");
    add("EUCF", "10000.01", "99999999", "20");
    add("MOSQ2", "0", "99999999", "1.00");
    add("MOSQ3", "0", "1000", "3.00");
    add("MOSQ3", "1000.01", "2000", "4.50");
    add("MOSQ3", "2000.01", "3000", "6.50");
    add("MOSQ3", "3000.01", "4000", "15.00");
    add("MOSQ3", "4000.01", "6000", "19.50");
    add("MOSQ3", "6000.01", "8000", "22.00");
    add("MOSQ3", "8000.01", "10000", "24.00");
    add("MOSQ3", "10000.01", "99999999", "26.00");
    add("SINDA", "0", "1000", "1.00");
    add("SINDA", "1000.01", "1500", "3.00");
    add("SINDA", "1500.01", "2500", "5.00");
    add("SINDA", "2500.01", "4500", "7.00");
    add("SINDA", "4500.01", "7500", "9.00");
    add("SINDA", "7500.01", "10000", "12.00");
    add("SINDA", "10000.01", "15000", "18.00");
    add("SINDA", "15000.01", "99999999", "30.00");
    add("UNION", "0", "99999999", "8.00");
    return r;
}

TEST(CommunityFund, AmountByBand)
{
    const QList<CommunityFundRange> t = publishedFunds();
    struct Case { const char* code; const char* wage; const char* amount; } cases[] = {
        {"CDAC", "2000", "0.50"},  {"CDAC", "2000.01", "1.00"}, {"CDAC", "3500", "1.00"}, {"CDAC", "5000", "1.50"},
        {"CDAC", "7500", "2.00"},  {"CDAC", "7500.01", "3.00"}, {"CDAC", "0.01", "0.50"},
        {"EUCF", "1000", "2"},     {"EUCF", "1500", "4"},       {"EUCF", "2500", "6"},    {"EUCF", "4000", "9"},
        {"EUCF", "7000", "12"},    {"EUCF", "10000", "16"},     {"EUCF", "10000.01", "20"},
        {"MOSQ", "1000", "3.00"},  {"MOSQ", "2000", "4.50"},    {"MOSQ", "3000", "6.50"}, {"MOSQ", "4000", "15.00"},
        {"MOSQ", "4000.01", "19.50"}, {"MOSQ", "8000", "22.00"}, {"MOSQ", "10000", "24.00"}, {"MOSQ", "12000", "26.00"},
        {"SINDA", "1000", "1.00"}, {"SINDA", "1500", "3.00"},   {"SINDA", "2500", "5.00"}, {"SINDA", "4500", "7.00"},
        {"SINDA", "7500", "9.00"}, {"SINDA", "10000", "12.00"}, {"SINDA", "15000", "18.00"}, {"SINDA", "15000.01", "30.00"},
        // No wage, or no table for the code: nothing.
        {"CDAC", "0", "0"}, {"CDAC", "-10", "0"}, {"XYZ", "3000", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommunityFundAmount(t, QString::fromLatin1(c.code), QStringLiteral("202606"), m(c.wage)), m(c.amount))
            << c.code << " " << c.wage;
}

TEST(CommunityFund, MosqueTableByPeriod)
{
    struct Case { const char* period; const char* category; } cases[] = {
        {"200506", "MOSQ"}, {"200507", "MOSQ1"}, {"200902", "MOSQ1"}, {"200903", "MOSQ2"},
        {"201605", "MOSQ2"}, {"201606", "MOSQ3"}, {"202606", "MOSQ3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommunityFundCategory(QStringLiteral("MOSQ"), QString::fromLatin1(c.period)), QString::fromLatin1(c.category)) << c.period;
    EXPECT_EQ(CommunityFundCategory(QStringLiteral("SINDA"), QStringLiteral("200101")), QStringLiteral("SINDA"));
    const QList<CommunityFundRange> t = publishedFunds();
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("MOSQ"), QStringLiteral("201605"), m("5000")), m("1.00"));
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("MOSQ"), QStringLiteral("201606"), m("5000")), m("19.50"));
    EXPECT_EQ(CommunityFundTableForPeriod(QStringLiteral("201412")), QStringLiteral("CFUND"));
    EXPECT_EQ(CommunityFundTableForPeriod(QStringLiteral("201501")), QStringLiteral("CFUND_NEW"));
}

TEST(CommunityFund, EmployeesStandingAmount)
{
    QList<CommunityFundRange> t;
    t.append({QStringLiteral("CDAC"), m("0"), m("99999"), m("3")});
    t.append({QStringLiteral("UNION"), m("0"), m("99999"), m("8")});
    const QString p = QStringLiteral("202606");
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("CDAC"), p, m("2000"), FundAllowance{m("10")}), m("10"));
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("CDAC"), p, m("2000"), FundAllowance{m("-10")}, true), m("13"));
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("CDAC"), p, m("2000"), FundAllowance{m("2")}), m("3"));
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("UNION"), p, m("2000"), FundAllowance{m("50")}, true), m("8"));
    // Without a wage the standing amount is not taken either.
    EXPECT_EQ(CommunityFundAmount(t, QStringLiteral("CDAC"), p, m("0"), FundAllowance{m("10")}), Money());
}

TEST(CommunityFund, WageBaseOfTheMonth)
{
    FundWageInput in;
    in.cpfOrdinaryWage = m("2500");
    in.otherCyclesOwWage = m("2400");
    in.cpfAdditionalWage = m("100");
    in.nplWage = m("-200");
    // The wages as posted before the levy step, this cycle and the others.
    in.nsOvertime = m("2600");
    in.nsShift = m("100");
    in.otherCyclesNspOt = m("2400");
    // CDAC and the Eurasian fund take the CPF wages; the others the posted
    // wages; both with the no-pay amount.
    for (const char* code : {"CDAC", "EUCF"})
        EXPECT_EQ(FundWageBase(QString::fromLatin1(code), in), m("4800")) << code;
    for (const char* code : {"SINDA", "MOSQ", "OTHER"})
        EXPECT_EQ(FundWageBase(QString::fromLatin1(code), in), m("4900")) << code;
    // A levy-class worker, or a month without CPF wages: the posted wages.
    in.levyClassEmployee = true;
    EXPECT_EQ(FundWageBase(QStringLiteral("CDAC"), in), m("4900"));
    in.levyClassEmployee = false;
    in.cpfOrdinaryWage = in.otherCyclesOwWage = in.cpfAdditionalWage = Money();
    EXPECT_EQ(FundWageBase(QStringLiteral("EUCF"), in), m("4900"));
    in.cpfOrdinaryWage = m("2500");
    in.otherCyclesOwWage = m("2400");
    in.cpfAdditionalWage = m("100");
    in.sindaWageAddition = m("300");
    EXPECT_EQ(FundWageBase(QStringLiteral("SINDA"), in), m("5200"));
    EXPECT_EQ(FundWageBase(QStringLiteral("CDAC"), in), m("4800"));
    in.fundWageAddition = m("50");
    EXPECT_EQ(FundWageBase(QStringLiteral("SINDA"), in), m("4950"));
    EXPECT_EQ(FundWageBase(QStringLiteral("CDAC"), in), m("4850"));
    // Mid-month already deducted 2 of a 2 fund: nothing more.
    EXPECT_EQ(FundAmountForRun(m("2"), m("-2")), Money());
    EXPECT_EQ(FundAmountForRun(m("1.50"), m("-0.50")), m("1.00"));
}

} // namespace
} // namespace velto::statutory
