/*
 * Computes basic pay for a run by counting calendar work days and multiplying them by the salary.
 * The run code picks a date range, which is then narrowed to the hire and termination dates. If
 * the salary changed inside the range, the days are split at the effective date: the earlier part
 * becomes a separate item at last month's salary and the later part is the basic itself.
 */
#include "payrules/semi_monthly_basic.h"

#include "common/values/rounding.h"
#include "payrules/hire_proration.h"
#include "payrules/work_days.h"

namespace velto::payrules {

namespace {

// hours factor x salary x days, to cents.
Money rangeAmount(DayCount hoursFactor, Money salary, DayCount daysWorked)
{
    // Three scaled factors are multiplied, so dividing by the scale twice leaves one scaled
    // amount. Rounding happens once, at the end.
    return common::RoundDec(2, scaledQuotient(__int128(hoursFactor.raw()) * salary.raw() * daysWorked.raw(),
                                              __int128(Money::Scale) * Money::Scale));
}

} // namespace

RangeBasic BasicForRange(const PayRuleContext& ctx, const std::vector<CareerRow>& rows, QDate start, QDate end)
{
    // Hourly-rated employees are paid days times daily hours; for others the factor is 1.
    const DayCount hoursFactor = ctx.isHourlyRated() ? ctx.dailyHours : days(1);
    const bool hired = HiredWithinRange(ctx, start, end);
    const bool terminated = ProrationRuleByRun(ctx, start, end);
    const bool increment = HasIncrementInRangeByProgression(rows, start, end);
    const QDate h = ctx.employee.hiredDate;
    const QDate t = ctx.employee.terminationDate;
    const QDate c = ctx.salaryEffectiveDate;

    DayCount daysBefore, daysAfter;
    Money amountBefore, amountAfter;
    // An employee hired in the range and not terminated is not split: all days from the hire date
    // are paid at the current salary.
    if (increment && !(hired && !terminated)) {
        if (hired && terminated) {
            start = h;
            end = t;
        } else if (terminated) {
            end = t;
        }
        // Employment ended before the new salary took effect, so every day is at the old salary
        // and daysAfter stays zero.
        if (terminated && !hired && t < c) {
            daysBefore = CountCalendarWorkDays(ctx, start, t);
        } else {
            // The effective date itself belongs to the new salary. For a range of 1 to 15 with a
            // change on the 8th, days 1 to 7 are old and 8 to 15 new.
            daysBefore = CountCalendarWorkDays(ctx, start, c.addDays(-1));
            daysAfter = CountCalendarWorkDays(ctx, c, end);
        }
        amountBefore = rangeAmount(hoursFactor, ctx.lastMonthSalary, daysBefore);
        amountAfter = rangeAmount(hoursFactor, ctx.monthSalary, daysAfter);
    } else {
        QDate from = start, to = end;
        if (hired && terminated) {
            from = h;
            to = t;
        } else if (hired) {
            from = h;
        } else if (terminated) {
            to = t;
        }
        daysAfter = CountCalendarWorkDays(ctx, from, to);
        amountAfter = rangeAmount(hoursFactor, ctx.monthSalary, daysAfter);
    }

    RangeBasic r;
    r.amount = amountAfter;
    // 10 days at 8 hours are reported as 80; with factor 1 they stay 10.
    r.payDays = scaledQuotient(__int128(daysAfter.raw()) * hoursFactor.raw(), Money::Scale);
    // No item is made when the old-salary part comes to zero.
    if (!amountBefore.isZero())
        r.oldSalaryItem = OldSalaryBasicItem{
            scaledQuotient(__int128(daysBefore.raw()) * hoursFactor.raw(), Money::Scale), ctx.lastMonthSalary,
            amountBefore};
    return r;
}

std::optional<RangeBasic> SemiMonthlyFactor(const PayRuleContext& ctx, const std::vector<CareerRow>& rows)
{
    const bool semi = ctx.employee.isSemiMonthly;
    const bool endRun = ctx.runCode == QLatin1String("E");
    if (ctx.runCode == QLatin1String("M") && semi)
        return BasicForRange(ctx, rows, ctx.runStartDate, ctx.runMidDate);
    // Equal start and mid dates mean there is no first half, so this test must precede the one
    // that starts after the mid date.
    if (endRun && semi && ctx.runStartDate == ctx.runMidDate)
        return BasicForRange(ctx, rows, ctx.runStartDate, ctx.runEndDate);
    // Starting a day later keeps the mid date, already covered by run "M", from being paid twice.
    if (endRun && semi)
        return BasicForRange(ctx, rows, ctx.runMidDate.addDays(1), ctx.runEndDate);
    if (endRun)
        return BasicForRange(ctx, rows, ctx.runStartDate, ctx.runEndDate);
    return std::nullopt;
}

} // namespace velto::payrules
