/*
 * Independent calculations for runs that pay a single kind of item, with no state kept between
 * calls. For an advance, the amount is worked out first, then rounded, then split into
 * instalments.
 */
#include "payrules/run_item_rules.h"

#include "common/values/rounding.h"
#include "payrules/bonus_rules.h"

namespace velto::payrules {

Money VizAmount(int vizMonths, Money nvcAccumulated) { return nvcAccumulated.mul(qint64(vizMonths)).rounded(2); }

bool ServiceAnniversaryInPeriod(QDate hired, int years, const QString& period)
{
    if (!hired.isValid())
        return false;
    // Hired 1 March 2020 with 5 years gives 28 February 2025, so the period is 202502 and not
    // 202503.
    const QDate anniversary = hired.addYears(years).addDays(-1);
    return anniversary.toString(QStringLiteral("yyyyMM")) == period;
}

Money AdvanceAmount(const QString& payMode, Money payAmount, Money base)
{
    if (payMode == QLatin1String("P"))
        return MulMoney(base, payAmount).div(qint64(100), 2);
    return payAmount;
}

Money RoundAdvance(Money amount, int rounding)
{
    if (rounding == 1)
        return common::RoundUpWhole(amount);
    if (rounding != 2)
        return amount;
    // Rounding works on the absolute value and restores the sign, so 1235 becomes 1240 and -1235
    // becomes -1240.
    const bool negative = amount.isNegative();
    const qint64 whole = amount.abs().units();
    const qint64 digit = whole % 10;
    const Money r = Money::fromUnits(whole - digit + (digit >= 5 ? 10 : 0));
    return negative ? -r : r;
}

std::vector<AdvanceInstalment> AdvanceInstalments(Money advance, int n, int runYear, int runMonth)
{
    std::vector<AdvanceInstalment> out;
    if (n == 5) {
        out.push_back({runMonth, runYear, advance});
        return out;
    }
    if (n < 1 || n > 4)
        return out;
    // 100.00 over 3 months gives 33.33 each; the first instalment becomes 33.34, so the parts add
    // up to the advance exactly.
    const Money each = advance.div(qint64(n), 2);
    int month = runMonth;
    int year = runYear;
    for (int i = 0; i < n; ++i) {
        // The month advances before use, so a run in November with n = 3 yields December, January
        // and February.
        if (++month > 12) {
            month = 1;
            ++year;
        }
        out.push_back({month, year, i == 0 ? advance - each.mul(qint64(n - 1)) : each});
    }
    return out;
}

bool SpecialAdvanceSkips(QDate hired, int periodYear, int periodMonth, const QString& runCode)
{
    if (!hired.isValid())
        return false;
    if (hired.year() == periodYear && hired.month() == periodMonth)
        return true;
    // Going through a real date carries the year: for January 2025 it gives December 2024.
    const QDate before = QDate(periodYear, periodMonth, 1).addMonths(-1);
    return runCode == QLatin1String("1") && hired.year() == before.year() && hired.month() == before.month()
        && hired.day() >= 16;
}

} // namespace velto::payrules
