#include "payrules/bonus_helpers.h"

#include "common/values/rounding.h"

namespace velto::payrules {

Money SchemeRangeValue(const std::vector<SchemeRange>& ranges, double years)
{
    for (const SchemeRange& r : ranges)
        if (r.fromRange < years && years <= r.toRange)
            return r.value;
    return Money();
}

Money ServiceBonusByScheme(const std::vector<SchemeRange>& ranges, QDate asAtDate, QDate originalHiredDate,
                           QDate hiredDate, QDate terminationDate, QDate runEndDate)
{
    if (terminationDate.isValid() && terminationDate <= runEndDate)
        return Money();
    const QDate from = originalHiredDate.isValid() ? originalHiredDate : hiredDate;
    const double years = double(from.daysTo(asAtDate)) / 365.0;
    return years >= 1 ? SchemeRangeValue(ranges, years) : Money();
}

Money PayGroupWeeklyBonusAmount(Money hoursPerDay, Money daysPerWeek, Money bonusAmount)
{
    constexpr qint64 s = Money::Scale;
    const Money monthlyHours =
        common::RoundDec(2, scaledQuotient(__int128(hoursPerDay.raw()) * daysPerWeek.raw() * 52, __int128(12) * s));
    const Money hourly = common::RoundDec(2, scaledQuotient(__int128(bonusAmount.raw()) * 12, 2288));
    const Money month = common::RoundDec(2, scaledQuotient(__int128(monthlyHours.raw()) * hourly.raw(), s));
    return common::RoundDec(2, scaledQuotient(__int128(month.raw()) * 12, 52));
}

DayCount LeaveTakenInRange(const std::vector<LeaveTaken>& rows, const QString& leaveCode, QDate fromDate, QDate toDate)
{
    DayCount total;
    for (const LeaveTaken& r : rows)
        if (r.leaveCode == leaveCode && r.approved == QLatin1String("Y") && dateIn(r.date, fromDate, toDate))
            total += r.day + r.hour;
    return total;
}

} // namespace velto::payrules
