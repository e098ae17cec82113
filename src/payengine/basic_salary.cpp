/*
 * Sorts an employee into one case for the run (time clock, hire, leaver, salary increment or plain
 * period) and lets a helper price that case. ComputeBasicSalary tests the cases in a fixed order,
 * and the first that fits sets the basic and, where it has them, the pay days. Increment cases cut
 * the run into segments taken from the career rows and price each segment by pay type. Basic pay
 * is multiplied as scaled integers in 128 bits and rounded to two decimals late, while
 * HourlyRateOf works in doubles. Nothing is kept between calls.
 */
#include "payengine/basic_salary.h"

#include "common/values/rounding.h"
#include "payrules/hire_proration.h"
#include "payrules/work_days.h"

#include <array>
#include <cmath>

namespace velto::payengine {

using namespace velto::payrules;

namespace {

constexpr qint64 kGrain = Money::Scale;

bool runIsCode(const PayRuleContext& ctx, const char* code) { return ctx.runCode == QLatin1String(code); }
// Decided by exclusion: a pay type that is neither daily nor hourly takes the monthly paths, while
// incrementProratedBasic asks isMonthlyRated() instead.
bool monthlyFlag(const PayRuleContext& ctx) { return !ctx.isDailyRated() && !ctx.isHourlyRated(); }

// Both raw values carry the scale, so the product carries it twice and one division takes it out
// again: 2.5 days at 80.00 give 200.00. The 128-bit product keeps large amounts from overflowing
// 64 bits.
Money mul2(Money a, Money b) { return scaledQuotient(__int128(a.raw()) * b.raw(), kGrain); }
Money mul3(Money a, Money b, Money c)
{
    // Three scaled factors carry the scale three times, so two scales are divided out in a single
    // quotient, with no intermediate result to round.
    return scaledQuotient(__int128(a.raw()) * b.raw() * c.raw(), __int128(kGrain) * kGrain);
}

Money careerSalary(const PayRuleContext& ctx, const CareerInputs& career, const char* kind)
{
    // The look-up needs a career state to work on; a local one is given so that the employee's own
    // state takes no part.
    CareerState scratch;
    return GetCareerSalaryAsAt(ctx, career, scratch, QString::fromLatin1(kind));
}

// Without an adjustSalary function the amount passes unchanged.
Money adjusted(const CareerInputs& career, Money m) { return career.adjustSalary ? career.adjustSalary(m) : m; }

// Segment starts of the salary changes in a range, with the career row
// that opens each; at most eleven.
struct Segment {
    QDate start;
    qint64 id = 0;
};

// Relies on rows in order of effective date: it stops at the first row past the range, so an
// unsorted list would lose rows. The list may hold segments even when the result is false, which
// only says that no row taken has a progression date on or after the range's start.
bool collectIncrementSegments(const std::vector<CareerRow>& rows, QDate from, QDate to, std::vector<Segment>& out)
{
    out.clear();
    bool found = false;
    for (const CareerRow& r : rows) {
        if (r.effectiveDate < from)
            continue;
        if (r.effectiveDate > to || out.size() >= 11)
            break;
        if (r.progressionDate >= from) {
            // Increments stop at ten, while a row that opens on the range's first day may still be
            // the eleventh.
            if (out.size() < 10) {
                out.push_back({r.progressionDate, r.id});
                found = true;
            }
        } else {
            // A progression date before the range, or a null one, which sorts before any valid
            // date, makes the row count from the first day without marking an increment as found.
            out.push_back({from, r.id});
        }
    }
    return found;
}

// What the total means depends on the pay type. For daily and hourly rates it is the pay of the
// days themselves; for a monthly rate it is only the increment's share, which the caller adds to a
// basic.
Money incrementProratedBasic(const PayRuleContext& ctx, const CareerInputs& career,
                             const std::vector<Segment>& segments, bool midMonthShare)
{
    const DayCount n = CountCalendarWorkDays(ctx, ctx.runStartDate, ctx.runEndDate);
    const bool midRun = runIsCode(ctx, "M");
    const bool payTypeS = ctx.isMonthlyRated();
    const bool rateA = ctx.company.hireTerminateProrate == QLatin1String("A");
    const QDate t = ctx.employee.terminationDate;
    Money total;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CareerRow* row = nullptr;
        for (const CareerRow& r : career.rows)
            if (r.id == segments[i].id) {
                row = &r;
                break;
            }
        if (!row)
            continue;
        const QDate s = segments[i].start;
        const QDate e = i + 1 < segments.size() ? segments[i + 1].start.addDays(-1)
                                               : (midRun ? ctx.runMidDate : ctx.runEndDate);
        if (ctx.isDailyRated()) {
            // Only the first segment pays the days before it, at the old rate; every segment then
            // pays its own days at the new rate, up to the day before the next one starts.
            if (i == 0) {
                const QDate f = midRun ? ctx.runStartDate
                    : (ctx.employee.isSemiMonthly ? ctx.runMidDate.addDays(1) : ctx.runStartDate);
                total += mul2(CountCalendarWorkDays(ctx, f, s.addDays(-1)), row->oldSalary);
            }
            total += mul2(CountCalendarWorkDays(ctx, s, e), row->newSalary);
            continue;
        }
        const Money inc = adjusted(career, row->incrementAmount);
        Money part;
        const bool leaver = dateIn(t, ctx.runStartDate, ctx.runEndDate);
        // Runs to the leaving date or the end of the run, not to the next segment: increments of a
        // monthly salary add up, so each counts on from its own start. A monthly salary's
        // mid-month run also counts to the run's end, because its share is cut further down.
        const QDate last = leaver ? t : (midRun && !payTypeS ? ctx.runMidDate : ctx.runEndDate);
        const DayCount w = CountCalendarWorkDays(ctx, s, last);
        if (!payTypeS) {
            part = mul3(w, adjusted(career, row->newSalary), ctx.dailyHours);
        } else if (leaver ? !n.isZero() : n.raw() > 0) {
            // An increment of 200.00 in force for 11 of the run's 22 work days gives 100.00.
            if (!rateA)
                part = scaledQuotient(__int128(w.raw()) * inc.raw(), n.raw());
            else if (leaver ? !ctx.yearWorkingDays.isZero() : ctx.yearWorkingDays.raw() > 0) {
                // The yearly rate: 11 days x 200.00 x 12 / 264 days a year gives 100.00. With 23
                // days and 260 days a year it would give 212.31, so anyone but a leaver is held to
                // the row's increment of 200.00.
                part = scaledQuotient(__int128(w.raw()) * inc.raw() * 12, ctx.yearWorkingDays.raw());
                if (!leaver && part > row->incrementAmount)
                    part = row->incrementAmount;
            }
        } else {
            ctx.logMessage(QStringLiteral("Error Code 6825. Working Day is zero ")
                + (leaver ? QStringLiteral("value") : QStringLiteral("Value"))
                + QStringLiteral(". Proration of increment is ignored. Employee#") + ctx.employee.empCode);
        }
        if ((midRun || midMonthShare) && payTypeS) {
            // The percentage becomes whole ten-thousandths before it meets the integer amounts.
            // With 40 percent and an increment of 200.00, 120.00 comes off, which leaves 80.00
            // when the increment covers the whole run.
            const qint64 rest = 100 * 10000 - std::llround(ctx.employee.midMonthPercent * 10000);
            part -= scaledQuotient(__int128(rest) * inc.raw(), __int128(100) * 10000);
        }
        total += part;
    }
    return common::RoundDec(2, total);
}

Money monthBasicWithIncrement(const PayRuleContext& ctx, const CareerInputs& career)
{
    const QDate c = ctx.salaryEffectiveDate;
    // A monthly salary starts from last month's figure and adds only the prorated increment.
    if (monthlyFlag(ctx))
        return careerSalary(ctx, career, "LMTH") + IncrementBasicForRun(ctx, career);
    const DayCount before = CountCalendarWorkDays(ctx, ctx.runStartDate, c.addDays(-1));
    const DayCount after = CountCalendarWorkDays(ctx, c, ctx.runEndDate);
    // Eight work days at the old 90.00 and fourteen at the new 100.00 give 720.00 + 1,400.00 =
    // 2,120.00. The sum is rounded once, not each half.
    if (ctx.isDailyRated())
        return common::RoundDec(2, mul2(before, ctx.lastMonthSalary) + mul2(after, ctx.monthSalary));
    return common::RoundDec(2, mul3(before, ctx.lastMonthSalary, ctx.dailyHours)
                                   + mul3(after, ctx.monthSalary, ctx.dailyHours));
}

Money midMonthBasicWithIncrement(const PayRuleContext& ctx, const CareerInputs& career)
{
    if (monthlyFlag(ctx)) {
        if (ctx.employee.midMonthPercent > 0) {
            const qint64 pct = std::llround(ctx.employee.midMonthPercent * 10000);
            // The percentage applies to the old salary alone, since IncrementBasicForRun has
            // already cut the increment to its mid-month share: 40 percent of 3,000.00 is
            // 1,200.00, plus the increment's part.
            const Money share = scaledQuotient(__int128(careerSalary(ctx, career, "OLD").raw()) * pct,
                                               __int128(100) * 10000);
            return common::RoundDec(2, share + IncrementBasicForRun(ctx, career));
        }
        // Without a percentage the employee's fixed half-month amount stands and no increment is
        // added.
        return ctx.employee.midMonthAmount;
    }
    // For daily and hourly rates IncrementBasicForRun already returns the pay of the days, so no
    // old basic is added to it.
    return common::RoundDec(2, IncrementBasicForRun(ctx, career));
}

// The month's basic with an increment from the window's first day: the
// plain salary, or days (and hours) at the rate.
Money basicAtNewSalary(const PayRuleContext& ctx, DayCount& payDays)
{
    // When no day count comes back, payDays keeps the caller's value and the rates below use that.
    if (auto d = ComputeRunPayDays(ctx))
        payDays = *d;
    if (ctx.isDailyRated())
        return common::RoundDec(2, mul2(ctx.monthSalary, payDays));
    if (ctx.isHourlyRated())
        return common::RoundDec(2, mul3(ctx.monthSalary, payDays, ctx.dailyHours));
    return ctx.monthSalary;
}

Money incrementInRunBasic(const PayRuleContext& ctx, const BasicSalaryInputs& in, bool incrementByProgression,
                          DayCount& payDays)
{
    // The pointer must be set; ComputeBasicSalary puts an empty career in place of a missing one
    // before it calls.
    const CareerInputs& career = *in.career;
    if (runIsCode(ctx, "M")) {
        if (IncrementEffectiveInRange(career.rows, ctx.runStartDate, ctx.runMidDate))
            return midMonthBasicWithIncrement(ctx, career);
        return MidMonthPayAmount(ctx, ctx.monthSalary, in.midMonth);
    }
    if (!runIsCode(ctx, "E") || !incrementByProgression)
        return Money();
    // A half-monthly employee's month is computed whole, less what the
    // mid-month run paid.
    PayRuleContext whole = ctx;
    // Cleared on a copy because IncrementBasicForRun reads the flag to split the month, while ctx
    // must stay half-monthly for the subtraction below. A month of 2,120.00 with 1,000.00 paid at
    // mid-month leaves 1,120.00.
    whole.employee.isSemiMonthly = false;
    Money basic;
    // The month is split between two salaries unless both dates fall on the run's first day; then
    // the new salary covers all of it.
    if (ctx.salaryEffectiveDate != ctx.runStartDate || ctx.salaryProgressionDate != ctx.runStartDate)
        basic = monthBasicWithIncrement(whole, career);
    else
        basic = basicAtNewSalary(whole, payDays);
    if (ctx.employee.isSemiMonthly && in.midMonth)
        basic -= in.midMonth->basic;
    return basic;
}

// Picks the proration kind and the days to pay from the run code and from where the hire and
// leaving dates fall. A hire date inside the range moves its start; a leaving date moves its end.
Money hireTerminationProratedBasic(const PayRuleContext& ctx, const BasicSalaryInputs& in, DayCount& payDays)
{
    const QDate t = ctx.employee.terminationDate;
    const QDate d = ctx.employee.hiredDate;
    QString kind;
    QDate from, to;
    if (runIsCode(ctx, "M")) {
        from = dateIn(d, ctx.runStartDate, ctx.runMidDate) ? d : ctx.runStartDate;
        if (dateIn(t, ctx.runStartDate, ctx.runMidDate)) {
            kind = QStringLiteral("X");
            to = t;
        } else {
            kind = QStringLiteral("SM");
            to = ctx.runMidDate;
        }
    } else if (runIsCode(ctx, "E") && ctx.employee.isSemiMonthly) {
        // A half-monthly employee whose leaving date lies outside the second half gets zero here,
        // and payDays is left as it was.
        if (!dateIn(t, ctx.runMidDate, ctx.runEndDate))
            return Money();
        kind = QStringLiteral("ME");
        from = dateIn(d, ctx.runMidDate, ctx.runEndDate) ? d : ctx.runMidDate.addDays(1);
        to = t;
    } else if (runIsCode(ctx, "E")) {
        kind = QStringLiteral("SE");
        from = dateIn(d, ctx.runStartDate, ctx.runEndDate) ? d : ctx.runStartDate;
        to = t;
    } else {
        return Money();
    }
    const ProratedBasic r = ProrateBasicForHireTermination(ctx, kind, from, to, in.midMonth);
    payDays = r.payDays;
    return common::RoundDec(2, r.amount);
}

Money hiredInRunProratedBasic(const PayRuleContext& ctx, const BasicSalaryInputs& in, DayCount& payDays)
{
    const QDate d = ctx.employee.hiredDate;
    const bool semi = ctx.employee.isSemiMonthly;
    // Writes the pay days as a side effect, so the branches that return without calling it leave
    // the caller's payDays alone.
    const auto prorate = [&](const char* kind, QDate from, QDate to) {
        const ProratedBasic r = ProrateBasicForHireTermination(ctx, QString::fromLatin1(kind), from, to, in.midMonth);
        payDays = r.payDays;
        return common::RoundDec(2, r.amount);
    };
    if (runIsCode(ctx, "M") && semi)
        return dateIn(d, ctx.runStartDate, ctx.runMidDate) ? prorate("SM", d, ctx.runMidDate) : Money();
    if (runIsCode(ctx, "E") && semi) {
        // Someone hired in the first half works the whole second half, so that half is paid from
        // its first day and not from the hire date.
        if (dateIn(d, ctx.runStartDate, ctx.runMidDate))
            return prorate("SE", ctx.runMidDate.addDays(1), ctx.runEndDate);
        if (!dateIn(d, ctx.runStartDate, ctx.runEndDate)) {
            const Money basic = MidMonthPayAmount(ctx, ctx.monthSalary, in.midMonth);
            if (auto days = ComputeRunPayDays(ctx))
                payDays = *days;
            return common::RoundDec(2, basic);
        }
        return prorate("ME", d, ctx.runEndDate);
    }
    if (runIsCode(ctx, "E") && dateIn(d, ctx.runStartDate, ctx.runEndDate))
        return prorate("SE", d, ctx.runEndDate);
    // Reached, for instance, by a mid-month run of an employee who is not paid by half-months: his
    // first pay comes with the "E" run.
    return Money();
}

} // namespace

// Zero divisors give a rate of 0, or drop the part that needs them, instead of dividing. A daily
// 120.00 over 8 hours gives 15; a monthly 2,600.00 x 12 over 2,080 hours a year also gives 15.
double HourlyRateOf(const PayRuleContext& ctx, const QString& kind, Money amount, DayCount hoursPerYear,
                    Money nplRateBase)
{
    const bool basic = kind == QLatin1String("BASIC");
    const double a = amount.toDouble();
    switch (ctx.payTypeLetter().unicode()) {
    case 'D': {
        const double dh = ctx.dailyHours.toDouble();
        if (dh == 0)
            return 0;
        if (basic)
            return a / dh;
        return a / dh + (hoursPerYear.isZero() ? 0 : 12 * nplRateBase.toDouble() / hoursPerYear.toDouble());
    }
    case 'S':
        // The basic rate divides by the context's yearly hours; other kinds divide by the
        // hoursPerYear argument, so the two can differ for one employee.
        if (basic)
            return ctx.hoursPerYear.isZero() ? 0 : a * 12 / ctx.hoursPerYear.toDouble();
        return hoursPerYear.isZero() ? 0 : (a + nplRateBase.toDouble()) * 12 / hoursPerYear.toDouble();
    case 'H':
        return a;
    default:
        return 0;
    }
}

// Callers must know the pay type to use the result: an increment share for a monthly rate, the pay
// of the days for the others. A stop indicator of "C" or a range without an increment gives zero.
Money IncrementBasicForRun(const PayRuleContext& ctx, const CareerInputs& career)
{
    if (ctx.employee.stopIndicator == QLatin1String("C"))
        return Money();
    std::vector<Segment> seg;
    if (runIsCode(ctx, "M"))
        return collectIncrementSegments(career.rows, ctx.runStartDate, ctx.runMidDate, seg)
            ? incrementProratedBasic(ctx, career, seg, false) : Money();
    if (runIsCode(ctx, "E") && ctx.employee.isSemiMonthly) {
        if (collectIncrementSegments(career.rows, ctx.runStartDate, ctx.runMidDate, seg)) {
            // The mid-month share is taken off only when the employee has no fixed half-month
            // amount.
            Money r = incrementProratedBasic(ctx, career, seg, ctx.employee.midMonthAmount.isZero());
            if (r.raw() > 0) {
                // The collector empties seg before it fills it, so an increment of the second half
                // gives a new result that takes the place of the first.
                if (collectIncrementSegments(career.rows, ctx.runMidDate.addDays(1), ctx.runEndDate, seg))
                    r = incrementProratedBasic(ctx, career, seg, false);
            } else if (r.isZero()) {
                // A zero first result is tried again over the whole run; a negative one is
                // returned as it is.
                r = collectIncrementSegments(career.rows, ctx.runStartDate, ctx.runEndDate, seg)
                    ? incrementProratedBasic(ctx, career, seg, false) : Money();
            }
            return r;
        }
        return collectIncrementSegments(career.rows, ctx.runMidDate, ctx.runEndDate, seg)
            ? incrementProratedBasic(ctx, career, seg, false) : Money();
    }
    return collectIncrementSegments(career.rows, ctx.runStartDate, ctx.runEndDate, seg)
        ? incrementProratedBasic(ctx, career, seg, false) : Money();
}

BasicSalary ComputeBasicSalary(const PayRuleContext& ctx, const BasicSalaryInputs& in)
{
    // Static, so that the reference below stays valid when the caller passes no career; the copied
    // inputs then give the helpers a pointer that is never null.
    static const CareerInputs noCareer;
    const CareerInputs& career = in.career ? *in.career : noCareer;
    BasicSalaryInputs inputs = in;
    inputs.career = &career;

    BasicSalary r;
    const bool timeClock = in.source == QLatin1String("TIMECLK");
    const QChar letter = ctx.payTypeLetter();

    if (!timeClock && letter != QLatin1Char('S') && ctx.settings.variants.basicByHalfMonthWorkingDays) {
        if (auto b = SemiMonthlyFactor(ctx, career.rows)) {
            r.basic = b->amount;
            r.payDays = b->payDays;
            r.oldSalaryItem = b->oldSalaryItem;
        }
    } else if (!timeClock && runIsCode(ctx, "M") && ctx.runEndDate == ctx.runMidDate) {
        // A mid-month run that ends on the mid date pays no basic.
        r.basic = Money();
    } else if (timeClock && !monthlyFlag(ctx)) {
        r.basic = mul2(ctx.monthSalary, in.timeClockDays);
        r.payDays = in.timeClockDays;
    } else {
        const QDate rs = ctx.runStartDate, rm = ctx.runMidDate, re = ctx.runEndDate;
        const bool hired = HiredWithinRange(ctx, rs, re);
        const bool incrementInWindow = HasIncrementInRange(career.rows, rs, re);
        const bool prorate = ProrationRuleByRun(ctx, rs, re);
        const bool incrementByProgression = HasIncrementInRangeByProgression(career.rows, rs, re);
        // The range starts one day late because an increment on the run's first day leaves nothing
        // to split. The hourly case turns days into hours for PAYDAY.
        if (runIsCode(ctx, "M") && !hired && HasIncrementInRange(career.rows, rs.addDays(1), rm)
            && ctx.employee.midMonthPercent != 0) {
            const PeriodBasic b = ProrateMidMonthBasicForIncrement(ctx);
            r.basic = b.basic;
            r.payDays = ctx.isHourlyRated() ? mul2(b.payDays, ctx.dailyHours) : b.payDays;
        } else if (runIsCode(ctx, "E") && hired && incrementInWindow) {
            const PeriodBasic b = ProrateBasicForNewHireIncrement(ctx, in.midMonth);
            r.basic = b.basic;
            r.payDays = b.payDays;
        } else if (runIsCode(ctx, "E") && !hired && incrementInWindow && prorate) {
            const PeriodBasic b = ProrateBasicForTerminationIncrement(ctx, in.midMonth);
            r.basic = b.basic;
            r.payDays = b.payDays;
        } else if (prorate) {
            // Tested before the plain hire, so an employee who meets both conditions is handled
            // here; the helper looks at the hire date as well.
            r.basic = hireTerminationProratedBasic(ctx, inputs, r.payDays);
        } else if (hired) {
            r.basic = hiredInRunProratedBasic(ctx, inputs, r.payDays);
        } else if (incrementByProgression) {
            r.basic = incrementInRunBasic(ctx, inputs, incrementByProgression, r.payDays);
            if (auto d = ComputeRunPayDays(ctx))
                r.payDays = *d;
        } else {
            r.basic = MidMonthPayAmount(ctx, ctx.monthSalary, in.midMonth);
            if (auto d = ComputeRunPayDays(ctx))
                r.payDays = *d;
            // No working days means no pay for a monthly salary, and the stored PAYDAY is kept by
            // clearing writePayDay.
            if (monthlyFlag(ctx) && r.payDays.isZero()) {
                r.basic = Money();
                r.writePayDay = false;
                ctx.logMessage(QStringLiteral("Employee# %1 Working Days : 0.00. Basic Salary is set to 0 value")
                                   .arg(ctx.employee.empCode));
            }
        }
    }

    // Comes last because it replaces whatever the cases above found. A balance of 5 days, 11 + 11
    // work days and a salary of 2,200.00 give 500.00. PAYDAY is switched on again, since the
    // branch for zero working days may have switched it off.
    if (ctx.settings.variants.paysBasicForSickLeaveBalance && letter == QLatin1Char('S') && in.sickLeaveBalance != 0) {
        const Money w = ctx.firstHalfWorkDays + ctx.secondHalfWorkDays;
        const DayCount pay = grainFromDouble(in.sickLeaveBalance);
        r.payDays = pay;
        r.basic = w.isZero() ? Money()
                             : common::RoundDec(2, scaledQuotient(__int128(pay.raw()) * ctx.monthSalary.raw(), w.raw()));
        r.headerBasic = r.basic;
        r.writePayDay = true;
    }
    return r;
}

} // namespace velto::payengine
