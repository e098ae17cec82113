/*
 * Computes calendar dates, day counts and pay periods. Many routines pass their dates through
 * dtEff first, so an invalid date counts as day 0, 30 December 1899, instead of failing. Month
 * arithmetic turns a date or period into a running month number, moves that number and splits it
 * again, which carries over year ends without special cases. Parts that form no real date, and
 * periods outside the years 1 to 9999, raise InputError.
 */
#include "common/values/date_routines.h"

#include "common/values/format.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace velto::common {

namespace {

QDate dtDayZero() { return QDate(1899, 12, 30); }

QDate dtEff(QDate d) { return d.isValid() ? d : dtDayZero(); }

// Day 0 itself counts as no date too, because the day-count form gives 0 for both.
bool dtIsNoDate(QDate d) { return !d.isValid() || d == dtDayZero(); }

[[noreturn]] void dtEncodeError()
{
    throw InputError(QStringLiteral("Invalid argument to date encode"));
}

QDate dtEncode(int year, int month, int day)
{
    // Checked first because QDate would hand back an invalid date instead of raising an error.
    if (!IsValidYmd(year, month, day)) dtEncodeError();
    return QDate(year, month, day);
}

QDate dtMonthEndOfSerial(int serial)
{
    // The serial is year x 12 + month with the month from 1, as MonthSerial gives it, hence the
    // minus one: December 2024 is 24300, and 24299 splits into year 2024 and month 12. Without it
    // December would fall into the next year.
    const int y = (serial - 1) / 12;
    const int m = (serial - 1) % 12 + 1;
    return dtEncode(y, m, MonthLength(y, m));
}

bool dtSameMonth(QDate a, QDate b)
{
    return a.year() == b.year() && a.month() == b.month();
}

// The month serial (year x 12 + month - 1) of a period "YYYYMM": exactly six
// ASCII digits, year 0001-9999, month 01-12. Anything else is refused rather
// than read as far as it goes, which turned "202313" into "202314".
qint64 dtPeriodSerial(const QString& period)
{
    bool digits = period.size() == 6;
    for (int i = 0; digits && i < 6; ++i)
        digits = period.at(i) >= QLatin1Char('0') && period.at(i) <= QLatin1Char('9');
    const int y = digits ? period.left(4).toInt() : 0;
    const int m = digits ? period.mid(4, 2).toInt() : 0;
    if (y < 1 || m < 1 || m > 12)
        throw InputError(QStringLiteral("Invalid period \"%1\": a period is YYYYMM with a month from 01 to 12")
                             .arg(period));
    // The month counts from 0 here, so / 12 and % 12 split the serial directly: "202403" gives
    // 24290, which is year 2024, remainder 2.
    return qint64(y) * 12 + (m - 1);
}

// The second argument appears only in the error text.
QString dtPeriodOfSerial(qint64 serial, const QString& from)
{
    const qint64 y = serial >= 0 ? serial / 12 : -1;
    if (y < 1 || y > 9999)
        throw InputError(QStringLiteral("Invalid period: moving from %1 leaves the years 0001 to 9999").arg(from));
    const int m = int(serial % 12) + 1;
    return QString::number(y).rightJustified(4, QLatin1Char('0')) +
           QString::number(m).rightJustified(2, QLatin1Char('0'));
}

const char* const kDtMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

} // namespace

// ---- day-count form ------------------------------------------------------

qint64 toDayCount(QDate date)
{
    // An invalid date and day 0 both give 0, so fromDayCount cannot restore an invalid date.
    return date.isValid() ? dtDayZero().daysTo(date) : 0;
}

QDate fromDayCount(qint64 days)
{
    return dtDayZero().addDays(days);
}

double toDayCount(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) return 0;
    const qint64 days = toDayCount(dateTime.date());
    // The fraction is the share of the day gone by: 06:00 on 29 December 1899 is day -1 with 0.25,
    // which comes out as -1.25.
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / 86400000.0;
    // Before day 0 the fraction still counts forward from midnight.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime dateTimeFromDayCount(double value)
{
    if (!std::isfinite(value)) return QDateTime();
    // Cutting towards zero mirrors toDayCount: -1.25 splits into day -1 and 0.25, whereas rounding
    // down would give day -2.
    qint64 days = qint64(std::trunc(value));
    qint64 ms = std::llround(std::fabs(value - double(days)) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value >= 0 ? 1 : -1;
    }
    return QDateTime(fromDayCount(days), QTime(0, 0).addMSecs(int(ms)));
}

// ---- components ----------------------------------------------------------

int DayOfDate(QDate date) { return dtEff(date).day(); }
int MonthOfDate(QDate date) { return dtEff(date).month(); }
int YearOfDate(QDate date) { return dtEff(date).year(); }

// The month counts from 1, so March 2024 gives 24291, one more than the serial a Period holds. The
// two must not be mixed.
int MonthSerial(QDate date)
{
    const QDate d = dtEff(date);
    return d.year() * 12 + d.month();
}

bool IsLeapYearOf(int year)
{
    // Century years need the 400 test: 1900 is no leap year, 2000 is one.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsLeapYearNumber(int year)
{
    return IsLeapYearOf(year);
}

int MonthLength(int year, int month)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must stand before the array read; a month outside 1 to 12 gives length 0 rather than an
    // error.
    if (month < 1 || month > 12) return 0;
    return lengths[month - 1] + (month == 2 && IsLeapYearOf(year) ? 1 : 0);
}

// Takes the month before the year, the reverse of MonthLength; both are int, so swapped arguments
// still compile.
int MonthDays(int month, int year)
{
    return MonthLength(year, month);
}

int DaysInMonthOfDate(QDate date)
{
    const QDate d = dtEff(date);
    return MonthLength(d.year(), d.month());
}

int DaysInYearOf(QDate date)
{
    return IsLeapYearOf(YearOfDate(date)) ? 366 : 365;
}

bool IsValidYmd(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month);
}

bool IsValidDateValue(double dayCount)
{
    if (!std::isfinite(dayCount)) return false;
    // The time of day is cut off first, so noon on the last valid day, 2958465.5, still passes.
    const double whole = std::trunc(dayCount);
    // 1 January 0001 to 31 December 9999.
    return whole >= -693593.0 && whole <= 2958465.0;
}

bool IsValidDateValue(QDate date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

bool DateBetween(QDate date, QDate low, QDate high)
{
    // Both bounds belong to the range. An invalid bound counts as day 0, so a missing high bound
    // does not mean an open end.
    const qint64 d = toDayCount(date);
    return toDayCount(low) <= d && d <= toDayCount(high);
}

// ---- building and moving -------------------------------------------------

QDate EncodeDateClamped(int year, int month, int day)
{
    // Only a day past the month's end is clamped: 31 February 2024 becomes the 29th, while day 0
    // or month 13 raises an error.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) dtEncodeError();
    return QDate(year, month, std::min(day, MonthLength(year, month)));
}

QDate DateOrMonthEnd(int month, int year, int day)
{
    // Day 0 asks for the month's last day, 28 for February 2023. Any other day must exist in the
    // month and is not clamped.
    if (day == 0) {
        if (month < 1 || month > 12) dtEncodeError();
        day = MonthLength(year, month);
    }
    return dtEncode(year, month, day);
}

QDate MonthStartDate(QDate date)
{
    const QDate d = dtEff(date);
    return QDate(d.year(), d.month(), 1);
}

QDate MonthEndDate(QDate date)
{
    const QDate d = dtEff(date);
    return QDate(d.year(), d.month(), MonthLength(d.year(), d.month()));
}

QDate NextMonthStart(QDate date)
{
    return MonthEndDate(date).addDays(1);
}

QDate PrevMonthEnd(QDate date)
{
    return MonthStartDate(date).addDays(-1);
}

QDate LastMonthEnd(QDate date)
{
    return PrevMonthEnd(date);
}

QDate MonthEndBefore(int n, QDate date)
{
    // With n = 0 this is the end of the date's own month. For January 2024 and n = 1, 24289 - 1 =
    // 24288 gives 31 December 2023.
    return dtMonthEndOfSerial(MonthSerial(date) - n);
}

QDate MonthEndAfter(int year, int month, int n)
{
    // The given month is the first one counted, so n = 1 gives its own end. November 2024 with n =
    // 3 gives 24301, which is 31 January 2025.
    return dtMonthEndOfSerial(year * 12 + month + n - 1);
}

QDate AddDaysTo(int n, QDate date)
{
    return dtEff(date).addDays(n);
}

// Months and years move first, the day is clamped to the new month, and only then are the days
// added: 31 January 2024 plus one month and one day goes through 29 February to 1 March.
QDate AddToDate(QDate date, int days, int months, int years)
{
    const QDate d = dtEff(date);
    const int total = (d.year() + years) * 12 + (d.month() - 1) + months;
    // Rounds down for negative totals so that the month stays within 1 to 12: -1 gives year -1,
    // month 12, where plain division would give month 0. The check below then refuses the year.
    const int y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int m = total - y * 12 + 1;
    if (y < 1 || y > 9999) dtEncodeError();
    return QDate(y, m, std::min(d.day(), MonthLength(y, m))).addDays(days);
}

QDateTime AddToDate(const QDateTime& dateTime, int days, int months, int years)
{
    const QTime t = dateTime.isValid() ? dateTime.time() : QTime(0, 0);
    return QDateTime(AddToDate(dateTime.date(), days, months, years), t);
}

QDate AddMonthsClamped(int n, QDate date) { return AddToDate(date, 0, n, 0); }
QDateTime AddMonthsClamped(int n, const QDateTime& dateTime) { return AddToDate(dateTime, 0, n, 0); }
QDate AddYearsClamped(int n, QDate date) { return AddToDate(date, 0, 0, n); }
QDateTime AddYearsClamped(int n, const QDateTime& dateTime) { return AddToDate(dateTime, 0, 0, n); }

QDate OneYearLessADay(QDate date)
{
    const QDate d = dtEff(date);
    // The day before exists in the following year as well, even for 29 February 2024, which gives
    // 28 February 2025.
    if (d.day() >= 2) return dtEncode(d.year() + 1, d.month(), d.day() - 1);
    if (d.month() == 1) return QDate(d.year(), 12, 31);
    // The first of a month steps back to the previous month's end, measured in the following year:
    // 1 March 2023 gives 29 February 2024.
    return dtEncode(d.year() + 1, d.month() - 1, MonthLength(d.year() + 1, d.month() - 1));
}

// ---- differences and counts ------------------------------------------------

DateDiff DateDiffParts(QDate date1, QDate date2)
{
    QDate a = dtEff(date1);
    QDate b = dtEff(date2);
    // The order of the arguments does not matter; the parts below rely on a being the earlier
    // date.
    if (b < a) std::swap(a, b);
    DateDiff r;
    r.years = b.year() - a.year();
    r.months = b.month() - a.month();
    if (r.months < 0) {
        r.months += 12;
        --r.years;
    }
    r.days = b.day() - a.day();
    if (r.days < 0) {
        // Borrows the length of the earlier date's month, which is at least its day, so the result
        // is positive: 31 January to 1 March 2023 gives 1 - 31 + 31 = 1 day and one month.
        r.days += MonthLength(a.year(), a.month());
        // With no month left to borrow, a year is broken up: 20 March 2022 to 10 March 2024 gives
        // 1 year, 11 months and 21 days.
        if (r.months == 0) {
            r.months = 11;
            --r.years;
        } else {
            --r.months;
        }
    }
    return r;
}

int MonthsDiff(QDate date1, QDate date2)
{
    // Days play no part: 31 January and 1 February are one month apart.
    return std::abs(MonthSerial(date2) - MonthSerial(date1));
}

int MonthCountInclusive(QDate from, QDate to)
{
    return MonthSerial(to) - MonthSerial(from) + 1;
}

int DaySpanInclusive(QDate date1, QDate date2)
{
    // Here an invalid date gives 0 instead of counting as day 0. The order of the dates does not
    // matter, and equal dates give 1.
    if (!IsValidDateValue(date1) || !IsValidDateValue(date2)) return 0;
    return int(std::abs(date1.daysTo(date2))) + 1;
}

int DaysFromTo(QDate from, QDate to)
{
    // Unlike DaySpanInclusive, the order matters: an end before the start gives 0.
    const qint64 n = toDayCount(to) - toDayCount(from) + 1;
    return n < 0 ? 0 : int(n);
}

int MonthSpanInclusive(int defaultValue, QDate start, QDate end, QDate date, QDate reference)
{
    const qint64 x = toDayCount(date);
    if (x < toDayCount(start) || x > toDayCount(end)) return defaultValue;
    // The texts compare in date order because periodOfDate pads them to equal width. The reference
    // must lie in a later month than the date.
    if (periodOfDate(reference) <= periodOfDate(date)) return defaultValue;
    return MonthSerial(date) - MonthSerial(start) + 1;
}

QDate AnniversaryPeriodEnd(QDate start, QDate date)
{
    if (dtIsNoDate(date)) return QDate();
    for (int k = 1;; ++k) {
        // Each end is reckoned from start, not from the previous end, so a short month does not
        // shorten later ones: from 31 January 2024 the ends are 28 February and 30 March.
        const QDate p = AddMonthsClamped(k, start).addDays(-1);
        // The end in the date's own month is returned even when already past: start 15 January and
        // date 20 March give 14 March. The second test stops the loop for a date before the first
        // end's month.
        if (dtSameMonth(p, date) || p > date) return p;
    }
}

int CountPeriodsInRange(QDate low, QDate high, QDate start, QDate date)
{
    if (dtIsNoDate(date)) return 0;
    const QDate lo = dtEff(low);
    const QDate hi = dtEff(high);
    // The loop walks the monthly periods from start; the count takes those
    // that end within the range, the one ending in date's month only when
    // date is that month's last day.
    int count = 0;
    for (int k = 1;; ++k) {
        const QDate p = AddMonthsClamped(k, start).addDays(-1);
        const bool inDateMonth = dtSameMonth(p, date);
        // Counted before the stop test below, so the period ending in the date's month can still
        // count. With start 1 January 2024 and the whole year as range, 31 March gives 3 and 30
        // March gives 2.
        if (lo <= p && p <= hi) {
            if (!inDateMonth)
                ++count;
            else if (date == MonthEndDate(p))
                ++count;
        }
        if (inDateMonth || p > date) return count;
    }
}

double ProrateMonthAdjust(int ruleCode, QDate date)
{
    const QDate d = dtEff(date);
    const int day = d.day();
    switch (ruleCode) {
    case 50:
        return day < 15 ? -1.0 : 0.0;
    case 96:
    case 88:
    case 89:
        // Tested before the day, because a month end such as 28 February would otherwise get -0.5.
        if (d == MonthEndDate(d)) return 0.0;
        return day >= 15 ? -0.5 : -1.0;
    case 90:
    case 99:
        return day < 15 ? -0.5 : 0.0;
    case 97:
        // Day 30 already gives 0, and 31 / 30 - 1 would turn positive. Day 15 gives -0.5.
        if (day == 31) return 0.0;
        return double(day) / 30.0 - 1.0;
    default:
        // Any other code is itself the first day without a deduction: code 20 gives -1 on the 19th
        // and 0 on the 20th.
        return day < ruleCode ? -1.0 : 0.0;
    }
}

Money CountWorkDays(const QString& message, QDate start, QDate end, Money daysPerWeek, ui::Prompt& prompt)
{
    // Working share of each weekday, Monday first, in ten-thousandths.
    struct Pattern {
        // Equals the sum of the seven shares, for example 52500 = 5 x 10000 + 2500; a new row must
        // keep this.
        qint64 perWeek;
        qint64 day[7];
    };
    static const Pattern patterns[] = {
        {30000, {10000, 10000, 10000, 0, 0, 0, 0}},
        {40000, {10000, 10000, 10000, 10000, 0, 0, 0}},
        {50000, {10000, 10000, 10000, 10000, 10000, 0, 0}},
        {52500, {10000, 10000, 10000, 10000, 10000, 2500, 0}},
        {55000, {10000, 10000, 10000, 10000, 10000, 5000, 0}},
        {60000, {10000, 10000, 10000, 10000, 10000, 10000, 0}},
        {70000, {10000, 10000, 10000, 10000, 10000, 10000, 10000}},
    };
    // Stays null unless the days per week match a row exactly; 4.5 has none.
    const Pattern* pattern = nullptr;
    for (const Pattern& p : patterns)
        if (p.perWeek == daysPerWeek.raw()) pattern = &p;

    const QDate s = dtEff(start);
    const QDate e = dtEff(end);
    qint64 total = 0;
    const QString invalid = message + QStringLiteral(" Invalid Employee Working Day : ")
                            + formatMoney(QStringLiteral("0.00"), daysPerWeek);
    // Both ends count. Friday to Monday at 5.25 days a week adds 10000 + 2500 + 0 + 10000, or 2.25
    // days. Without a pattern each day shows the message and adds nothing.
    for (QDate d = s; d <= e; d = d.addDays(1)) {
        if (pattern)
            total += pattern->day[d.dayOfWeek() - 1];
        else
            prompt.info(invalid);
    }
    return Money::fromRaw(total);
}

// ---- pay periods -----------------------------------------------------------

QString NextPeriod(const QString& period)
{
    return ShiftPeriod(period, 1);
}

QString PeriodPlusOne(const QString& period)
{
    return ShiftPeriod(period, 1);
}

QString PrevPeriod(const QString& period)
{
    return ShiftPeriod(period, -1);
}

QString PrevPeriodAlt(const QString& period)
{
    return ShiftPeriod(period, -1);
}

QString PeriodMinusOne(const QString& period)
{
    return ShiftPeriod(period, -1);
}

Period::Period(const QString& yyyymm) : serial_(dtPeriodSerial(yyyymm)) {}

Period::Period(int year, int month) : serial_(qint64(year) * 12 + (month - 1))
{
    // The serial is already set here, but throwing from the constructor means no Period with a bad
    // month comes to exist.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw InputError(QStringLiteral("Invalid period: year %1, month %2").arg(year).arg(month));
}

Period Period::shifted(int months) const
{
    const qint64 serial = serial_ + months;
    const qint64 y = serial >= 0 ? serial / 12 : -1;
    if (y < 1 || y > 9999)
        throw InputError(QStringLiteral("Invalid period: moving from %1 leaves the years 0001 to 9999").arg(text()));
    return Period(serial);
}

QString Period::text() const
{
    return dtPeriodOfSerial(serial_, QString());
}

QString ShiftPeriod(const QString& period, int n)
{
    // Parsed, moved and written back: "202401" with n = -1 goes from 24288 to 24287 and returns as
    // "202312".
    return Period(period).shifted(n).text();
}

PeriodParts splitPeriod(const QString& period)
{
    const qint64 serial = dtPeriodSerial(period);
    return PeriodParts{int(serial / 12), int(serial % 12) + 1};
}

QString periodOfDate(QDate date)
{
    const QDate d = dtEff(date);
    // The padding keeps six characters, so comparing two such texts as strings follows the
    // calendar.
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0'))
           + QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
}

// ---- month names -----------------------------------------------------------

QString MonthName(int month)
{
    if (month < 1 || month > 12) return QString();
    return QString::fromLatin1(kDtMonthNames[month - 1]);
}

QString MonthShortUpper(int month)
{
    return MonthName(month).left(3).toUpper();
}

QString MonthNameText(int month, bool shortForm)
{
    // An unknown month gives an empty name, and cutting that to three letters leaves it empty, so
    // no check is needed here.
    return shortForm ? MonthName(month).left(3) : MonthName(month);
}

} // namespace velto::common
