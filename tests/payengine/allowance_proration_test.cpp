// Days of the run window outside the employee's service and the
// allowance's own dates, which the allowance proration takes off.

#include "payengine/allowance_proration.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using payrules::days;

// April 2024 from Monday the 1st: 22 working days, 11 in each half.
payrules::EmployeeCalendar outsideAprilCalendar()
{
    // Six whole weeks, from a Monday to a Sunday, so April has calendar days on both sides. Qt
    // numbers the weekdays from Monday as 1, so Monday to Friday become "F" and the weekend "O";
    // public holidays are not modelled.
    std::vector<payrules::CalendarDay> rows;
    for (QDate d(2024, 3, 25); d <= QDate(2024, 5, 5); d = d.addDays(1))
        rows.push_back({d, d.dayOfWeek() <= 5 ? QStringLiteral("F") : QStringLiteral("O")});
    return payrules::EmployeeCalendar(std::move(rows));
}

// One row of the table below. A date left as {} is an invalid QDate and stands for no such date,
// and expected is a number of days written as text.
struct OutsideServiceCase {
    const char* name;
    const char* runCode;
    bool semiMonthly;
    QDate hired;
    QDate terminated;
    QDate effective;     // the allowance row's EFFDATE and STARTDATE
    QDate allowanceEnd;  // its ENDDATE
    // Counts every day and not just working days. It also changes the half-month lengths passed in
    // from 11 to 15.
    bool calendarDays;
    bool secondHalfOnly;
    const char* expected;
};

const QDate kLongAgo(2020, 1, 6);

// Hired on the tenth loses the 1st to the 5th, the 8th and the 9th, 7 working days or 9 calendar
// days. Leaving on the tenth still counts that day and loses the 14 after it. Where the hire and
// the allowance start both apply, the later one decides (11, not 7 + 11), and likewise the earlier
// of the two ends. A mid-month run adds the whole second half: hired on the tenth gives 7 + 11 =
// 18. With the second half only, days before the 16th are not counted, so a hire on the 17th loses
// 1.
const OutsideServiceCase kOutsideServiceCases[] = {
    {"hired on the tenth", "E", false, QDate(2024, 4, 10), {}, {}, {}, false, false, "7"},
    {"hired on the tenth, calendar days", "E", false, QDate(2024, 4, 10), {}, {}, {}, true, false, "9"},
    {"hired on the first", "E", false, QDate(2024, 4, 1), {}, {}, {}, false, false, "0"},
    {"leaving on the tenth", "E", false, kLongAgo, QDate(2024, 4, 10), {}, {}, false, false, "14"},
    {"joining and leaving within the month", "E", false, QDate(2024, 4, 8), QDate(2024, 4, 19), {}, {}, false, false,
     "12"},
    {"allowance ending on the nineteenth", "E", false, kLongAgo, {}, QDate(2024, 1, 1), QDate(2024, 4, 19), false, false,
     "7"},
    {"allowance ending after the termination", "E", false, kLongAgo, QDate(2024, 4, 10), QDate(2024, 1, 1),
     QDate(2024, 4, 19), false, false, "14"},
    {"allowance starting on the sixteenth", "E", false, kLongAgo, {}, QDate(2024, 4, 16), {}, false, false, "11"},
    {"allowance starting after the hire", "E", false, QDate(2024, 4, 10), {}, QDate(2024, 4, 16), {}, false, false, "11"},
    {"in service all month", "E", false, kLongAgo, {}, {}, {}, false, false, "0"},
    {"left before the window", "E", false, kLongAgo, QDate(2024, 3, 29), {}, {}, false, false, "0"},
    // Mid-month run: the first half is the employee's.
    {"mid-month, leaving on the tenth", "M", true, kLongAgo, QDate(2024, 4, 10), {}, {}, false, false, "14"},
    {"mid-month, hired on the tenth", "M", true, QDate(2024, 4, 10), {}, {}, {}, false, false, "18"},
    // End of the month of a half-monthly employee, second half only.
    {"second half, hired on the seventeenth", "E", true, QDate(2024, 4, 17), {}, {}, {}, false, true, "1"},
    {"second half, leaving on the twenty-fourth", "E", false, kLongAgo, QDate(2024, 4, 24), {}, {}, false, true, "4"},
    {"special run, hired on the tenth", "S", false, QDate(2024, 4, 10), {}, {}, {}, false, false, "7"},
    {"weekly run code", "1", false, QDate(2024, 4, 10), {}, {}, {}, false, false, "0"},
};

TEST(DaysOutsideServiceForAllowance, HireTerminationAndTheAllowanceDates)
{
    const payrules::EmployeeCalendar calendar = outsideAprilCalendar();
    for (const OutsideServiceCase& c : kOutsideServiceCases) {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, so no date or run code carries over from the one before.
        payrules::PayRuleContext ctx = aprilContext();
        ctx.runCode = QString::fromLatin1(c.runCode);
        ctx.calendar = &calendar;
        // These stay at 11 working days a half even in the calendar-day case; only the inputs
        // further down switch to 15.
        ctx.firstHalfWorkDays = days(11);
        ctx.secondHalfWorkDays = days(11);
        ctx.employee.isSemiMonthly = c.semiMonthly;
        ctx.employee.hiredDate = c.hired;
        ctx.employee.terminationDate = c.terminated;
        payengine::AllowanceServiceInputs in;
        in.code = QStringLiteral("TRANS");
        payrules::AllowanceRow row;
        // The same code as in.code, without which the dates of the row would be ignored, as
        // RowOfAnotherCode shows.
        row.allowCode = QStringLiteral("TRANS");
        row.amount = m("220");
        row.isPayMonthly = QStringLiteral("T");
        row.effDate = c.effective;
        row.startDate = c.effective;
        row.endDate = c.allowanceEnd;
        in.row = row;
        in.calendarDays = c.calendarDays;
        in.secondHalfOnly = c.secondHalfOnly;
        in.firstHalfDays = c.calendarDays ? days(15) : days(11);
        in.secondHalfDays = c.calendarDays ? days(15) : days(11);
        // The result is a count of days held in a Money value, so the amount of 220 does not
        // appear in it.
        EXPECT_EQ(payengine::DaysOutsideServiceForAllowance(ctx, in), m(c.expected));
    }
}

// The row in use belongs to another allowance: only the employee's own
// service counts.
TEST(DaysOutsideServiceForAllowance, RowOfAnotherCode)
{
    const payrules::EmployeeCalendar calendar = outsideAprilCalendar();
    payrules::PayRuleContext ctx = aprilContext();
    ctx.calendar = &calendar;
    ctx.firstHalfWorkDays = days(11);
    ctx.secondHalfWorkDays = days(11);
    ctx.employee.hiredDate = kLongAgo;
    payengine::AllowanceServiceInputs in;
    in.code = QStringLiteral("TRANS");
    payrules::AllowanceRow other;
    // The code differs from in.code, so the dates below must have no effect. If they counted, 11
    // days before the 16th and 7 after the 19th would give 18 and not 0.
    other.allowCode = QStringLiteral("MEAL");
    other.effDate = QDate(2024, 4, 16);
    other.startDate = QDate(2024, 4, 16);
    other.endDate = QDate(2024, 4, 19);
    in.row = other;
    in.firstHalfDays = days(11);
    in.secondHalfDays = days(11);
    EXPECT_EQ(payengine::DaysOutsideServiceForAllowance(ctx, in), m("0"));
}

} // namespace
} // namespace velto::test
