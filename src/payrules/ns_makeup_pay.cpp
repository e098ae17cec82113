#include "payrules/ns_makeup_pay.h"

#include <algorithm>

namespace velto::payrules {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// a × b / c of raw values, half away from zero to cents (c not 0).
Money mulDivToCents(Money a, Money b, Money c)
{
    const __int128 num = __int128(a.raw()) * __int128(b.raw());
    const __int128 den = __int128(c.raw()) * 100; // the quotient in cents
    const bool negative = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num;
    const __int128 d = den < 0 ? -den : den;
    __int128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    const qint64 cents = qint64(negative ? -q : q);
    return Money::fromCents(cents);
}

} // namespace

int MonthsOfService(const QString& period, QDate hired)
{
    const int year = period.left(4).toInt();
    const int month = period.mid(4, 2).toInt();
    if (!hired.isValid())
        return year * 12 + month;
    return (year * 12 + month) - (hired.year() * 12 + hired.month()) + 1;
}

bool HasFourteenMonths(const QString& period, QDate hired) { return MonthsOfService(period, hired) >= 14; }

QDate NsWindowEnd(QDate firstDay)
{
    const QDate month = QDate(firstDay.year(), firstDay.month(), 1).addMonths(-2);
    return month.addMonths(1).addDays(-1);
}

Money NsAdditionalWageTotal(const std::vector<NsWindowMonth>& window, bool fourteenMonths)
{
    if (!fourteenMonths)
        return Money();
    int present = 0, withAw = 0;
    std::vector<Money> amounts;
    for (const NsWindowMonth& m : window) {
        if (m.present) {
            ++present;
            amounts.push_back(m.additionalWage);
        }
        if (m.present && !m.additionalWage.isZero())
            ++withAw;
    }
    if (present < 12 || withAw < 9)
        return Money();
    std::sort(amounts.begin(), amounts.end(), [](Money a, Money b) { return a > b; });
    Money total;
    for (size_t i = 2; i < amounts.size(); ++i)
        total += amounts[i];
    return total;
}

Money NsWorkDays(const std::vector<NsCalendarDay>& days, bool everyCalendarDay)
{
    Money total;
    for (const NsCalendarDay& d : days) {
        if (everyCalendarDay || d.workCode == QLatin1String("F"))
            total += Money::fromUnits(1);
        else if (d.workCode == QLatin1String("H"))
            total += Money::fromRaw(5000);
    }
    return total;
}

NsPartPay NsPartAmounts(Money days, Money ordinaryWage, Money awTotal, Money workDays)
{
    NsPartPay p;
    p.averageAw = awTotal.div(qint64(10), 2);
    if (workDays.isZero()) {
        p.noWorkDays = true;
        return p;
    }
    p.ordinaryPart = mulDivToCents(days, ordinaryWage, workDays);
    p.additionalPart = mulDivToCents(days, p.averageAw, workDays);
    return p;
}

int NsCalendarDays(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid())
        return 0;
    const qint64 n = first.daysTo(last) + 1;
    return n < 0 ? 0 : int(n);
}

QString NsMonthLabel(const QString& period)
{
    const int month = period.mid(4, 2).toInt();
    if (month < 1 || month > 12)
        return QString();
    return QLatin1String(kMonths[month - 1]) + QLatin1Char(' ') + period.mid(2, 2);
}

QString NsLongMonthLabel(QDate date)
{
    if (!date.isValid())
        return QString();
    return QLatin1String(kMonths[date.month() - 1]) + QLatin1Char(' ') + QString::number(date.year());
}

} // namespace velto::payrules
