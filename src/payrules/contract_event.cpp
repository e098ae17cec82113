#include "payrules/contract_event.h"

#include "common/values/rounding.h"
#include "payrules/bonus_rules.h"

namespace velto::payrules {

namespace {

// salary x days / divisor, or 0 with a log line when the divisor is 0.
Money perDivisor(Money salary, DayCount days, Money divisor, const QString& what, const ProrationDivisors& d,
                 const QString& empCode, PayLog* log)
{
    if (divisor.isZero()) {
        if (log)
            log->logMessage(QStringLiteral("Employee# ") + empCode + QStringLiteral(" proration method ") + d.method
                            + QStringLiteral(": ") + what + QStringLiteral(" is 0, the basic piece is 0.00"));
        return Money();
    }
    return scaledQuotient(__int128(salary.raw()) * days.raw(), divisor.raw());
}

} // namespace

Money ProrateByHireTerminateMethod(const ProrationDivisors& d, DayCount days, Money salary, const QString& empCode,
                                   PayLog* log)
{
    if (d.payTypeLetter == QLatin1Char('D'))
        return MulMoney(salary, days);
    if (d.payTypeLetter == QLatin1Char('H'))
        return MulMoney(MulMoney(salary, days), d.dailyHours);
    const QString& m = d.method;
    const auto fixed = [&](qint64 n) { return perDivisor(salary, days, Money::fromUnits(n), QString(), d, empCode, log); };
    if (m == QLatin1String("A"))
        return perDivisor(MulMoney(salary, Money::fromUnits(12)), days, d.yearWorkingDays,
                          QStringLiteral("working days of the year"), d, empCode, log);
    if (m == QLatin1String("1"))
        return perDivisor(salary, days, d.halfMonthWorkDays, QStringLiteral("working days of the month"), d, empCode, log);
    if (m == QLatin1String("2"))
        return perDivisor(MulMoney(salary, Money::fromUnits(12)), days, d.daysPerWeek.mul(qint64(52)),
                          QStringLiteral("days worked per week"), d, empCode, log);
    if (m == QLatin1String("7")) return fixed(14);
    if (m == QLatin1String("0")) return fixed(24);
    if (m == QLatin1String("9")) return fixed(16);
    if (m == QLatin1String("8")) return fixed(30);
    if (m == QLatin1String("3")) return fixed(26);
    if (m == QLatin1String("4")) return fixed(22);
    if (m == QLatin1String("B")) return fixed(20);
    if (m == QLatin1String("C")) return fixed(10);
    if (m == QLatin1String("6"))
        return perDivisor(MulMoney(MulMoney(salary, d.dailyHours), Money::fromUnits(12)), days, d.hoursPerYear,
                          QStringLiteral("working hours of the year"), d, empCode, log);
    if (m == QLatin1String("5"))
        return perDivisor(salary, days, Money::fromUnits(d.daysInMonth), QStringLiteral("days of the month"), d,
                          empCode, log);
    return Money();
}

Money ServiceMonthsWithHalves(QDate end, QDate start)
{
    if (!end.isValid() || !start.isValid())
        return Money();
    Money m = Money::fromUnits(qint64(end.year()) * 12 + end.month() - (qint64(start.year()) * 12 + start.month()) + 1);
    if (end.day() != end.daysInMonth())
        m -= end.day() < 15 ? Money::fromUnits(1) : Money::fromCents(50);
    if (start.day() >= 16)
        m -= Money::fromCents(50);
    return m;
}

ContractEventBasic ProrateContractEventBasic(const ContractEventInput& in, PayLog* log)
{
    ContractEventBasic r;
    const auto count = [&](QDate from, QDate to) {
        return in.workDays && from <= to ? in.workDays(from, to) : DayCount();
    };
    Money a1, a2;
    if (dateIn(in.endEvent, in.runStart, in.runEnd)) {
        const DayCount d1 = count(in.runStart, in.endEvent);
        r.payDays = d1;
        a1 = ProrateByHireTerminateMethod(in.divisors, d1, in.oldSalary, in.empCode, log);
    }
    if (dateIn(in.startEvent, in.runStart, in.runEnd)) {
        const QDate last = dateIn(in.terminated, in.runStart, in.runEnd) ? in.terminated : in.runEnd;
        const DayCount d2 = count(in.startEvent, last);
        r.payDays += d2;
        a2 = ProrateByHireTerminateMethod(in.divisors, d2, in.startEventSalary, in.empCode, log);
    }
    if (in.divisors.payTypeLetter == QLatin1Char('H'))
        r.payDays = MulMoney(r.payDays, in.divisors.dailyHours);
    r.basic = common::RoundDec(2, a1 + a2);
    if (in.midMonthBasic) {
        r.basic -= *in.midMonthBasic;
        r.payDays -= in.midMonthPayDays;
    }
    return r;
}

QDate PreviousSchemeLeaveYearStart(QDate hired, QDate setupEnd, QDate endEvent)
{
    if (!hired.isValid())
        return QDate();
    QDate l = hired;
    int years = 0;
    while (setupEnd.isValid() && hired.addYears(years + 1) <= setupEnd)
        l = hired.addYears(++years);
    if (endEvent.isValid() && l > endEvent && years > 0)
        l = hired.addYears(years - 1);
    return l;
}

DayCount PreviousSchemeLeaveDays(Money serviceMonths, DayCount entitlement, DayCount taken, DayCount broughtForward)
{
    const Money earned = scaledQuotient(__int128(serviceMonths.raw()) * entitlement.raw(), __int128(12) * Money::Scale);
    return common::RoundUpToHalf(earned) - taken + broughtForward;
}

} // namespace velto::payrules
