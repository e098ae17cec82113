#pragma once
// Salary scales: the amount of each step per year and scale (SCALETBL), the
// making of a year's schedules from the year before, and the global
// increment that moves every scaled employee one step up in a new career
// record (EMP_PROS).

#include "common/session/session_context.h"
#include "common/sql/sql_filter.h"
#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::common {
struct EmployeeSqlContext;
}

namespace velto::setup {

inline constexpr int kDefaultScheduleSteps = 25;
inline constexpr int kMaxScheduleSteps = 100;

struct ScheduleStep {
    int step = 0;
    Money value;
    bool operator==(const ScheduleStep&) const = default;
};

// The steps of (year, scale) in step order.
QList<ScheduleStep> ScheduleSteps(db::Database& db, const QString& year, const QString& scale);

// Makes sure (year, scale) has steps: when it has none, with a prompt asks
// "Create Salary Shedule : " + scale and stops on No; then adds the missing
// steps 1..steps, each with last year's amount of the same step or 0.00,
// each in its own transaction. Returns whether the schedule has rows now.
bool LoadSchedule(db::Database& db, const QString& year, const QString& scale, int steps, ui::Prompt* ask);

// After "Delete Salary Shedule code : " + scale (Yes/No): deletes every step
// of (year, scale), each in its own transaction. Returns the rows deleted
// (0 on No).
int DeleteSchedule(db::Database& db, const QString& year, const QString& scale, ui::Prompt& prompt);

// After "Initialize Salary Shedule for Year : " + year: LoadSchedule without
// asking for every scale of category "SAL", with a progress step per scale
// (Esc stops); ends with "-- COMPLETED --". Returns the scales done.
int InitializeSchedules(db::Database& db, const QString& year, int steps, ui::Prompt& prompt, ui::Progress& progress);

enum class IncrementOption { UpdateCareer, RemoveCareer };

struct GlobalIncrementParams {
    IncrementOption option = IncrementOption::UpdateCareer;
    QString progressionCode;   // CODE of the new career records (category "PRO")
    QDate effectiveDate;       // PROGRESSION_DATE
    QDate paidDate;            // PAY_EFFECTIVE_DATE: the record the run writes or removes
    QString scheduleYear;      // the schedules the steps come from
    QString activeYear;        // employees not active in this year are left alone
    // The employees, ordered by number (see GlobalIncrementSelection).
    common::SqlFilter employees;
};

struct GlobalIncrementResult {
    int written = 0;    // career records written
    int removed = 0;    // career records removed
    int skipped = 0;    // employees with career records but nothing to write
    bool stopped = false;
    bool operator==(const GlobalIncrementResult&) const = default;
};

// The standard employee selection of the session with the user's query
// profile and the current query, ordered by employee number.
common::SqlFilter GlobalIncrementSelection(const common::EmployeeSqlContext& employees, const common::CompanyContext& company,
                                           const common::FilterContext& filters);

// After "Global Increment for Year : " + schedule year: for each selected
// employee active in the year who has career records, writes the increment
// (IncrementEmployee) or removes the record dated on the paid date; one
// transaction per employee, a progress step per employee (Esc stops); ends
// with "-- COMPLETED --". A failing write stops the run with the database's
// message; employees done before stay done.
GlobalIncrementResult RunGlobalIncrement(db::Database& db, const GlobalIncrementParams& p, ui::Prompt& prompt,
                                         ui::Progress& progress);

// One employee's increment: the career record dated p.paidDate (edited, or
// added) becomes a copy of the employee's latest other record with the
// progression code and dates of the run, moved to the next step of its scale
// in the schedule year (or the highest step with an amount). Nothing is
// written for an employee without career records or whose latest record has
// no scale ("" or "NONE"). Returns whether a record was written.
bool IncrementEmployee(db::Database& db, const QString& empNo, const GlobalIncrementParams& p);

// Removes the employee's career record dated on the paid date; whether one was.
bool RemoveIncrement(db::Database& db, const QString& empNo, const QDate& paidDate);

struct ScheduleReportParams {
    QString year;
    QString fromScale;
    QString toScale;
    QString companyName;   // the session's name; empty: COMPANY of the year's PAYPARA1 row
    report::Paper paper = report::Paper::A4;
    QDateTime printedAt;
};

// "SALARY SCHEDULE REPORT": the steps of the year's scales from fromScale to
// toScale, a group per scale headed by the code and its description.
report::PreparedReport ScheduleReport(db::Database& db, const ScheduleReportParams& p);

} // namespace velto::setup
