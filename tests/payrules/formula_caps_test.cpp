// The benefit cap and the ESPP cap of formula results.

#include "payrules/formula_caps.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {
Money units(qint64 u) { return Money::fromUnits(u); }
} // namespace

TEST(FormulaCaps, BenefitCappedAmount)
{
    const struct {
        qint64 limit, ytd, taken, amount, expected;   // cents
    } cases[] = {
        {120000, 100000, 0, 30000, 20000},    // more than is left: what is left
        {120000, 100000, 0, 15000, 15000},    // within: as it is
        {120000, 120000, 0, 30000, 0},        // nothing left
        {120000, 130000, 0, 30000, 0},        // over already
        {120000, 100000, 0, 20000, 20000},    // exactly what is left
        {120000, 100000, 5000, 10000, 10000}, // taken this period counts against the balance
        {120000, 100000, 5000, 15000, 15000},
        {120000, 100000, 5000, 16000, 15000},
        {120000, 0, 0, 1, 1},
        {0, 0, 0, 100, 0},                    // no limit set: nothing may be paid
    };
    for (const auto& c : cases)
        EXPECT_EQ(BenefitCappedAmount(Money::fromCents(c.limit), Money::fromCents(c.ytd), Money::fromCents(c.taken),
                                      Money::fromCents(c.amount)),
                  Money::fromCents(c.expected))
            << c.limit << " " << c.ytd << " " << c.taken << " " << c.amount;

    EXPECT_EQ(InsurancePlan(QStringLiteral("300"), units(1200), units(1000)), QStringLiteral("200.00"));
    EXPECT_EQ(InsurancePlan(QStringLiteral("150"), units(1200), units(1000)), QStringLiteral("150.00"));
    EXPECT_EQ(InsurancePlan(QStringLiteral("300"), units(1200), units(1200)), QStringLiteral("0.00"));
    EXPECT_EQ(InsurancePlan(QStringLiteral("37.555"), units(1200), units(0)), QStringLiteral("37.56"));
    EXPECT_THROW(InsurancePlan(QStringLiteral("True"), units(1200), units(0)), InputError);
}

TEST(FormulaCaps, BenefitYearWindow)
{
    const struct {
        const char* period;
        const char* from;
        const char* to;
    } cases[] = {{"202405", "202401", "202404"}, {"202412", "202401", "202411"}, {"202401", "202401", "202312"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BenefitFromPeriod(QString::fromLatin1(c.period)), QString::fromLatin1(c.from));
        EXPECT_EQ(BenefitToPeriod(QString::fromLatin1(c.period)), QString::fromLatin1(c.to));
    }
}

TEST(FormulaCaps, EsppYearlyCap)
{
    const struct {
        const char* result;
        qint64 max, ytd;   // units
        const char* expected;
    } cases[] = {
        {"-300", 5000, 4900, "-100.00"},
        {"-300", 5000, -4900, "-100.00"},   // the year to date counts by its size
        {"300", 5000, 4900, "100.00"},
        {"-50", 5000, 4900, "-50.00"},
        {"-300", 5000, 5000, "0.00"},
        {"-300", 5000, 5200, "0.00"},
        {"-300.5", 5000, 0, "-300.50"},
        {"0", 5000, 0, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DOESPP(QString::fromLatin1(c.result), units(c.max), units(c.ytd), QStringLiteral("202401"),
                         QStringLiteral("202404"))
                      .text,
                  QString::fromLatin1(c.expected))
            << c.result << " " << c.max << " " << c.ytd;

    const EsppCap cap = DOESPP(QStringLiteral("-300"), units(5000), units(4900), QStringLiteral("202401"),
                               QStringLiteral("202404"));
    EXPECT_EQ(cap.trace, QStringLiteral("MAX$ :  5000.00  YTD$ :  4900.00  CUR.AMT :   300.00  BALANCE :   100.00 "
                                        "From Period : 202401 To Period : 202404"));
    EXPECT_THROW(DOESPP(QStringLiteral(""), units(5000), units(0), QString(), QString()), InputError);
}
