#pragma once
// The employee's weekly pattern (EMP_OTH) and working calendar (EMP_CLD) of
// a year, generated from the pay group's set-up.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace velto::db {
class Database;
class Value;
}

namespace velto::employee {

// A pay group's weekly pattern of a year ("MON_1".."SUN_4" -> "F"/"H"/"O"/"N").
struct WeekPattern {
    QHash<QString, QString> days;
    bool altWeekSame = false;
    bool advanced = false;
    double dayWorkPerWeek = 0;
    double hourWorkPerYear = 0;
};

// What the employee calendar needs of the company set-up: the pay group's
// pattern, its day-by-day working codes (the set-up's calendar generator,
// which knows the pay periods and month grids) and the public holidays.
// The set-up subsystem provides the implementation.
class PayGroupCalendarSource {
public:
    virtual ~PayGroupCalendarSource() = default;
    virtual std::optional<WeekPattern> weekPattern(const QString& payGroup, int year) = 0;
    // Codes of the days from the first day of the month firstMonth to the
    // end of the year's last pay period, in date order.
    virtual QList<std::pair<QDate, QString>> dayCodes(const QString& payGroup, int year, int firstMonth,
                                                      const WeekPattern& pattern) = 0;
    // Holidays of the financial period `year` that apply to the state.
    virtual QList<QDate> holidays(int year, const QString& state) = 0;
};

struct CalendarRequest {
    QString empNo;
    QString payGroup;
    QString state;            // EMPLOYMT.STATE
    int year = 0;
    int firstMonth = 1;
    bool applyHolidays = false;   // PAYPARA1.SATURDAY_FULL "T"
    // The employee's own weekly set-up, when the calendar follows it rather
    // than the pay group's.
    std::optional<WeekPattern> pattern;
};

// Copies the pay group's pattern of the year into EMP_OTH (replacing the
// employee's row of that year). Returns false when the group has none.
bool copyWeekPattern(db::Database& db, PayGroupCalendarSource& source, const QString& empNo,
                     const QString& payGroup, int year);

// Writes the EMP_CLD rows of the request and marks the holidays of the
// calendar's own year as off. Returns the number of days written. The caller
// owns the transaction.
int generateEmployeeCalendar(db::Database& db, PayGroupCalendarSource& source, const CalendarRequest& req);

// The employee's weekly set-up of a year (EMP_OTH), when there is one.
std::optional<WeekPattern> readEmployeeWeekPattern(db::Database& db, const QString& empNo, int year);

// Weeks 1 and 2 by the days worked per week ("4", "5", "5.5", "6", "7"),
// alternate Saturday on; false (pattern untouched) for any other value.
bool patternForDaysPerWeek(double daysPerWeek, WeekPattern& pattern);

// The employee's set-up of the year rebuilt from the days worked per week
// (the row is added when missing). False when the value has no pattern.
bool rebuildWeeklyFromDaysPerWeek(db::Database& db, const QString& empNo, int year, double daysPerWeek);

// Working days from the start date's row to the end date: "F" 1, "H" 0.5.
// An employee without a row on the start date counts 15.
double CountCalendarWorkDays(db::Database& db, const QString& empNo, QDate start, QDate end);

// A day code typed into the calendar grid: "O", "F" or "H".
void checkWorkCode(const QString& code);
// Stores a day's code with its field-change line ("WK-" and the date).
void setCalendarDay(db::Database& db, const QString& empNo, QDate day, const QString& code, const QString& userId);
// The field-change line of a day's code ("WK-" and the date) with the
// employee's number and name; nothing when the company keeps no USERAUDIT.
void auditCalendarDay(db::Database& db, const QString& userId, const QString& empNo, QDate day,
                      const db::Value& before, const db::Value& after);

} // namespace velto::employee
