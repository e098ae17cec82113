/*
 * Counts the days of a run's window that fall outside an allowance's service, and prorates formula
 * values by date. DaysOutsideServiceForAllowance picks the leaving or joining case of ServiceGap;
 * both subtract the days between a start and an end from a day total. ProrateFormulaItem works
 * separately, passing the matching allowance row's dates to ProrateUtility and falling back to the
 * full value.
 */
#include "payengine/allowance_proration.h"

#include "common/rounding.h"
#include "payrules/hire_proration.h"
#include "payrules/proration_utility.h"
#include "payrules/work_days.h"

namespace velto::payengine {

using payrules::DayCount;
using payrules::dateIn;

namespace {

struct ServiceGap {
    const payrules::PayRuleContext& ctx;
    const AllowanceServiceInputs& in;

    bool runIs(const char* code) const { return ctx.runCode == QLatin1String(code); }
    DayCount wholeWindow() const { return in.firstHalfDays + in.secondHalfDays; }
    DayCount total() const { return in.fixedAmountMode ? in.firstHalfDays : wholeWindow(); }

    // The days of total outside the stretch from start to end.
    DayCount outside(QDate end, QDate start, DayCount of) const
    {
        // Both ends count: 10 to 30 June is 21 days, leaving 9 of 30. An invalid date subtracts
        // nothing, so the whole total comes back.
        if (in.calendarDays)
            return of - payrules::days(start.isValid() && end.isValid() ? start.daysTo(end) + 1 : 0);
        return of - payrules::CountCalendarWorkDays(ctx, start, end);
    }

    // The allowance's own start, when it starts after the hire within the window.
    QDate startOf(QDate hired) const
    {
        if (!in.row)
            return hired;
        const payrules::AllowanceRow& r = *in.row;
        // Strictly after the first day: an allowance starting on day one of the window leaves no
        // gap, so the hire date stands. Both dates must fall inside the window for the row's start
        // to win.
        const bool effectiveInWindow = r.effDate.isValid() && r.effDate > ctx.runStartDate && r.effDate <= ctx.runEndDate;
        const bool startsInWindow = r.startDate.isValid() && (!hired.isValid() || r.startDate > hired)
            && r.startDate > ctx.runStartDate && r.startDate <= ctx.runEndDate;
        return effectiveInWindow && startsInWindow ? r.startDate : hired;
    }

    DayCount joining() const
    {
        const QDate start = startOf(ctx.employee.hiredDate);
        const bool semi = ctx.employee.isSemiMonthly;
        // With a first half of 15 calendar days in fixed mode and a start on 6 June, 6 to 15 June
        // is 10 days and the gap is 5.
        if (semi && runIs("M"))
            return dateIn(start, ctx.runStartDate, ctx.runMidDate) ? outside(ctx.runMidDate, start, total()) : DayCount();
        if (semi && runIs("E") && in.secondHalfOnly)
            return dateIn(start, ctx.runMidDate, ctx.runEndDate) ? outside(ctx.runEndDate, start, in.secondHalfDays)
                                                                 : DayCount();
        if ((runIs("S") || runIs("E")) && dateIn(start, ctx.runStartDate, ctx.runEndDate))
            return outside(ctx.runEndDate, start, wholeWindow());
        return DayCount();
    }

    DayCount leaving() const
    {
        QDate end = ctx.employee.terminationDate;
        if (in.row && dateIn(in.row->endDate, ctx.runStartDate, ctx.runEndDate)
            && (!end.isValid() || end > in.row->endDate))
            end = in.row->endDate;
        QDate start = startOf(ctx.employee.hiredDate);
        if (runIs("M")) {
            // Reached when the row ends after mid-month; only a late start can then leave a gap in
            // this half.
            if (!dateIn(end, ctx.runStartDate, ctx.runMidDate))
                return dateIn(start, ctx.runStartDate, ctx.runMidDate) ? outside(ctx.runMidDate, start, total()) : DayCount();
            if (!dateIn(start, ctx.runStartDate, ctx.runMidDate))
                start = ctx.runStartDate;
            return outside(end, start, total());
        }
        // With mid-month on the 15th and an end on the 20th, 16 to 20 is 5 calendar days, so 10 of
        // 15 fall outside.
        if (runIs("E") && ctx.isMonthlyRated() && in.secondHalfOnly) {
            if (end.isValid() && end > ctx.runMidDate && end <= ctx.runEndDate)
                return outside(end, ctx.runMidDate.addDays(1), in.secondHalfDays);
            return DayCount();
        }
        if (runIs("E") || runIs("S")) {
            // A start before the window would count days outside it, so the window's start
            // replaces it. Hired on 6 June and leaving on 20 June is 15 calendar days, a gap of 15
            // in 30.
            if (!dateIn(start, ctx.runStartDate, ctx.runEndDate))
                start = ctx.runStartDate;
            return outside(end, start, wholeWindow());
        }
        return DayCount();
    }

    // The employee leaves within the run's part of the window.
    bool leavesInRun() const
    {
        const QDate last = runIs("M") ? ctx.runMidDate : ctx.runEndDate;
        return dateIn(ctx.employee.terminationDate, ctx.runStartDate, last);
    }
};

} // namespace

DayCount DaysOutsideServiceForAllowance(const payrules::PayRuleContext& ctx, const AllowanceServiceInputs& in)
{
    const ServiceGap gap{ctx, in};
    const bool rowOfCode = in.row && in.row->allowCode == in.code;
    DayCount result;
    // Leaving is tested first because leaving() can also allow for a start inside the window,
    // while joining() ignores the end date.
    if (rowOfCode && dateIn(in.row->endDate, ctx.runStartDate, ctx.runEndDate))
        result = gap.leaving();
    else if (gap.leavesInRun())
        result = gap.leaving();
    else if (payrules::HiredWithinRange(ctx, ctx.runStartDate, ctx.runEndDate))
        result = gap.joining();
    else if (!rowOfCode)
        result = DayCount();
    else if (dateIn(in.row->effDate, ctx.runStartDate, ctx.runEndDate)
             && dateIn(in.row->startDate, ctx.runStartDate, ctx.runEndDate))
        result = gap.joining();
    result = common::RoundDec(2, result);
    // The result goes negative when the stretch holds more days than the total, such as 11 less
    // 13.
    return result.isNegative() ? DayCount() : result;
}

Money ProrateFormulaItem(const FormulaItemProration& proration, const PayItem& item, Money value)
{
    const payrules::AllowanceRow* own = nullptr;
    // The code alone may match several rows, so the id must equal the item's number too; the first
    // match is used.
    for (const payrules::AllowanceRow& r : proration.rows)
        if (r.allowCode == item.code && r.id == item.no) {
            own = &r;
            break;
        }
    if (!own)
        return value;
    payrules::ProrateRecord record;
    record.empCode = proration.empCode;
    record.allowCode = item.code;
    record.fullAmount = value;
    record.calendarKind = QStringLiteral("W");
    record.periodStart = proration.periodStart;
    record.periodEnd = proration.periodEnd;
    record.allowStartDate = own->startDate;
    record.effectiveDate = own->effDate;
    record.endDate = own->endDate;
    payrules::ProrateUtility utility(record, proration.calendar);
    // An empty result means not prorated, whereas an amount of 0 is a real result and is returned.
    if (const std::optional<Money> prorated = utility.ProrateByCalendar())
        return *prorated;
    if (proration.log) {
        const QString format = QStringLiteral("dd/MM/yyyy");
        proration.log->logMessage(QStringLiteral("Employee# ") + proration.empCode + QStringLiteral(" Item ") + item.code
                                  + QStringLiteral(" not prorated: no working day from ")
                                  + proration.periodStart.toString(format) + QStringLiteral(" to ")
                                  + proration.periodEnd.toString(format));
    }
    return value;
}

} // namespace velto::payengine
