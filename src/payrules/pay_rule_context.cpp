#include "payrules/pay_rule_context.h"

#include "common/values/rounding.h"

#include <algorithm>
#include <cmath>

namespace velto::payrules {

EmployeeCalendar::EmployeeCalendar(std::vector<CalendarDay> rows)
    : rows_(std::move(rows))
{
    // The run reads the days in date order already: checking costs a
    // compare a day, where the stable sort takes a buffer and moves every
    // day's text through it.
    const auto byDate = [](const CalendarDay& a, const CalendarDay& b) { return a.date < b.date; };
    if (!std::is_sorted(rows_.begin(), rows_.end(), byDate))
        std::stable_sort(rows_.begin(), rows_.end(), byDate);
}

qsizetype EmployeeCalendar::indexOf(QDate date) const
{
    auto it = std::lower_bound(rows_.begin(), rows_.end(), date,
        [](const CalendarDay& row, QDate d) { return row.date < d; });
    if (it == rows_.end() || it->date != date)
        return -1;
    return it - rows_.begin();
}

int PayRuleContext::periodYear() const { return period.left(4).toInt(); }
int PayRuleContext::periodMonth() const { return period.mid(4, 2).toInt(); }

QChar PayRuleContext::payTypeLetter() const
{
    return employee.payType.isEmpty() ? QChar() : employee.payType.at(0);
}

void PayRuleContext::logMessage(const QString& message) const
{
    if (log)
        log->logMessage(message);
}

Money grainFromDouble(double units)
{
    const double scaled = std::nearbyint(units * double(Money::Scale));
    if (!std::isfinite(scaled))
        throw Error(QStringLiteral("Amount out of range"));
    return Money::fromRaw(qint64(scaled));
}

Money scaledQuotient(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    const __int128 twice = r * 2;
    if (twice > den || (twice == den && (q % 2) != 0))
        q += num < 0 ? -1 : 1;
    return Money::fromRaw(qint64(q));
}

Money PensionSchemeAmount(const RuleEmployee& employee, Money amount)
{
    if (employee.benefitScheme == QLatin1String("$PEN"))
        return common::RoundDec(2, scaledQuotient(__int128(amount.raw()) * 80, 100));
    return common::RoundDec(2, amount);
}

bool dateIn(QDate date, QDate from, QDate to)
{
    return date.isValid() && from.isValid() && to.isValid() && from <= date && date <= to;
}

} // namespace velto::payrules
