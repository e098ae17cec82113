#pragma once
// What the customer codes change in the pay rules (working days, day rates,
// career salary), asked of the customer profile in one place
// (Variants::of) when the run's rule settings take the customer; the rules
// read these flags, never the codes.

#include "common/session/customer_profile.h"

#include <QString>

namespace velto::payrules {

struct Variants {
    // A day missing from the calendar counts no working day.
    bool missingCalendarDayCountsNothing = false;
    // Saturdays of one pay group count a quarter day.
    bool quarterDaySaturdays = false;
    QString quarterDaySaturdayGroup;
    // Saturdays count a twelfth of a day.
    bool saturdayCountsTwelfthDay = false;
    // The calendar-month daily rate leaves out four rest days.
    bool dailyRateLessFourRestDays = false;
    // Salary of the career row is the pension scheme's amount.
    bool salaryByPensionScheme = false;
    // Basic is the working-day share of each half month.
    bool basicByHalfMonthWorkingDays = false;
    // A sick-leave balance on a salaried record pays basic for those days.
    bool paysBasicForSickLeaveBalance = false;

    bool quarterDaySaturdaysFor(const QString& payGroup) const
    {
        return quarterDaySaturdays && quarterDaySaturdayGroup == payGroup;
    }

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.missingCalendarDayCountsNothing = c.missingCalendarDayCountsNothing();
        v.quarterDaySaturdays = c.id3Is(QStringLiteral("SATURDAY025"));
        v.quarterDaySaturdayGroup = c.CustomId3Value;
        v.saturdayCountsTwelfthDay = c.saturdayCountsTwelfthDay();
        v.dailyRateLessFourRestDays = c.dailyRateLessFourRestDays();
        v.salaryByPensionScheme = c.salaryByPensionScheme();
        v.basicByHalfMonthWorkingDays = c.basicByHalfMonthWorkingDays();
        v.paysBasicForSickLeaveBalance = c.paysBasicForSickLeaveBalance();
        return v;
    }
};

} // namespace velto::payrules
