#pragma once
// What happens field by field while a user fills one leave application on
// the leave record window: the end date derived from days or hours, the
// days from a picked range or a typed end date, AM/PM from a half day, the
// hire-date and leave-year checks, and the clash check against the
// employee's other leave. The rules change the application in hand; they
// never write it.

#include "leave/leave_context.h"
#include "leave/leave_year.h"
#include "platform/money.h"

#include <QDate>
#include <QSet>
#include <QString>

namespace velto::ui {
class Prompt;
}

namespace velto::leave {

class LeaveRecordSteps;

// AM/PM after a new day amount: a fraction without AM/PM takes "AM", a
// whole day of at least 1 clears it. Under the second customer code "FOZ"
// only 0.5 sets "AM" and any amount of at least 1 clears it.
QString AmPmForDay(Money day, const QString& ampm, bool foz);

// The end date of a leave counted in calendar days: the start plus the
// days rounded up, less one (0 days: the day before the start).
QDate CalendarEndDate(QDate start, Money day);

// The codes for which the dependant's NRIC box is enabled.
bool TakesDependant(const QString& leaveCode);

class LeaveEntry {
public:
    LeaveEntry(const LeaveContext& ctx, LeaveRecordSteps& steps, ui::Prompt& prompt, const LeaveYears& years);

    // The employee whose application is entered.
    void setEmployee(const LeaveEmployee& employee) { employee_ = employee; }
    const LeaveEmployee& employee() const { return employee_; }

    // Holidays inside the application count as leave days ("ACHILD",
    // "ABSENT", "NPL"), as the Day box last decided.
    bool holidayCount() const { return holidayCount_; }

    // A new leave code: the dependant and lieu defaults, then for a lieu
    // code the Day box's routine. manualReason: "Manual overide reason?".
    void leaveCodeSet(LeaveApplication& app, bool manualReason);
    // A new start date: for a lieu code the lieu default and the Day box's
    // routine.
    void startDateSet(LeaveApplication& app, bool manualReason);
    // Leaving the start date: the end date of an hour or working-day code,
    // the clash check, and the refusal of a start before the hire date.
    void startDateExit(LeaveApplication& app);
    // A new day amount: the code must be known; AM/PM follows the amount.
    void dayChanged(LeaveApplication& app);
    // Leaving the Day box: the end date by the code's method, the leave-year
    // check ("Financial year not defined yet !") and the clash check. True
    // when a clash was shown.
    bool dayExit(LeaveApplication& app);
    // Leaving the Hour box: the end date from the hours; true on a clash.
    bool hourExit(LeaveApplication& app);
    // An end date typed by the user: a warning when it is before the start
    // (the date stays); otherwise a new end date gives the days of the
    // range, working days of the employee's calendar for a code counted in
    // working days (and "NPL" and "ABSENT"), calendar days for the others.
    void endDateTyped(LeaveApplication& app, QDate newEnd);
    // A range confirmed in the "Select Leave Day" calendar.
    void rangePicked(LeaveApplication& app, QDate first, QDate last);
    // The approval box refuses "R".
    static void checkApproval(const QString& approval);

private:
    LeaveCode code(const LeaveApplication& app) const;
    LeaveYearRow yearRowOf(const LeaveApplication& app, const LeaveCode& code) const;
    QDate endDateForDays(const LeaveApplication& app, const LeaveCode& code, Money days) const;
    Money countDays(const LeaveApplication& app, const LeaveCode& code, QDate first, QDate last) const;
    bool overlap(const LeaveApplication& app);
    bool tesquiloOrDorvik() const;

    const LeaveContext& ctx_;
    LeaveRecordSteps& steps_;
    ui::Prompt& prompt_;
    const LeaveYears& years_;
    LeaveEmployee employee_;
    bool holidayCount_ = false;
    // The clashes shown while this application is entered: the start date,
    // Day and Hour boxes each run the check, and the user is told once.
    qint64 warnedApplication_ = 0;
    QSet<QString> warned_;
};

} // namespace velto::leave
