// The monthly income tax: threshold and bracket set by period, the whole
// part of the income taxed by the first bracket that holds it, and the
// other runs' tax taken off without ever turning the deduction positive.

#include "payrules/income_tax.h"

#include "support/qt_print.h"

#include "misc_values.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {

using velto::test::mm;

std::vector<IncomeTaxBracket> brackets2012()
{
    return {{mm("0"), mm("1500"), 3, mm("0")},
            {mm("1500.01"), mm("4500"), 10, mm("105")},
            {mm("4500.01"), mm("9000"), 20, mm("555")}};
}

TEST(IncomeTax, ThresholdAndTaxYearFollowThePeriod)
{
    struct Case {
        const char* period;
        const char* threshold;
        const char* year;
    } cases[] = {
        {"200801", "1600.00", "2011"}, {"200802", "1600.00", "2011"}, {"200803", "2000.00", "2011"},
        {"201108", "2000.00", "2011"}, {"201109", "3500.00", "2012"}, {"202604", "3500.00", "2012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(IncomeTaxThreshold(QString::fromLatin1(c.period)).toString(2), QString::fromLatin1(c.threshold));
        EXPECT_EQ(IncomeTaxYear(QString::fromLatin1(c.period)), QString::fromLatin1(c.year));
    }
}

TEST(IncomeTax, TaxableIsTheWholeIncomeAboveTheThreshold)
{
    EXPECT_EQ(TaxableIncome(mm("5000.75"), QStringLiteral("201109")), mm("1500"));
    EXPECT_EQ(TaxableIncome(mm("5000.99"), QStringLiteral("200802")), mm("3400"));
    EXPECT_EQ(TaxableIncome(mm("5000.99"), QStringLiteral("200803")), mm("3000"));
    EXPECT_EQ(TaxableIncome(mm("3000"), QStringLiteral("201109")), mm("-500"));
}

TEST(IncomeTax, DeductionByBracket)
{
    struct Case {
        const char* label;
        const char* taxable;
        const char* otherRuns;
        bool posts;
        const char* amount;
    } cases[] = {
        // 5,000.75 in 201109: taxable 1,500 at 3 %.
        {"first bracket, upper bound", "1500", "0", true, "-45.00"},
        {"second bracket less quick reckoning", "3000", "0", true, "-195.00"},
        {"third bracket", "5000", "0", true, "-445.00"},
        // The mid-month run already took 45.00.
        {"reduced by the other runs", "1500", "-45", true, "0.00"},
        {"never positive", "1500", "-60", true, "0.00"},
        {"other runs as a positive sum", "3000", "95", true, "-100.00"},
        // Below every bracket: nothing posted.
        {"below every bracket", "-500", "0", false, "0.00"},
        {"above every bracket", "9500", "0", false, "0.00"},
        {"zero", "0", "0", false, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const IncomeTaxResult r = IncomeTaxDeduction(mm(c.taxable), brackets2012(), mm(c.otherRuns));
        EXPECT_EQ(r.posts, c.posts);
        EXPECT_EQ(r.amount.toString(2), QString::fromLatin1(c.amount));
    }
}

TEST(IncomeTax, FirstMatchingBracketInOrderWins)
{
    // Overlapping rows: the first in the table's order decides.
    const std::vector<IncomeTaxBracket> rows = {{mm("0"), mm("2000"), 5, mm("0")}, {mm("1000"), mm("3000"), 10, mm("0")}};
    EXPECT_EQ(IncomeTaxDeduction(mm("1500"), rows, Money()).amount.toString(2), QStringLiteral("-75.00"));
    // A fractional rate is taken to cents half away from zero:
    // 1,235 × 2.5 % = 30.875.
    const std::vector<IncomeTaxBracket> odd = {{mm("0"), mm("5000"), 2.5, mm("0")}};
    EXPECT_EQ(IncomeTaxDeduction(mm("1235"), odd, Money()).amount.toString(2), QStringLiteral("-30.88"));
}

} // namespace
