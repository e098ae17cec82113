#include "payrules/income_tax.h"

#include <cstdlib>

namespace velto::payrules {

Money IncomeTaxThreshold(const QString& period)
{
    if (period <= QLatin1String("200802"))
        return Money::fromUnits(1600);
    if (period < QLatin1String("201109"))
        return Money::fromUnits(2000);
    return Money::fromUnits(3500);
}

QString IncomeTaxYear(const QString& period)
{
    return period > QLatin1String("201108") ? QStringLiteral("2012") : QStringLiteral("2011");
}

Money TaxableIncome(Money income, const QString& period)
{
    return income.rounded(0, Rounding::Truncate) - IncomeTaxThreshold(period);
}

IncomeTaxResult IncomeTaxDeduction(Money taxable, const std::vector<IncomeTaxBracket>& brackets, Money otherRunsTax)
{
    double rate = 0;
    Money quickReckoning;
    for (const IncomeTaxBracket& b : brackets) {
        if (b.min <= taxable && taxable <= b.max) {
            rate = b.rate;
            quickReckoning = b.quickReckoning;
            break;
        }
    }
    const Money tax = taxable.mul(rate, 4).div(qint64(100), 2);
    if (tax <= Money())
        return {false, tax};
    Money due = tax - quickReckoning - Money::fromRaw(std::abs(otherRunsTax.raw()));
    if (due < Money())
        due = Money();
    return {true, -due};
}

} // namespace velto::payrules
