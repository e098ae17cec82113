#include "payengine/increment_basic.h"

#include "common/values/rounding.h"
#include "payrules/day_rates.h"
#include "payrules/work_days.h"

namespace velto::payengine {

using payrules::CountCalendarWorkDays;
using payrules::scaledQuotient;

namespace {

constexpr qint64 S = Money::Scale;

Money quotientOrZero(__int128 num, __int128 den)
{
    return den == 0 ? Money() : scaledQuotient(num, den);
}

bool terminatedWithin(const PayRuleContext& ctx, QDate from, QDate to)
{
    return payrules::dateIn(ctx.employee.terminationDate, from, to);
}

Money toCents(Money p1, Money p2) { return common::RoundDec(2, p1 + p2); }

void lessMidMonth(PeriodBasic& r, const std::optional<MidMonthRecord>& midMonth)
{
    if (!midMonth)
        return;
    r.basic -= midMonth->basic;
    r.payDays -= midMonth->payDays;
}

} // namespace

Money ProrateByRateCode(const PayRuleContext& ctx, DayCount units, Money salary)
{
    const __int128 su = __int128(salary.raw()) * units.raw();
    if (ctx.isDailyRated())
        return scaledQuotient(su, S);
    if (ctx.isHourlyRated())
        return scaledQuotient(su * ctx.dailyHours.raw(), __int128(S) * S);

    const QString& code = ctx.company.hireTerminateProrate;
    if (code == QLatin1String("A"))
        return quotientOrZero(su * 12, ctx.yearWorkingDays.raw());
    if (code == QLatin1String("1"))
        return quotientOrZero(su, (ctx.firstHalfWorkDays + ctx.secondHalfWorkDays).raw());
    if (code == QLatin1String("2"))
        return quotientOrZero(su * 12, __int128(ctx.daysPerWeek.raw()) * 52);
    if (code == QLatin1String("6"))
        return quotientOrZero(su * ctx.dailyHours.raw() * 12, __int128(ctx.hoursPerYear.raw()) * S);
    if (code == QLatin1String("5"))
        return quotientOrZero(su, __int128(payrules::DaysInMonth(ctx.periodMonth(), ctx.periodYear())) * S);
    static const struct { char code; int divisor; } fixed[] = {
        {'7', 14}, {'0', 24}, {'9', 16}, {'8', 30}, {'3', 26}, {'4', 22}, {'B', 20}, {'C', 10}};
    if (code.size() == 1)
        for (const auto& f : fixed)
            if (code.at(0) == QLatin1Char(f.code))
                return scaledQuotient(su, __int128(f.divisor) * S);
    return Money();
}

PeriodBasic ProrateMidMonthBasicForIncrement(const PayRuleContext& ctx)
{
    const QDate s0 = ctx.runStartDate;
    const QDate mid = ctx.runMidDate;
    const QDate c = ctx.salaryEffectiveDate;
    const QDate t = ctx.employee.terminationDate;
    PeriodBasic r;
    Money p1, p2;
    if (terminatedWithin(ctx, s0, mid)) {
        r.payDays = CountCalendarWorkDays(ctx, s0, t);
        if (t >= c) {
            p1 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, s0, c.addDays(-1)), ctx.lastMonthSalary);
            p2 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, c, t), ctx.monthSalary);
        } else {
            p1 = ProrateByRateCode(ctx, r.payDays, ctx.lastMonthSalary);
        }
    } else {
        r.payDays = CountCalendarWorkDays(ctx, s0, mid);
        p1 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, s0, c.addDays(-1)), ctx.lastMonthSalary);
        p2 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, c, mid), ctx.monthSalary);
    }
    r.basic = toCents(p1, p2);
    return r;
}

PeriodBasic ProrateBasicForNewHireIncrement(const PayRuleContext& ctx, const std::optional<MidMonthRecord>& midMonth)
{
    const QDate h = ctx.employee.hiredDate;
    const QDate c = ctx.salaryEffectiveDate;
    const QDate t = ctx.employee.terminationDate;
    const QDate end = terminatedWithin(ctx, ctx.runStartDate, ctx.runEndDate) ? t : ctx.runEndDate;
    PeriodBasic r;
    Money p1, p2;
    r.payDays = CountCalendarWorkDays(ctx, h, end);
    if (end == t && t < c) {
        p1 = ProrateByRateCode(ctx, r.payDays, ctx.lastMonthSalary);
    } else {
        // A hire on the day the salary takes effect has no first segment.
        if (h <= c.addDays(-1))
            p1 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, h, c.addDays(-1)), ctx.lastMonthSalary);
        p2 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, c, end), ctx.monthSalary);
    }
    r.basic = toCents(p1, p2);
    lessMidMonth(r, midMonth);
    return r;
}

PeriodBasic ProrateBasicForTerminationIncrement(const PayRuleContext& ctx, const std::optional<MidMonthRecord>& midMonth)
{
    const QDate s0 = ctx.runStartDate;
    const QDate c = ctx.salaryEffectiveDate;
    const QDate t = ctx.employee.terminationDate;
    const Money s1 = s0 != c ? ctx.lastMonthSalary : ctx.monthSalary;
    PeriodBasic r;
    Money p1, p2;
    if (t >= c) {
        p1 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, s0, c.addDays(-1)), s1);
        p2 = ProrateByRateCode(ctx, CountCalendarWorkDays(ctx, c, t), ctx.monthSalary);
        r.payDays = CountCalendarWorkDays(ctx, s0, t);
    } else {
        r.payDays = CountCalendarWorkDays(ctx, s0, t);
        p1 = ProrateByRateCode(ctx, r.payDays, s1);
    }
    if (ctx.isHourlyRated())
        r.payDays = scaledQuotient(__int128(r.payDays.raw()) * ctx.dailyHours.raw(), S);
    r.basic = toCents(p1, p2);
    lessMidMonth(r, midMonth);
    return r;
}

} // namespace velto::payengine
