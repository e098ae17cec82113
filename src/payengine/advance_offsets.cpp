/*
 * Posts negated amounts so that a later run takes back what earlier runs of the period paid,
 * either as one sum or week by week; a run of another cycle posts nothing.
 */
#include "payengine/advance_offsets.h"

namespace velto::payengine {

Money OffsetOtherCyclePayItems(PayItemStore& items, const RunKey& k, const QString& code, const QString& offsetCode,
                               bool otherCycleItems)
{
    if (k.cycle != QLatin1String("E") || !otherCycleItems)
        return Money();
    const Money paid = items.sumOtherCycles(k.empCode, k.period, code, QStringLiteral("E"));
    // Paid 300 gives an item of -300 and a return of 300; a zero sum writes no item.
    if (!paid.isZero())
        items.setAmount(k, offsetCode, -paid);
    return paid;
}

Money PostWeeklyAdvanceDeductions(PayItemStore& items, const RunKey& k, const QList<WeeklyAdvance>& periodItems,
                                  const WeeklyAdvanceOptions& opt)
{
    const bool runsHere = (k.cycle == QLatin1String("M") && opt.firstHalfHireOrTermination)
        || (k.cycle == QLatin1String("E") && !opt.firstHalfHireOrTermination);
    if (!runsHere)
        return Money();
    for (const WeeklyAdvance& a : periodItems) {
        // The size test matters because text order alone would let "12" through, between "1" and
        // "5".
        if (a.cycle.size() != 1 || a.cycle < QLatin1String("1") || a.cycle > QLatin1String("5"))
            continue;
        if (a.code != opt.advanceCode || a.amount.isZero())
            continue;
        // Week "3" takes the deduction code at index 2.
        const int week = a.cycle.toInt();
        const QString dedCode = week <= opt.deductionCodes.size() ? opt.deductionCodes.at(week - 1) : QString();
        items.setAmount(k, dedCode, -a.amount);
    }
    return Money();
}

} // namespace velto::payengine
