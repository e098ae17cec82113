#pragma once
// The monthly individual income tax of one customer's employees: the
// whole part of the month's income above a threshold, taxed by the first
// progressive bracket it falls in, less the bracket's quick-reckoning
// deduction and the tax the period's other runs already took.

#include "platform/money.h"

#include <QString>

#include <vector>

namespace velto::payrules {

struct IncomeTaxBracket {
    Money min;           // TAX_MIN, inclusive
    Money max;           // TAX_MAX, inclusive
    double rate = 0;     // percent
    Money quickReckoning;
};

// The monthly threshold of the period "YYYYMM": 1,600.00 up to 200802,
// 2,000.00 before 201109, 3,500.00 from 201109.
Money IncomeTaxThreshold(const QString& period);
// The bracket set of the period: "2012" after 201108, else "2011".
QString IncomeTaxYear(const QString& period);
// The whole part of the income (fractions cut off) less the threshold.
Money TaxableIncome(Money income, const QString& period);

struct IncomeTaxResult {
    // Whether the run posts the deduction (the bracket's tax is above 0).
    bool posts = false;
    // The deduction to post (negative or 0) when posts; otherwise the
    // bracket's tax (0 or below).
    Money amount;
};

// The run's deduction: taxable × the rate of the first bracket (in the
// given order) that holds it, to cents; above 0 it is reduced by the
// quick-reckoning amount and by what the other runs of the period took
// (their "IIT" items, as a positive or negative sum), and never below 0.
IncomeTaxResult IncomeTaxDeduction(Money taxable, const std::vector<IncomeTaxBracket>& brackets, Money otherRunsTax);

} // namespace velto::payrules
