/*
 * Turns a salary amount into a day rate. UnitRateByPayType branches on the pay type; for the
 * monthly-rated type DayNplRateByFormula picks a one-character code and DayRateByCode runs the
 * matching rule. The rules that work in double are brought to the Money grain once, at the end of
 * DayRateByCode, while the year-hours and period rules stay in integer arithmetic on raw values. A
 * zero or negative amount gives 0 in the divisor rules rather than an error. No state is kept
 * between calls; the divisors come from the PayRuleContext.
 */
#include "payrules/day_rates.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "payrules/work_days.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrules {

namespace {

double units(Money m) { return m.toDouble(); }

} // namespace

double DailyRateByDivisorArg(Money amount, double divisor)
{
    if (amount.raw() <= 0 || divisor <= 0)
        return 0;
    return units(amount) / divisor;
}

double DailyRateBy26(Money amount) { return DailyRateByDivisorArg(amount, 26); }
double DailyRateBy14(Money amount) { return DailyRateByDivisorArg(amount, 14); }
double DailyRateBy24(Money amount) { return DailyRateByDivisorArg(amount, 24); }
double DailyRateBy16(Money amount) { return DailyRateByDivisorArg(amount, 16); }
double DailyRateBy30(Money amount) { return DailyRateByDivisorArg(amount, 30); }
double DailyRateBy21_75(Money amount) { return DailyRateByDivisorArg(amount, 21.75); }

double RateByCountField(const PayRuleContext& ctx, Money amount, bool runDays)
{
    if (amount.raw() <= 0)
        return 0;
    // runDays adds the run's two halves together; otherwise the pay group's own count divides.
    // With halves of 11 and 10 days, 4200 gives 4200 / 21 = 200.
    const Money divisor = runDays ? ctx.firstHalfWorkDays + ctx.secondHalfWorkDays : ctx.payGroupWorkDays;
    if (divisor.raw() <= 0)
        return 0;
    return units(amount) / units(divisor);
}

double DailyRateByYearWorkingDays(const PayRuleContext& ctx, Money amount)
{
    if (amount.raw() <= 0 || ctx.yearWorkingDays.isZero())
        return 0;
    // With 13 paid months and 260 working days, 4000 gives 13 x 4000 / 260 = 200.
    return double(ctx.paidMonthsPerYear) * units(amount) / units(ctx.yearWorkingDays);
}

double DailyRateByWeekDays(const PayRuleContext& ctx, Money amount)
{
    if (amount.raw() <= 0 || ctx.daysPerWeek.raw() <= 0)
        return 0;
    // A year is 12 months of pay spread over 52 weeks: 2600 at 5 days a week gives 31200 / 260 =
    // 120.
    return units(amount) * 12 / (units(ctx.daysPerWeek) * 52);
}

double DailyRateCalendarMonth(const PayRuleContext& ctx, Money amount)
{
    if (amount.raw() <= 0)
        return 0;
    int d = DaysInMonth(ctx.periodMonth(), ctx.periodYear());
    if (d <= 0)
        return 0;
    // Even the shortest month leaves 28 - 4 = 24, so the divisor stays positive after the
    // subtraction.
    if (ctx.settings.variants.dailyRateLessFourRestDays)
        d -= 4;
    return units(amount) / d;
}

Money DailyRateByYearHours(const PayRuleContext& ctx, Money amount)
{
    if (amount.raw() <= 0 || ctx.hoursPerYear.raw() <= 0)
        return Money();
    // Hours appear above and below the line, so their scale cancels and the quotient is already in
    // the amount's raw units. The multiplication comes first, in 128 bits, so that only the final
    // division rounds.
    return scaledQuotient(__int128(amount.raw()) * ctx.dailyHours.raw() * 12, __int128(ctx.hoursPerYear.raw()));
}

QString DayNplRateByFormula(const PayRuleContext& ctx, const QString& kind)
{
    if (kind == QLatin1String("DAILY"))
        return ctx.employee.dayRateCode;
    if (kind == QLatin1String("ABSENT")) {
        // A premium other than "90" or "99" is itself the rate code: "3" divides by 26. One
        // outside the code table ends as 0 in DayRateByCode.
        QString code = ctx.company.premium == QLatin1String("90") ? ctx.employee.nplRateCode : ctx.company.premium;
        if (ctx.company.premium == QLatin1String("99"))
            code = QStringLiteral("A");
        return code;
    }
    return ctx.employee.nplRateCode;
}

Money DayRateByCode(const PayRuleContext& ctx, const QString& code, bool runDays, Money amount)
{
    // This rule already yields Money, so it returns before the double path and its grainFromDouble
    // conversion.
    if (code == QLatin1String("6"))
        return DailyRateByYearHours(ctx, amount);
    double rate = 0;
    if (code == QLatin1String("B"))
        rate = DailyRateByDivisorArg(amount, 20);
    else if (code == QLatin1String("C"))
        rate = DailyRateByDivisorArg(amount, 10);
    else if (code == QLatin1String("A"))
        rate = DailyRateByYearWorkingDays(ctx, amount);
    else if (code == QLatin1String("1"))
        rate = RateByCountField(ctx, amount, runDays);
    else if (code == QLatin1String("2"))
        rate = DailyRateByWeekDays(ctx, amount);
    else if (code == QLatin1String("7"))
        rate = DailyRateBy14(amount);
    else if (code == QLatin1String("0"))
        rate = DailyRateBy24(amount);
    else if (code == QLatin1String("9"))
        rate = DailyRateBy16(amount);
    else if (code == QLatin1String("8"))
        rate = DailyRateBy30(amount);
    else if (code == QLatin1String("3"))
        rate = DailyRateBy26(amount);
    else if (code == QLatin1String("4"))
        rate = DailyRateByDivisorArg(amount, 22);
    else if (code == QLatin1String("5"))
        rate = DailyRateCalendarMonth(ctx, amount);
    else
        return Money();
    return grainFromDouble(rate);
}

Money UnitRateByPayType(const PayRuleContext& ctx, const QString& kind, bool runDays, Money amount)
{
    switch (ctx.payTypeLetter().unicode()) {
    case 'D':
        return amount;
    case 'S':
        return DayRateByCode(ctx, DayNplRateByFormula(ctx, kind), runDays, amount);
    case 'H':
        // Both factors carry the scale, so one Scale is divided out of the product: 8 hours at
        // 15.50 gives 124.00. The rate code plays no part for this pay type.
        return scaledQuotient(__int128(ctx.dailyHours.raw()) * amount.raw(), Money::Scale);
    default:
        return Money();
    }
}

bool IsLeapYear(int year)
{
    // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Money DailyRateByPeriodWorkDays(const PayRuleContext& ctx, Money amount, QDate periodStart, QDate periodEnd)
{
    if (amount.raw() <= 0 || !periodStart.isValid() || !periodEnd.isValid())
        return Money();
    const DayCount workDays = CountCalendarWorkDays(ctx, periodStart, periodEnd);
    if (workDays.raw() <= 0)
        return Money();
    // Two decimals half away from zero, decided on the quotient quantised to
    // 1/10000 of a cent, as the system's RoundDec takes a floating quotient:
    // cents = trunc(nearest(x * 10^6 + 5000) / 10000).
    const __int128 num = __int128(amount.raw()) * 1000000 + __int128(5000) * workDays.raw();
    // Amount and day count share one scale, which cancels. For 3000 over 22 days the quotient is
    // 136368636, the 5000 included.
    const qint64 quantised = scaledQuotient(num, __int128(workDays.raw())).raw();
    // The integer division must come before the multiplication, as it cuts the value to whole
    // cents: 13636, then 1363600 raw, which is 136.36.
    return Money::fromRaw(quantised / 10000 * 100);
}

Money DailyRateTwoPeriodsBack(db::Database& company, const PayRuleContext& ctx, Money amount)
{
    if (amount.raw() <= 0)
        return Money();
    const QString twoBack = common::PrevPeriod(common::PrevPeriod(ctx.period));
    // The pay group's first row of that period in key order.
    db::Query q(company, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P "
                                        "ORDER BY RID")
                             + company.dialect().limit(1));
    q.bind(QStringLiteral("G"), ctx.employee.payGroup);
    q.bind(QStringLiteral("P"), twoBack);
    q.open();
    if (q.eof())
        return Money();
    return DailyRateByPeriodWorkDays(ctx, amount, q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE")));
}

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2)
        return IsLeapYear(year) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    return 31;
}

Money YearsToPeriod(const QString& period, QDate date)
{
    // The day of the month is ignored: period "202403" against any date in June 2022 gives 24291 -
    // 24270 = 21 months, hence 1.75.
    const qint64 months = (period.left(4).toLongLong() * 12 + period.mid(4, 2).toLongLong())
        - (qint64(date.year()) * 12 + date.month());
    return common::RoundDec(2, scaledQuotient(__int128(months) * Money::Scale, 12));
}

} // namespace velto::payrules
