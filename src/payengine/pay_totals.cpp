/*
 * Sorts an employee's pay items into totals in one pass, then builds the header totals and the
 * gross and nett wage from them. Code flags and the gross rule steer the gross-side totals; the
 * amount's sign and the code's spelling steer the rest. The same gross rule has to reach each
 * function that takes it, since it picks which totals are read.
 */
#include "payengine/pay_totals.h"

#include "platform/error.h"

namespace velto::payengine {

// Looks only at the code and its flags; SumPayItemTotals tests the amount's sign before it asks.
bool IsNonTaxableAdjustment(const QString& code, const PayCodeFlags* flags)
{
    // IS_TAX is a number column: blank and "0" are both 0.
    return code.startsWith(QLatin1String("@$")) && flags && flags->isTax == 0;
}

PayItemTotals SumPayItemTotals(const QList<PayItem>& items, const PayCodeTable& codes, const QString& grossRule,
                               const QString& empCode, const QString& period, payrules::PayLog& log)
{
    PayItemTotals t;
    const bool ruleG = grossRule == QLatin1String("G");
    const bool ruleBlank = grossRule.trimmed().isEmpty();
    for (const PayItem& item : items) {
        if (!item.amount.isZero() && item.code.isEmpty())
            throw InputError(QStringLiteral("Employee# ") + empCode + QStringLiteral(" Invalid blank Allowance code !"));
        const PayCodeFlags* flags = codes.find(item.code);
        if (flags) {
            // Skipping here, before the sign-based sums, keeps the item out of the nett wage as
            // well as the gross.
            if (flags->isAbsent == QLatin1String("X"))
                continue;
            // Under rule G an "A" item counts with either sign, a blank-flag item only when
            // positive.
            if (ruleG) {
                if (flags->isGross == QLatin1String("A"))
                    t.grossItemsTotalG += item.amount;
                else if (flags->isGross.isEmpty() && item.amount > Money())
                    t.grossItemsTotalG += item.amount;
            } else if (flags->isGross == QLatin1String("A")) {
                t.grossAddItemsTotal += item.amount;
            } else if (flags->isGross == QLatin1String("D")) {
                t.grossDeductItemsTotal += item.amount;
            } else if (!ruleBlank) {
                log.logMessage(QStringLiteral("Employee# ") + empCode + QStringLiteral(" Allowance/Deduction ") + item.code
                               + QStringLiteral(" Undefined Tax GrossWage!"));
            }
        } else if (!item.code.trimmed().isEmpty()) {
            // Only logged: the amount still enters the sign-based totals below.
            log.logMessage(QStringLiteral("Period : ") + period + QStringLiteral("Employee#") + empCode
                           + QStringLiteral(" Undefined Allowance/Deduction : ") + item.code + QStringLiteral(" !"));
        }

        // A non-taxable adjustment stays out of the gross but is still paid,
        // so it goes on to the positive total that the nett wage adds.
        if (item.amount > Money() && IsNonTaxableAdjustment(item.code, flags))
            t.grossAdjustment -= item.amount;
        else if (item.amount < Money()) {
            // Characters two to four, so a negative XNPL1 or XABS matches whatever its first
            // character is.
            const QStringView mark = QStringView(item.code).mid(1, 3);
            if (mark == QLatin1String("NPL") || item.code.startsWith(QLatin1Char('$')) || mark == QLatin1String("ABS"))
                t.grossAdjustment += item.amount;
            t.negativeItemsTotal += item.amount;
        }
        if (item.amount > Money()) {
            // A bonus also enters the positive total, so HeaderTotalsFor takes it off again.
            if (item.code.left(4).toUpper() == QLatin1String("BONU"))
                t.bonusItemsTotal += item.amount;
            t.positiveItemsTotal += item.amount;
        }
    }
    return t;
}

HeaderTotals HeaderTotalsFor(const PayItemTotals& t, const QString& grossRule)
{
    if (grossRule != QLatin1String("G") && !grossRule.trimmed().isEmpty())
        return {t.grossAddItemsTotal - t.bonusItemsTotal, t.grossDeductItemsTotal};
    return {t.positiveItemsTotal - t.bonusItemsTotal, t.negativeItemsTotal};
}

Money GrossWageAmount(const HeaderWageParts& h, const PayItemTotals& t, const QString& grossRule)
{
    const Money common = h.basic + h.totalNpl + h.shiftAmount + h.otAmount + h.restAmount;
    if (grossRule == QLatin1String("G"))
        return common + t.grossItemsTotalG;
    if (!grossRule.trimmed().isEmpty())
        return common + t.grossAddItemsTotal;
    // With basic 2000, allowances of 300 that include a non-taxable 100, and an absence item of
    // -50, the gross is 2000 - 150 + 300 = 2150. The nett wage before CPF is 2250, as the 100 is
    // still paid.
    return common + t.grossAdjustment + t.bonusItemsTotal + h.totalAllowance;
}

Money NettWageAmount(const HeaderWageParts& h, const PayItemTotals& t)
{
    // The bonus is added by itself because the header's allowance total excludes it.
    return h.basic + t.bonusItemsTotal + h.totalNpl + h.shiftAmount + h.otAmount + h.restAmount + h.totalDeduction
        + h.totalAllowance + h.cpfEmployee;
}

} // namespace velto::payengine
