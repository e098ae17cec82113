/*
 * Counts the working days of a date range by walking the employee's calendar rows and adding a
 * weight per day in ten-thousandths. The range may first be widened for daily-rated half-monthly
 * staff, and customer variants decide what a Saturday or a missing first day is worth.
 */
#include "payrules/work_days.h"

namespace velto::payrules {

namespace {

bool inWindow(QDate d, const PayRuleContext& ctx) { return dateIn(d, ctx.runStartDate, ctx.runEndDate); }

} // namespace

DayCount CountCalendarWorkDays(const PayRuleContext& ctx, QDate fromDate, QDate toDate)
{
    if (fromDate > toDate)
        return DayCount();

    // A daily-rated half-monthly employee in a window without a mid-month
    // split is paid once, at the end of the month, for the whole window.
    const RuleEmployee& emp = ctx.employee;
    if (ctx.isDailyRated() && emp.isSemiMonthly && ctx.runMidDate == ctx.runStartDate) {
        if (ctx.runCode == QLatin1String("M"))
            return DayCount();
        if (ctx.runCode == QLatin1String("E")) {
            if (inWindow(emp.terminationDate, ctx) && inWindow(emp.hiredDate, ctx)) {
                // the range as given
            } else if (inWindow(emp.terminationDate, ctx)) {
                // The mid date equals the window's start in this branch, so the count reaches back
                // to the first day of the window.
                fromDate = ctx.runMidDate;
            } else if (inWindow(emp.hiredDate, ctx)) {
                // the range as given
            } else if (fromDate == ctx.runMidDate.addDays(1) && toDate == ctx.runEndDate) {
                // With a window of 1 to 30 June and the mid date on 1 June, the range 2 to 30 June
                // becomes 1 to 30 June, so the first day is not lost.
                fromDate = ctx.runMidDate;
            }
        }
    }

    // Only the first day must have a row; a later day without one simply adds nothing.
    const qsizetype first = ctx.calendar ? ctx.calendar->indexOf(fromDate) : -1;
    if (first < 0) {
        if (ctx.settings.variants.missingCalendarDayCountsNothing)
            return DayCount();
        if (ctx.calendarWarnings) {
            ctx.logMessage(QStringLiteral("Working Calendar is not defined! Employee : ") + emp.empCode
                + QStringLiteral(" Date ") + fromDate.toString(QStringLiteral("dd/MM/yyyy")));
            return DayCount();
        }
        return days(15);
    }

    const bool saturdayQuarter = ctx.settings.variants.quarterDaySaturdaysFor(emp.payGroup);
    const bool saturdayTwelfth = ctx.settings.variants.saturdayCountsTwelfthDay;
    const bool everyRowCounts = ctx.company.hireTerminateProrate == QLatin1String("5");

    qint64 raw = 0;
    const auto& rows = ctx.calendar->rows();
    for (qsizetype i = first; i < qsizetype(rows.size()) && rows[size_t(i)].date <= toDate; ++i) {
        const CalendarDay& row = rows[size_t(i)];
        const bool saturday = row.date.dayOfWeek() == Qt::Saturday;
        // The order of these tests decides: a quarter-day Saturday counts 0.25 whatever its work
        // code, even when each row would otherwise count as 1.
        if (saturdayQuarter && saturday) {
            raw += 2500;
        } else if (!saturdayQuarter && saturdayTwelfth && saturday && row.workCode == QLatin1String("H")) {
            // 1200 is 0.12 of a day, and it replaces the 0.5 that "H" normally gives.
            raw += 1200;
        } else if (everyRowCounts) {
            raw += 10000;
        } else if (row.workCode == QLatin1String("F")) {
            raw += 10000;
        } else if (row.workCode == QLatin1String("H")) {
            raw += 5000;
        }
    }
    return Money::fromRaw(raw);
}

} // namespace velto::payrules
