/*
 * Limits a formula's result by what is left of a yearly maximum. Both caps parse the result text
 * through resultAmount, compute in Money and format the outcome as text; no totals are kept here,
 * so each call depends on its arguments alone.
 */
#include "payrules/formula_caps.h"

#include "common/date_routines.h"
#include "common/format.h"
#include "platform/error.h"

namespace velto::payrules {

namespace formula_caps_detail {

Money resultAmount(const QString& resultText)
{
    return Money::fromDouble(common::strToFloat(resultText));
}

} // namespace formula_caps_detail

QString BenefitFromPeriod(const QString& period)
{
    // For a January period the window ends before it starts, "202401" to "202312", so it holds no
    // period.
    return period.left(4) + QStringLiteral("01");
}

QString BenefitToPeriod(const QString& period)
{
    return common::PrevPeriod(period);
}

Money BenefitCappingLimit(const QString& setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty()) return Money();
    return Money::parseOrThrow(text);
}

Money BenefitCappedAmount(Money limit, Money yearToDate, Money periodTaken, Money amount)
{
    const Money balance = limit - yearToDate;
    if (balance <= Money()) return Money();
    // With limit 1000, 700 paid this year and 100 this period, the balance is 300: an amount of
    // 150 passes whole, while 250 is cut to 200.
    if (balance - (periodTaken + amount) > Money()) return amount;
    return balance - periodTaken;
}

QString InsurancePlan(const QString& resultText, Money limit, Money yearToDate)
{
    const Money capped = BenefitCappedAmount(limit, yearToDate, Money(), formula_caps_detail::resultAmount(resultText));
    return common::formatMoney(QStringLiteral("0.00"), capped);
}

EsppCap DOESPP(const QString& resultText, Money maxAmount, Money yearToDate, const QString& fromPeriod,
               const QString& toPeriod)
{
    const Money ytd = yearToDate.abs();
    const Money cur = formula_caps_detail::resultAmount(resultText).abs();
    const Money balance = maxAmount - ytd;
    EsppCap out;
    out.trace = common::formatText(
        QStringLiteral("MAX$ : %8.2f  YTD$ : %8.2f  CUR.AMT : %8.2f  BALANCE : %8.2f From Period : %S To Period : %S"),
        {maxAmount, ytd, cur, balance, fromPeriod, toPeriod});
    Money capped;
    if (balance > Money()) capped = balance < cur ? balance : cur;
    // The sign was dropped for the comparison and is restored from the text: maximum 1000, year to
    // date -900 and result "-150" give "-100.00".
    if (resultText.startsWith(QLatin1Char('-'))) capped = -capped;
    out.text = common::formatMoney(QStringLiteral("0.00"), capped);
    return out;
}

} // namespace velto::payrules
