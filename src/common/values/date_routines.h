#pragma once
// Calendar arithmetic for pay periods, leave years, proration and service
// length. All routines are pure functions of their arguments.
//
// A null (invalid) QDate stands for a blank date field and counts as day 0
// of the day-count form, 30 December 1899, wherever a routine computes with
// it; the routines that treat "no date" specially say so.
//
// A pay period is the text "YYYYMM": six ASCII digits, year 0001-9999 and
// month 01-12. The period routines raise InputError for any other text and
// for a result outside those years; they never return a malformed period.

#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velto::ui {
class Prompt;
}

namespace velto::common {

// ---- day-count form: whole days since 30 December 1899, time as fraction --
qint64 toDayCount(QDate date);
QDate fromDayCount(qint64 days);
double toDayCount(const QDateTime& dateTime);
QDateTime dateTimeFromDayCount(double value);

// ---- components, lengths and validity --------------------------------------
int DayOfDate(QDate date);
int MonthOfDate(QDate date);
int YearOfDate(QDate date);
int MonthSerial(QDate date); // year x 12 + month
bool IsLeapYearOf(int year);
bool IsLeapYearNumber(int year);
int MonthLength(int year, int month);  // 0 outside 1..12
int MonthDays(int month, int year);    // 0 outside 1..12
int DaysInMonthOfDate(QDate date);
int DaysInYearOf(QDate date);
bool IsValidYmd(int year, int month, int day);
bool IsValidDateValue(double dayCount);
bool IsValidDateValue(QDate date);
bool DateBetween(QDate date, QDate low, QDate high);

// ---- building and moving dates ---------------------------------------------
// The day lowered to the month's length; an invalid year or month, or a day
// below 1, raises InputError.
QDate EncodeDateClamped(int year, int month, int day);
// Day 0 means the month's last day; an invalid date raises InputError.
QDate DateOrMonthEnd(int month, int year, int day);
QDate MonthStartDate(QDate date);
QDate MonthEndDate(QDate date);
QDate NextMonthStart(QDate date);
QDate PrevMonthEnd(QDate date);
QDate LastMonthEnd(QDate date);
QDate MonthEndBefore(int n, QDate date);            // n >= 1
QDate MonthEndAfter(int year, int month, int n);    // n = 1: that month
QDate AddDaysTo(int n, QDate date);
// Months and years first (the day lowered to the target month's length),
// then the days. The date-time forms keep the time of day.
QDate AddToDate(QDate date, int days, int months, int years);
QDateTime AddToDate(const QDateTime& dateTime, int days, int months, int years);
QDate AddMonthsClamped(int n, QDate date);
QDateTime AddMonthsClamped(int n, const QDateTime& dateTime);
QDate AddYearsClamped(int n, QDate date);
QDateTime AddYearsClamped(int n, const QDateTime& dateTime);
QDate OneYearLessADay(QDate date);

// ---- differences and counts ------------------------------------------------
struct DateDiff {
    int years = 0;
    int months = 0;
    int days = 0;
    bool operator==(const DateDiff&) const = default;
};
// Years, months and days from the earlier to the later of the two dates.
DateDiff DateDiffParts(QDate date1, QDate date2);
int MonthsDiff(QDate date1, QDate date2);
int MonthCountInclusive(QDate from, QDate to);
// |date2 - date1| + 1 days; 0 unless both dates are valid. A blank date is
// not valid here (it does not count as day 0, 30 December 1899): a missing
// date gives 0 rather than a span of some 45,000 days.
int DaySpanInclusive(QDate date1, QDate date2);
int DaysFromTo(QDate from, QDate to);           // 0 when negative
int MonthSpanInclusive(int defaultValue, QDate start, QDate end, QDate date, QDate reference);
// The end (day before an anniversary) of the monthly period from start that
// holds date's month; a null date when date is null.
QDate AnniversaryPeriodEnd(QDate start, QDate date);
// The number of monthly periods from start that end within [low, high], up
// to the month of date (the one ending in date's month only when date is
// that month's last day); 0 when date is null.
// Counts each period once: stepping and counting with one counter would skip
// every other month, so the walk over the periods and the count are kept
// apart.
int CountPeriodsInRange(QDate low, QDate high, QDate start, QDate date);
// The fraction of a month (0 or negative) for the day of date under a rule
// code: 50, 96/88/89, 90/99, 97, or any other number as a cut-off day.
double ProrateMonthAdjust(int ruleCode, QDate date);
// Working days from start to end (both counted) for the days-per-week value
// 3, 4, 5, 5.25, 5.5, 6 or 7. Any other value counts nothing and shows
// message + " Invalid Employee Working Day : " + the value ("0.00") once for
// each day of the range.
Money CountWorkDays(const QString& message, QDate start, QDate end, Money daysPerWeek, ui::Prompt& prompt);

// ---- pay periods "YYYYMM" ---------------------------------------------------
// A pay period as a value: the one place a period is read, moved by months
// and written. A text that is not YYYYMM with a month 01 to 12, or a move
// out of the years 0001 to 9999, raises InputError.
class Period {
public:
    explicit Period(const QString& yyyymm);
    Period(int year, int month);
    int year() const { return int(serial_ / 12); }
    int month() const { return int(serial_ % 12) + 1; }
    // One step for any count, not one per month.
    Period shifted(int months) const;
    Period previous() const { return shifted(-1); }
    Period next() const { return shifted(1); }
    QString text() const;
    auto operator<=>(const Period&) const = default;

private:
    explicit Period(qint64 serial) : serial_(serial) {}
    qint64 serial_ = 0;   // year * 12 + month - 1
};

// The routines of the pay periods' texts, each through Period.
QString NextPeriod(const QString& period);
QString PeriodPlusOne(const QString& period);
QString PrevPeriod(const QString& period);
QString PrevPeriodAlt(const QString& period);
QString PeriodMinusOne(const QString& period);
QString ShiftPeriod(const QString& period, int n);
// The period "YYYYMM" of a date.
QString periodOfDate(QDate date);
// The year and month of a period "YYYYMM", checked as above.
struct PeriodParts {
    int year = 0;
    int month = 0;
};
PeriodParts splitPeriod(const QString& period);

// ---- month names (empty outside 1..12) -------------------------------------
QString MonthName(int month);                        // "January"
QString MonthShortUpper(int month);                  // "JAN"
QString MonthNameText(int month, bool shortForm);    // "January" / "Jan"

} // namespace velto::common
