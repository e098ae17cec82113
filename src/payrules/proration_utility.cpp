/*
 * Reduces one allowance amount either by the share of days it covers in a period or by a
 * leave-based percentage. Both computations first clamp the allowance's dates to the period and
 * keep their intermediate values in members, which the accessors then report. The calendar is held
 * as a plain pointer, so it must outlive the object.
 */
#include "payrules/proration_utility.h"

#include "common/rounding.h"

#include <utility>

namespace velto::payrules {

ProrateUtility::ProrateUtility(ProrateRecord record, const EmployeeCalendar* calendar)
    : r_(std::move(record))
    , calendar_(calendar)
{
}

// A date outside the period, on either side, is replaced by the bound.
QDate ProrateUtility::clampToPeriod(QDate bound, QDate date) const
{
    return dateIn(date, r_.periodStart, r_.periodEnd) ? date : bound;
}

DayCount ProrateUtility::daysInRange(QDate from, QDate to) const
{
    // Both ends count, so equal dates make one calendar day, and a reversed range counts as zero.
    if (!from.isValid() || !to.isValid() || from > to)
        return DayCount();
    if (r_.calendarKind == QLatin1String("C"))
        return days(from.daysTo(to) + 1);
    if (r_.calendarKind != QLatin1String("W") || !calendar_)
        return DayCount();
    qint64 raw = 0;
    for (const CalendarDay& day : calendar_->rows()) {
        if (day.date < from || day.date > to)
            continue;
        // Raw 10000 is one day; rows with other work codes add nothing.
        if (day.workCode == QLatin1String("F"))
            raw += 10000;
        else if (day.workCode == QLatin1String("H"))
            raw += 5000;
    }
    return Money::fromRaw(raw);
}

std::optional<Money> ProrateUtility::ProrateByCalendar()
{
    effectiveStart_ = clampToPeriod(r_.periodStart, r_.effectiveDate);
    effectiveEnd_ = clampToPeriod(r_.periodEnd, r_.endDate);
    workedDays_ = daysInRange(effectiveStart_, effectiveEnd_);
    totalDays_ = daysInRange(r_.periodStart, r_.periodEnd);
    // Guards the division below; the day members are already set by then.
    if (totalDays_.raw() <= 0)
        return std::nullopt;
    // The 128-bit product keeps two raw values from overflowing. Example: 5 of 20 days of 1000.00
    // gives 250.00.
    return common::RoundDec(2, scaledQuotient(__int128(workedDays_.raw()) * r_.fullAmount.raw(), totalDays_.raw()));
}

Money ProrateUtility::AllocatedPercentage(const std::vector<LeaveDaysRange>& ranges, DayCount days)
{
    // Both limits are inclusive, so where ranges touch or overlap the earlier entry wins.
    for (const LeaveDaysRange& range : ranges)
        if (range.from <= days && days <= range.to)
            return range.percentage;
    return Money();
}

Money ProrateUtility::LeaveDaysPercentage(const std::vector<LeaveDaysRange>& ranges, DayCount approvedLeaveDays)
{
    effectiveStart_ = clampToPeriod(r_.periodStart, r_.effectiveDate);
    effectiveEnd_ = clampToPeriod(r_.periodEnd, r_.endDate);
    Money amount = r_.fullAmount;
    // Joining or leaving within the month forfeits the allowance.
    if (dateIn(r_.hiredDate, r_.periodStart, r_.periodEnd) || dateIn(r_.terminationDate, r_.periodStart, r_.periodEnd))
        amount = Money();
    // Looked up even when the amount is forfeited, so percentage() still reports it.
    percentage_ = AllocatedPercentage(ranges, approvedLeaveDays);
    return common::RoundDec(2, scaledQuotient(__int128(amount.raw()) * percentage_.raw(), __int128(100) * Money::Scale));
}

} // namespace velto::payrules
