#pragma once
// The employee's working calendar as leave sees it: the type of a day
// (employee calendar corrected by the state's working days), public
// holidays, the half-Saturday allowance, the leave days a date range costs,
// the day a leave of a given length ends on, and the batch variants that
// batch leave entry uses.

#include "leave/leave_context.h"
#include "leave/leave_year.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace velto::db {
class Query;
}

namespace velto::leave {

class LeaveCalendar {
public:
    // The calendar of one application: its employee, its leave code's row
    // and the leave year that covers it.
    LeaveCalendar(const LeaveContext& ctx, const LeaveEmployee& employee, const LeaveCode& code,
                  const LeaveYearRow& leaveYear, const LeaveApplication& application);
    ~LeaveCalendar();
    LeaveCalendar(const LeaveCalendar&) = delete;
    LeaveCalendar& operator=(const LeaveCalendar&) = delete;

    // The application whose days are counted (its ID, dates, DAY and code).
    void setApplication(const LeaveApplication& application) { app_ = application; }
    const LeaveApplication& application() const { return app_; }
    void setLeaveYear(const LeaveYearRow& leaveYear) { year_ = leaveYear; }
    const LeaveYearRow& leaveYear() const { return year_; }
    const LeaveCode& code() const { return code_; }
    const LeaveEmployee& employee() const { return employee_; }

    // The employee's `EMP_CLD` work code of the date; nothing when the
    // calendar has no row for it.
    std::optional<QString> calendarCode(QDate date);
    // "F", "H" or "O" from the state's working days when they name the date,
    // else the calendar's own work code.
    QString StateCalendarDayType(const QString& calendarWorkCode, QDate date);
    // A public holiday of the employee's state (holidays of STATE "" or
    // "STD" are every state's).
    bool IsStateHoliday(QDate date);
    // A public holiday that the application skips. Raises "Unable to locate
    // EMPLOYMT.ADT employee# ..." when the employee has no employment row.
    bool IsLeaveHoliday(QDate date);
    // Holidays inside the range, for "NPL", "ABSENT" and "ACHILD" only.
    int CountHolidaysInLeave(const QString& leaveCode, QDate start, QDate end);
    // EMPENT.FULL of the employee, leave year and code; 0 without a row.
    Money FullEntitlementOfCode();
    // The code's half-Saturday allowance left in the leave year, leaving
    // out the application's own rows (may be below 0).
    int RemainingHalfSaturdays();
    // Leave days the range costs (0 when the start date has no calendar row).
    Money CountLeaveDays(QDate start, QDate end);
    // The first working day of the employee's calendar on or after the date
    // (a full or half day, not a public holiday of his state unless he works
    // shifts) within the next `horizon` days; the date itself when the
    // calendar has none there.
    QDate NextWorkingDay(QDate from, int horizon = 31);
    // Last date of a leave of that many days from the application's start;
    // a null date when none. Raises the calendar message when the start
    // date has no calendar row.
    QDate EndDateForDays(Money days);
    // The amount to book for the range in the unit of the code's method.
    Money LeaveAmountForRange(QDate start, QDate end);

    // The weight of a half day ("H"): Saturdays by the code's allowance,
    // `SELECTED` and the leave year's `ALTERNATE`; other days a half. The
    // allowance is the walk's working copy and drops by one per half
    // Saturday counted.
    Money halfDayWeight(QDate date, int& allowance) const;

    // Holidays inside the application count as leave days (codes "NPL",
    // "ABSENT", "ACHILD").
    bool holidayCountFlag() const { return holidayCount_; }
    void setHolidayCountFlag(bool on) { holidayCount_ = on; }

    // ---- batch leave entry -------------------------------------------
    // End date of n days from the start, walking the calendar without
    // rounding n up; the start date when n is below 1; null when no day counts.
    QDate BatchEndDateForDays(const QString& leaveCode, QDate start, Money days);
    // The request collides with approved leave already taken; the first
    // collision is written to the error log (the log line is returned in
    // logLine).
    bool LeaveAlreadyTakenInRange(const QString& empNo, const QString& leaveCode, QDate start, QDate end, Money days,
                                  QString* logLine = nullptr);
    // 1, 0.5 or 0 for the date under the code.
    Money LeaveDayValue(const QString& leaveCode, QDate date);
    // DAY + HOUR of the employee's approved day rows of the date.
    Money ApprovedLeaveOnDate(const QString& empNo, QDate date);
    // SATNUM less the half-day Saturdays of the leave year, all rows counted.
    int RemainingHalfSaturdaysInYear(const QString& empNo, const QString& leaveCode);

    // The message when a date has no calendar row.
    static QString calendarMessage(const QString& empNo, QDate date);

    // Reads the calendar of the range at once; the day-by-day tests inside
    // it then ask no more of the database.
    // A range inside the days held already is not read again.
    void preload(QDate from, QDate to);
    // Holds the days another calendar of the same employee preloaded (one
    // change reads them once).
    void adoptDays(const LeaveCalendar& other);
    // Holds the employee's calendar rows of from..to read by the caller
    // (a run reading many employees' calendars at once), as preload would.
    void adoptDays(QDate from, QDate to, const QHash<QDate, QString>& days);

private:
    struct Statements;
    const LeaveContext& ctx_;
    const LeaveEmployee& employee_;
    LeaveCode code_;
    LeaveYearRow year_;
    LeaveApplication app_;
    bool holidayCount_ = false;
    int batchAllowance_ = 0;
    bool stdateExists_ = false;
    std::unique_ptr<Statements> q_;
    // The preloaded range and its calendar days.
    QDate cacheFrom_, cacheTo_;
    QHash<QDate, QString> cacheCalendar_;
    // The state's working-day exceptions and the holidays that apply to it.
    bool stateLoaded_ = false;
    QHash<QDate, QString> cacheState_;
    QSet<QDate> cacheHolidays_;
    void loadStateDays();
    // Visits the calendar's days from start in date order while visit
    // returns true: the preloaded ones from memory, the rest from the table.
    void walkFrom(QDate start, const std::function<bool(QDate, const QString&)>& visit);
    bool cached(QDate d) const { return cacheFrom_.isValid() && d >= cacheFrom_ && d <= cacheTo_; }
};

} // namespace velto::leave
