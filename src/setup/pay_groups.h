#pragma once
// Pay groups and their payroll periods: the twelve periods of a year, the
// day calendar of the group (GRPDAY), the working days of each half period
// and the header rules of the period form.

#include "platform/ui/record_rules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace velto::db {
class Database;
class Record;
class Table;
}

namespace velto::ui {
class Progress;
}

namespace velto::setup {

// The pay group that cannot be deleted.
inline constexpr const char* kReservedPayGroup = "STD";
// The pay group whose periods are kept as five week rows a month.
inline constexpr const char* kWeeklyPayGroup = "WEEKLY";

struct PeriodDates {
    QString period;   // "YYYYNN"
    QDate start, mid, end;
};

// The twelve periods from the first day of period 1: each starts on the
// first period's day of the month, clamped to the month's length (so a
// start on the 31st still gives every month its own period), ends the day
// before the next one starts, and its first half ends 14 days after its
// start.
QList<PeriodDates> PayPeriodDates(int year, QDate start);

// Defaults of a new pay group of the year from the company parameters
// (DAYRATE_FMLR_CODE, NPLRATE_FMLR_CODE, OTRATE_FMLR_CODE, HRS_WRK_PERYR;
// none: left empty).
void SetNewPayGroupDefaults(db::Table& hdr, int year, const db::Record* companyParameters);

// Before a header is posted: days worked per week from the pattern and,
// unless that is the user's own figure, END_DATE one year less a day after
// START_DATE.
void PrepareHeaderForSave(db::Table& hdr);

// Rewrites the twelve periods of the group and year (found by period,
// added when missing) and runs nothing else.
void GeneratePeriods(db::Database& db, const QString& payGroup, int year, QDate start);

// Builds GRPDAY for the group and year from its pattern and its periods;
// rows are updated, never duplicated. A holiday of PUBLIC in the group's
// year becomes an off day when `SATURDAY_FULL` of the login year's company
// parameters is "T". One transaction.
void GenerateGroupCalendar(db::Database& db, const QString& payGroup, int year, const QString& loginYear,
                           ui::Progress* progress = nullptr);

// Working days from start to end inclusive, "F" 1 and "H" 0.5.
double CountGroupDayWorkDays(db::Database& db, const QString& payGroup, int year, QDate start, QDate end);
double CountGridWorkDays(db::Database& db, const QString& payGroup, QDate start, QDate end);
// Whether the group has hand-edited month grid rows for its year; then the
// grid, not GRPDAY, is the source of its working days.
bool GroupHasGrid(db::Database& db, const QString& payGroup, int year);
// Whether PGRP_HDR holds the group's header for the year.
bool PayGroupExists(db::Database& db, const QString& payGroup, int year);

// Generate (periods and calendar) when asked, then recount WORK_DAY1 and
// WORK_DAY2 of every period of the group and year. One transaction per call.
void BuildPeriodsAndWorkDays(db::Database& db, const QString& payGroup, int year, bool generate,
                             const QString& loginYear, ui::Progress* progress = nullptr);

// A period posted with its end before its start is refused.
void CheckPeriodRange(const db::Record& period);
// After saving: the header's dates must match the first and last periods.
void CheckHeaderMatchesPeriods(db::Database& db, const QString& payGroup, int year);

// Deletes the group's calendar, periods and header of the year ("STD" is
// refused). One transaction.
void DeletePayGroup(db::Database& db, const QString& payGroup, int year);

// The "WEEKLY" group's 60 week rows of the year, made once; true when made.
bool EnsureWeeklyRows(db::Database& db, int year);

} // namespace velto::setup

namespace velto::setup {

// The hand-edited month grid (TEMPPAYGROUP) of a pay group.
// Unless the group has exactly twelve rows of TYPE "0" (kept by other
// parts of the system), rows of TYPE "1" exist afterwards for December of
// the year before and every month of the year.
void EnsureGridRows(db::Database& db, const QString& payGroup, int year);
// Copies GRPDAY codes into the grid's day cells from the group's start
// date on; days without a GRPDAY row keep their cell.
void TransferDayCodes(db::Database& db, const QString& payGroup, int year, QDate groupStart, ui::Progress* progress = nullptr);
// "Re&Generate": the rows, the calendar, the transfer. One call.
void RegenerateGroupGrid(db::Database& db, const QString& payGroup, int year, const QString& loginYear,
                         ui::Progress* progress = nullptr);
// "Remove Pattern": the grid rows of the year go (the December row of the
// year before stays).
void RemoveGroupGrid(db::Database& db, const QString& payGroup, int year);

} // namespace velto::setup

namespace velto::setup {

// The working codes of a pay group's days from the first day of firstMonth
// to the end of its last period, in date order: from the month grid where
// the group has one, else from its pattern (walked from the first period's
// start, so the week cycle matches GRPDAY). What an employee calendar
// built from the pay group takes.
QList<std::pair<QDate, QString>> PayGroupDayCodes(db::Database& db, const QString& payGroup, int year, int firstMonth);

// ---- record rules of the period form --------------------------------------

// PGRP_HDR: a new group takes the defaults of the company parameters of
// the year shown; a group is stored upper case, never with a blank code,
// and with its header made ready by PrepareHeaderForSave. yearParameters
// gives the PAYPARA1 cursor on the row of the login year (eof: no row),
// asked when a group is added.
class PayGroupRules : public ui::RecordRules {
public:
    PayGroupRules(std::function<db::Table&()> yearParameters, std::function<int()> year);
    void newRecord(db::Table& t) override;
    void beforePost(db::Table& t) override;

private:
    std::function<db::Table&()> yearParameters_;
    std::function<int()> year_;
};

// PGRP_TRX: a period row is stored only with a range CheckPeriodRange takes.
class PeriodRules : public ui::RecordRules {
public:
    void beforePost(db::Table& t) override;
};

// The working-hour rows: a new or blank row belongs to the pay group shown.
class ShiftHourRules : public ui::RecordRules {
public:
    explicit ShiftHourRules(db::Table& groups) : groups_(groups) {}
    void newRecord(db::Table& t) override;
    void beforePost(db::Table& t) override;

private:
    db::Table& groups_;
};

} // namespace velto::setup
