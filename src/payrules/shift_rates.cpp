/*
 * Picks a job-grade shift rate with fallbacks, and averages monthly shift totals.
 */
#include "payrules/shift_rates.h"

namespace velto::payrules {

Money JobGradeShiftRate(const QString& grade, const std::optional<Money>& gradeRate)
{
    if (grade == QLatin1String("NONE"))
        return Money();
    if (!gradeRate || gradeRate->isZero())
        return Money::fromUnits(1);
    return *gradeRate;
}

Money AverageOfShiftMonths(const std::vector<Money>& monthTotals)
{
    Money sum;
    qint64 months = 0;
    for (const Money& total : monthTotals) {
        sum += total;
        // Months at or below zero still enter the sum but not the divisor: 100, 0 and 50 average
        // 75.
        if (total.raw() > 0)
            ++months;
    }
    if (months == 0)
        return sum;
    return sum.div(months, 4);
}

} // namespace velto::payrules
