#include "payrules/bonus_rules.h"

#include "common/values/rounding.h"

#include <algorithm>

namespace velto::payrules {

namespace {

Money months(qint64 m) { return Money::fromUnits(m); }
const Money kHalf = Money::fromCents(50);

qint64 monthIndex(QDate d) { return qint64(d.year()) * 12 + d.month(); }

QDate monthStart(QDate d) { return QDate(d.year(), d.month(), 1); }
QDate monthEnd(QDate d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

DayCount workDays(const WorkDayCounter& count, QDate from, QDate to)
{
    if (!count || !from.isValid() || !to.isValid() || from > to)
        return DayCount();
    return count(from, to);
}

// Fewer working days in the part of the month than in the whole month.
bool partMonth(const WorkDayCounter& count, QDate from, QDate to, QDate month)
{
    return workDays(count, from, to) < workDays(count, monthStart(month), monthEnd(month));
}

// A x B x C / D of scaled values; D must not be 0.
Money productRatio(Money a, Money b, Money c, Money d)
{
    return scaledQuotient(__int128(a.raw()) * b.raw() * c.raw(), __int128(Money::Scale) * d.raw());
}

} // namespace

Money MulMoney(Money a, Money b) { return scaledQuotient(__int128(a.raw()) * b.raw(), Money::Scale); }

Money RoundBonusAmount(Money amount, int rounding)
{
    const bool negative = amount.isNegative();
    const Money a = amount.abs();
    const Money whole = Money::fromUnits(a.units());
    const Money cents = a - whole;
    Money r = a;
    switch (rounding) {
    case 2:
        return common::RoundUpWhole(amount);
    case 3:
        r = whole;
        break;
    case 4:
        r = cents > kHalf ? whole + months(1) : cents == kHalf ? whole + kHalf : whole;
        break;
    case 5:
        r = cents.isZero() ? a : cents > kHalf ? whole + months(1) : whole + kHalf;
        break;
    default:
        return amount;
    }
    return negative ? -r : r;
}

BonusCalc BonusCalcOf(const QString& methodText)
{
    const QString t = methodText.trimmed();
    if (t == QLatin1String("None")) return BonusCalc::None;
    if (t == QLatin1String("Service Month")) return BonusCalc::ServiceMonth;
    if (t == QLatin1String("Calendar Days")) return BonusCalc::CalendarDays;
    if (t == QLatin1String("Working Days")) return BonusCalc::WorkingDays;
    if (t == QLatin1String("Working Days[Formula]")) return BonusCalc::WorkingDaysFormula;
    return BonusCalc::Unknown;
}

Money BonusServiceMonths(const BonusServiceInput& in)
{
    const int c = in.cutOff;
    const QDate& t = in.terminated;
    const QDate& h = in.hired;
    Money endIndex = months(monthIndex(in.windowEnd));
    if (t.isValid() && t.year() == in.windowEnd.year() && in.serviceMonth) {
        const Money full = months(monthIndex(t));
        const int d = t.day();
        bool lessOne = false;
        if (c == 50)
            lessOne = d < 16;
        else if (c == 90)
            endIndex = d < 16 ? full - kHalf : full;
        else if (c == 99)
            lessOne = partMonth(in.calendarWorkDays, monthStart(t), t, t);
        else if (c == 31)
            lessOne = d < t.daysInMonth();
        else
            lessOne = c >= d && c != 0 && c != 100;
        if (c != 90)
            endIndex = lessOne ? full - months(1) : full;
    }

    QDate s;
    if (!h.isValid() || h.year() < in.windowStart.year())
        s = in.windowStart;
    else if (h.year() == in.windowStart.year())
        s = h;
    else
        s = t.isValid() ? in.windowStart : h;
    if (!s.isValid())
        return Money();

    const Money n = endIndex - months(monthIndex(s));
    const int d = s.day();
    if (in.halfMonthCustomer) {
        if (d > 16) return n;
        if (d >= 2) return n + kHalf;
        return n + months(1);
    }
    switch (c) {
    case 50:
        return d < 16 ? n + months(1) : n;
    case 90:
        return d < 16 ? n + months(1) : n + kHalf;
    case 99:
        return h.isValid() && partMonth(in.calendarWorkDays, h, monthEnd(s), s) ? n : n + months(1);
    case 31:
        return d <= 1 ? n + months(1) : n;
    default: {
        const int remaining = s.daysInMonth() - d + 1;
        if (in.serviceMonth && c != 0 && c != 100 && remaining < c)
            return n;
        return n + months(1);
    }
    }
}

BonusProrationResult ProrateBonus(const BonusProrationInput& in)
{
    BonusProrationResult r;
    Money b = in.amount;
    const Money f = in.factor;
    const bool leap = QDate::isLeapYear(in.year);
    DayCount q = in.leaveDays;
    switch (in.calc) {
    case BonusCalc::None:
    case BonusCalc::Unknown:
        b = MulMoney(b, f);
        break;
    case BonusCalc::ServiceMonth: {
        Money served = in.serviceMonths > in.base ? in.base : in.serviceMonths;
        if (in.cutOff == 100) {
            const QDate& h = in.hired;
            if (dateIn(h, in.windowStart, in.windowEnd) && partMonth(in.calendarWorkDays, h, monthEnd(h), h))
                q += days(h.day() - 1);
            const QDate& t = in.terminated;
            if (dateIn(t, in.windowStart, in.windowEnd) && partMonth(in.calendarWorkDays, monthStart(t), t, t))
                q += days(t.daysInMonth() - t.day());
        }
        if (!q.isZero())
            served -= common::RoundDec(in.fiveDecimalLeave ? 4 : 2, q.div(30.5));
        r.counted = served;
        b = in.base > served && !in.base.isZero() ? productRatio(b, f, served, in.base) : MulMoney(b, f);
        break;
    }
    case BonusCalc::CalendarDays: {
        const Money yearDays = in.periodical ? in.base : days(leap ? 366 : 365);
        QDate from = std::max(in.windowStart, in.hired.isValid() ? in.hired : in.windowStart);
        QDate to = in.terminated.isValid() ? std::min(in.windowEnd, in.terminated) : in.windowEnd;
        DayCount served = from.isValid() && to.isValid() && from <= to ? days(from.daysTo(to) + 1) : DayCount();
        if (in.periodical) {
            if (served > in.base) served = in.base;
        } else if (served > days(365)) {
            served = days(leap ? 366 : 365);
        }
        served -= q;
        r.counted = served;
        b = yearDays.isZero() ? MulMoney(b, f) : productRatio(b, f, served, yearDays);
        break;
    }
    case BonusCalc::WorkingDays:
    case BonusCalc::WorkingDaysFormula: {
        const WorkDayCounter& count =
            in.calc == BonusCalc::WorkingDays ? in.calendarWorkDays : in.formulaWorkDays;
        const QDate yearStart(in.year, 1, 1);
        const DayCount total = in.periodical ? workDays(count, in.windowStart, in.windowEnd)
                                             : workDays(count, yearStart, QDate(in.year, 12, 31));
        QDate from = in.periodical ? in.windowStart : yearStart;
        if (in.hired.isValid() && in.hired > from) from = in.hired;
        QDate to = in.periodical ? in.windowEnd : QDate(in.year, std::clamp(in.month, 1, 12), 1);
        if (!in.periodical) to = monthEnd(to);
        if (in.terminated.isValid() && in.terminated < to) to = in.terminated;
        DayCount worked = workDays(count, from, to);
        if (worked > days(365))
            worked = days(QDate::isLeapYear(from.year()) || QDate::isLeapYear(to.year()) ? 366 : 365);
        worked -= q;
        r.counted = worked;
        b = total.isZero() ? MulMoney(b, f) : productRatio(b, f, worked, total);
        break;
    }
    }
    r.amount = RoundBonusAmount(common::RoundDec(2, b), in.rounding);
    return r;
}

void ApplyBonusOverride(BonusFigures& f, const BonusOverride& row, bool monthlyRated)
{
    const bool own = row.type == QLatin1String("2");
    f.factor = own ? months(1) : Money();
    if (monthlyRated) {
        if (!row.factor.isZero()) {
            f.factor = row.factor;
        } else {
            f.base = row.fixedAmount;
            if (!own) f.factor = months(1);
        }
    } else {
        if (!row.fixedAmount.isZero()) {
            if (own)
                f.fixedAmount = row.fixedAmount;
            else
                f.base = row.fixedAmount;
        } else {
            f.hourlyFactor = row.hourly;
        }
        f.factor = months(1);
    }
    f.varAmount1 = row.varAmount1;
    f.varAmount2 = row.varAmount2;
}

bool BonusExcluded(const BonusExclusionInput& in)
{
    // The form stores an unchecked exclusion date as the empty day 30/12/1899.
    const auto set = [](QDate d) { return d.isValid() && d > QDate(1899, 12, 30); };
    if (set(in.hiredBefore) && in.hired.isValid() && in.hired > in.hiredBefore)
        return true;
    if (set(in.terminateAfter) && in.terminated.isValid() && in.terminated > in.terminateAfter)
        return true;
    if (in.hired.isValid() && in.windowEnd.isValid() && in.hired > in.windowEnd)
        return true;
    return in.excludeUnconfirmed && in.confirmed.isValid() && in.windowEnd.isValid() && in.confirmed > in.windowEnd;
}

Money SpecialBonusAmount(int bonusPayment, Money bonusAmount, bool monthlyRated, Money oldSalary, Money newSalary)
{
    if (bonusPayment == 3)
        return bonusAmount;
    if (!monthlyRated)
        return Money();
    if (bonusPayment == 1)
        return common::RoundDec(2, MulMoney(oldSalary, bonusAmount).div(qint64(100)));
    if (bonusPayment == 2)
        return common::RoundDec(2, MulMoney(newSalary, bonusAmount).div(qint64(100)));
    return Money();
}

} // namespace velto::payrules
