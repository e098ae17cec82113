#pragma once
// Filling an employee's work calendar (`EMP_CLD`) from a shift pattern of
// the time-management module (`TMS_SHIFT_PATTERN`: one row per week of a
// pattern, a shift per weekday; `TMS_SHIFT`: the work code of each shift).
#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::common {

// The WORK_CODE of the work group's shift; Error "ERR 3010. ..." when the
// shift has none.
QString TmsWorkCode(db::Database& company, const QString& workGroup, const QString& shift);

// Stores the work group and pattern code on the employee.
void SetEmployeeShiftPattern(db::Database& company, const QString& empNo, const QString& workGroup,
                             const QString& patternCode);

struct CalendarDay {
    QString userId;
    QString empNo;
    QString workCode;
    QDate date;
    QString shift;
    QString workGroup;
};

// Creates or updates the employee's calendar row of the date. The
// maintenance user (maintenanceUserId, a setting) sees each day first.
void WriteCalendarDay(db::Database& company, const CalendarDay& day, const QString& maintenanceUserId,
                      ui::Prompt& prompt);

struct ShiftPatternRun {
    QString empNo;
    QString workGroup;
    QString patternCode;
    QString userId;
    int startWeek = 0;      // the pattern's SORT_NO to start on
    QDate endDate;
    QDate effectiveDate;
    QString maintenanceUserId;
};

// Fills the calendar from the effective date to the end date, week row by
// week row from the starting week (after a Sunday the next week, after the
// last week the first), and stores the work group and pattern on the
// employee. Any error is shown and ends the run; the days written before it
// stay. True when the whole run was written.
bool ApplyShiftPattern(db::Database& company, const ShiftPatternRun& run, ui::Prompt& prompt);

} // namespace velto::common
