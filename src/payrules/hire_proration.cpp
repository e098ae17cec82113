#include "payrules/hire_proration.h"

#include "common/values/rounding.h"
#include "payrules/day_rates.h"
#include "payrules/work_days.h"

#include <cmath>

namespace velto::payrules {

namespace {

constexpr qint64 kScale = Money::Scale;

std::size_t firstRowFrom(const std::vector<CareerRow>& rows, QDate date)
{
    std::size_t i = 0;
    while (i < rows.size() && rows[i].effectiveDate < date)
        ++i;
    return i;
}

Money quotient(__int128 num, __int128 den) { return den == 0 ? Money() : scaledQuotient(num, den); }

// Pay of P days at monthly salary M by a proration code; nullopt for a
// code no rule knows. Code "5" divides by the run's working days or, for
// the semi-monthly end-of-month step, by the days of the run month; code
// "A" multiplies by the given months.
std::optional<Money> byCode(const PayRuleContext& ctx, const QString& code, Money m, DayCount p,
                            bool fiveByCalendarMonth, qint64 monthsForA)
{
    const __int128 mp = __int128(m.raw()) * p.raw();
    if (code == QLatin1String("A"))
        return quotient(mp * monthsForA, ctx.yearWorkingDays.raw());
    if (code == QLatin1String("1") || (code == QLatin1String("5") && !fiveByCalendarMonth))
        return quotient(mp, (ctx.firstHalfWorkDays + ctx.secondHalfWorkDays).raw());
    if (code == QLatin1String("5"))
        return quotient(mp, __int128(DaysInMonth(ctx.periodMonth(), ctx.periodYear())) * kScale);
    if (code == QLatin1String("2"))
        return quotient(mp * 12, __int128(ctx.daysPerWeek.raw()) * 52);
    if (code == QLatin1String("6"))
        return quotient(mp * ctx.dailyHours.raw() * 12, __int128(ctx.hoursPerYear.raw()) * kScale);
    static const struct { char code; int divisor; } fixed[] = {
        {'7', 14}, {'0', 24}, {'9', 16}, {'8', 30}, {'3', 26}, {'4', 22}, {'B', 20}, {'C', 10}};
    if (code.size() == 1)
        for (const auto& f : fixed)
            if (code.at(0) == QLatin1Char(f.code))
                return scaledQuotient(mp, __int128(f.divisor) * kScale);
    return std::nullopt;
}

Money times(Money rate, DayCount p) { return scaledQuotient(__int128(rate.raw()) * p.raw(), kScale); }

bool runIs(const PayRuleContext& ctx, const char* code) { return ctx.runCode == QLatin1String(code); }

// The semi-monthly step of the proration; nullopt when it does not apply.
std::optional<Money> semiMonthlyProration(const PayRuleContext& ctx, DayCount& payDays,
                                          const std::optional<MidMonthRecord>& midMonth)
{
    const RuleEmployee& emp = ctx.employee;
    if (runIs(ctx, "M") && dateIn(emp.terminationDate, ctx.runStartDate, ctx.runMidDate))
        return std::nullopt;
    if (!ctx.isMonthlyRated() || !emp.isSemiMonthly)
        return std::nullopt;
    const Money m = ctx.monthSalary;
    const Money w = ctx.firstHalfWorkDays + ctx.secondHalfWorkDays;
    const QString& code = ctx.company.hireTerminateProrate;

    if (runIs(ctx, "M")) {
        if (payDays == ctx.firstHalfWorkDays)
            return std::nullopt;
        const Money share = emp.midMonthPercent != 0
            ? scaledQuotient(__int128(m.raw()) * std::llround(emp.midMonthPercent * 10000), __int128(100) * kScale)
            : emp.midMonthAmount;
        const __int128 sp = __int128(share.raw()) * payDays.raw();
        if (code == QLatin1String("A"))
            return quotient(sp * 12, ctx.yearWorkingDays.raw());
        return quotient(sp * 2, w.raw());
    }
    if (!runIs(ctx, "E"))
        return std::nullopt;

    const QDate start = emp.hiredDate.isValid() && emp.hiredDate > ctx.runStartDate ? emp.hiredDate : ctx.runStartDate;
    const QDate end = dateIn(emp.terminationDate, ctx.runStartDate, ctx.runEndDate) ? emp.terminationDate : ctx.runEndDate;
    Money amount;
    if (ctx.company.hireTerminationFlatDay == QLatin1String("1")) {
        amount = times(HireTerminationDayRate(ctx), CountCalendarWorkDays(ctx, start, end));
    } else {
        payDays = CountCalendarWorkDays(ctx, start, end);
        amount = byCode(ctx, code, m, payDays, true, 12).value_or(Money());
        if (amount > m)
            amount = m;
    }
    if (midMonth) {
        amount -= midMonth->basic;
        payDays = CountCalendarWorkDays(ctx, start, end) - midMonth->payDays;
    }
    return amount;
}

} // namespace

bool IncrementEffectiveInRange(const std::vector<CareerRow>& rows, QDate fromDate, QDate toDate)
{
    const std::size_t i = firstRowFrom(rows, fromDate);
    return i < rows.size() && dateIn(rows[i].effectiveDate, fromDate, toDate);
}

bool HasIncrementInRange(const std::vector<CareerRow>& rows, QDate fromDate, QDate toDate)
{
    for (std::size_t i = firstRowFrom(rows, fromDate); i < rows.size(); ++i) {
        const CareerRow& r = rows[i];
        if (dateIn(r.effectiveDate, fromDate, toDate) && dateIn(r.progressionDate, fromDate, toDate)
            && !r.incrementAmount.isZero())
            return true;
    }
    return false;
}

bool HiredWithinRange(const PayRuleContext& ctx, QDate fromDate, QDate toDate)
{
    const QDate h = ctx.employee.hiredDate;
    return h.isValid() && fromDate < h && h <= toDate
        && CountCalendarWorkDays(ctx, h, ctx.runEndDate) != ctx.firstHalfWorkDays + ctx.secondHalfWorkDays;
}

bool NewHireInPayPeriod(const PayRuleContext& ctx, QDate fromDate, QDate toDate)
{
    const QDate h = ctx.employee.hiredDate;
    return h.isValid() && fromDate < h && h <= toDate && h == ctx.salaryProgressionDate
        && ctx.salaryEffectiveDate > toDate;
}

bool ProrationRuleByRun(const PayRuleContext& ctx, QDate fromDate, QDate toDate)
{
    const QDate t = ctx.employee.terminationDate;
    const QDate h = ctx.employee.hiredDate;
    const Money w1 = ctx.firstHalfWorkDays;
    const Money w2 = ctx.secondHalfWorkDays;
    // An empty date counts as day 0, before any range: a count up to it is 0.
    const auto daysTo = [&](QDate from, QDate to) { return to.isValid() ? CountCalendarWorkDays(ctx, from, to) : Money(); };

    if (runIs(ctx, "M")) {
        if (dateIn(t, ctx.runStartDate, ctx.runMidDate))
            return true;
        if (h.isValid() && ctx.runStartDate < h && h <= ctx.runMidDate)
            return daysTo(h, t) != w1;
        return false;
    }
    if (runIs(ctx, "E") && ctx.employee.isSemiMonthly) {
        if (dateIn(t, ctx.runMidDate, ctx.runEndDate))
            return daysTo(ctx.runMidDate.addDays(1), t) != w2;
        if (h.isValid() && h >= ctx.runMidDate && t.isValid() && t <= toDate)
            return daysTo(h, t) != w2;
        return false;
    }
    if (runIs(ctx, "E") || runIs(ctx, "S")) {
        if (t.isValid() && fromDate <= t && t < toDate)
            return daysTo(fromDate, t) != w1 + w2;
        if (h.isValid() && h > fromDate && t == toDate)
            return daysTo(h, ctx.runEndDate) != w1 + w2;
        return false;
    }
    return false;
}

Money HireTerminationDayRate(const PayRuleContext& ctx)
{
    Money rate;
    switch (ctx.payTypeLetter().unicode()) {
    case 'D':
        rate = ctx.monthSalary;
        break;
    case 'S':
        rate = DayRateByCode(ctx, ctx.company.hireTerminateProrate, true, ctx.monthSalary);
        break;
    case 'H':
        rate = times(ctx.dailyHours, ctx.monthSalary);
        break;
    default:
        break;
    }
    return common::RoundDec(2, rate);
}

ProratedBasic ProrateBasicForHireTermination(const PayRuleContext& ctx, const QString& mode, QDate fromDate,
                                             QDate toDate, const std::optional<MidMonthRecord>& midMonth)
{
    ProratedBasic r;
    r.payDays = CountCalendarWorkDays(ctx, fromDate, toDate);
    if (ctx.company.isHireTerminationProrate != QLatin1String("T")) {
        r.amount = MidMonthPayAmount(ctx, ctx.monthSalary, midMonth);
        return r;
    }

    const Money w1 = ctx.firstHalfWorkDays;
    const Money w2 = ctx.secondHalfWorkDays;
    const bool wholePeriod = (mode == QLatin1String("SE") && r.payDays == w1 + w2)
        || (mode == QLatin1String("SM") && r.payDays == w1)
        || (mode == QLatin1String("ME") && r.payDays == w2 && ctx.employee.hiredDate <= ctx.runMidDate);
    if (wholePeriod) {
        r.amount = MidMonthPayAmount(ctx, ctx.monthSalary, midMonth);
        if (auto d = ComputeRunPayDays(ctx))
            r.payDays = *d;
        return r;
    }

    if (auto semi = semiMonthlyProration(ctx, r.payDays, midMonth)) {
        r.amount = common::RoundDec(2, *semi);
        return r;
    }

    if (!ctx.isMonthlyRated() || ctx.company.hireTerminationFlatDay == QLatin1String("1")) {
        r.amount = times(HireTerminationDayRate(ctx), r.payDays);
    } else {
        r.amount = byCode(ctx, ctx.company.hireTerminateProrate, ctx.monthSalary, r.payDays, false,
                          ctx.paidMonthsPerYear).value_or(Money());
        if (r.amount > ctx.monthSalary)
            r.amount = ctx.monthSalary;
    }
    if (ctx.isHourlyRated())
        r.payDays = times(r.payDays, ctx.dailyHours);
    return r;
}

} // namespace velto::payrules
