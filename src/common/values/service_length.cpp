#include "common/values/service_length.h"
#include "common/customer_variants.h"

#include "common/session/customer_profile.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::common {

namespace {

// A blank date counts as 30 December 1899.
QDate orZero(QDate d) { return d.isValid() ? d : QDate(1899, 12, 30); }

int monthNumber(QDate d)
{
    d = orZero(d);
    return d.year() * 12 + d.month();
}

struct YearMonth {
    int year = 0;
    int month = 0;
};

YearMonth periodParts(const QString& period)
{
    bool okY = false, okM = false;
    const int y = period.left(4).toInt(&okY);
    const int m = period.mid(4, 2).toInt(&okM);
    if (period.size() < 6 || !okY || !okM)
        throw InputError(QStringLiteral("Invalid period : ") + period);
    return {y, m};
}

int periodMonthNumber(const QString& period)
{
    const YearMonth p = periodParts(period);
    return p.year * 12 + p.month;
}

// months / 12 to 4 decimals, half away from zero, in fixed point.
Money monthsInYears(int months)
{
    const qint64 scaled = qint64(months) * 10000;
    const qint64 q = scaled >= 0 ? (scaled + 6) / 12 : -((-scaled + 6) / 12);
    return Money::fromRaw(q);
}

} // namespace

Money ServiceYearsAtPeriod(const QString& period, QDate start)
{
    if (!start.isValid() || start <= QDate(1899, 12, 30))
        return Money();
    return monthsInYears(periodMonthNumber(period) - monthNumber(start) + 1).rounded(2);
}

QString ServiceLengthText(const db::Record& employee, const QString& kind, const QString& period, int cutOffDay)
{
    int months = 0;
    const bool service = kind == QLatin1String("SERVICE");
    if (service) {
        const QDate hired = employee.date(QStringLiteral("HIRED_DATE"));
        months = periodMonthNumber(period) - monthNumber(hired);
        if (!(cutOffDay > 0 && cutOffDay < orZero(hired).day()))
            months += 1;
    } else if (kind == QLatin1String("AGE")) {
        const QDate dob = employee.date(QStringLiteral("DOB"));
        if (!dob.isValid() || dob <= QDate(1899, 12, 30))
            return {};
        months = periodMonthNumber(period) - monthNumber(dob) + 1;
    } else {
        return {};
    }
    const Money y = monthsInYears(months);
    const QString sign = y < Money::fromCents(1) ? QStringLiteral("-") : QString();
    // The printed form "0.00": whole years before the point, the two
    // digits after it as a fraction of a year.
    const qint64 hundredths = y.rounded(2).raw() / 100;
    const qint64 absHundredths = hundredths < 0 ? -hundredths : hundredths;
    const qint64 years = absHundredths / 100;
    const qint64 monthPart = ((absHundredths % 100) * 12 + 50) / 100;
    if (years != 0)
        return QStringLiteral("%1%2 year %3 month ").arg(hundredths < 0 ? QStringLiteral("-") : QString()).arg(years).arg(monthPart);
    if (service && monthPart == 0)
        return QStringLiteral("%1 month ").arg(monthPart);
    return sign + QStringLiteral("%1 month ").arg(monthPart);
}

double LeaveServiceYears(const QString& startChoice, const QString& period, const QString& mode, bool yearStart,
                         const db::Record& employee, int cutOffDay, const CustomerProfile& customer)
{
    if (period.trimmed().isEmpty())
        return 0;
    const YearMonth p = periodParts(period);
    const bool cutOff = cutOffDay == 15 || cutOffDay == 50;
    const int c = cutOff ? 15 : 0;

    const Variants variants = Variants::of(customer);
    QString field = QStringLiteral("HIRED_DATE");
    if (startChoice == QLatin1String("ORIGINAL_HIRED_DATE"))
        field = startChoice;
    else if (!startChoice.isEmpty()) {
        if (variants.serviceFromBirthday)
            field = QStringLiteral("DOB");
        else if (variants.serviceFromConfirmationDate)
            field = QStringLiteral("CONFIRM_ON_DATE");
    }
    const QDate start = orZero(employee.date(field));
    const QDate termination = employee.date(QStringLiteral("TERMINATION_DATE"));
    const bool terminated = termination.isValid() && termination > QDate(1899, 12, 30);

    double result = 0;
    if (mode == QLatin1String("MTH")) {
        int end = p.year * 12 + 12;
        const QDate periodEnd = QDate(p.year, p.month, 1).addMonths(1).addDays(-1);
        if (terminated && termination <= periodEnd) {
            end = monthNumber(termination);
            if (cutOff && termination.day() <= 15)
                end -= 1;
        }
        int months;
        if (yearStart && start.year() != p.year)
            months = end - (p.year * 12 + 1) + 1;
        else {
            months = end - monthNumber(start);
            if (!(cutOff && start.day() > 15))
                months += 1;
        }
        result = months / 12.0;
    } else if (mode == QLatin1String("DAY")) {
        QDate from = start;
        const QDate yearFirst(p.year, 1, 1), yearLast(p.year, 12, 31);
        if (yearStart && from < yearFirst)
            from = yearFirst;
        const QDate to = terminated && termination <= yearLast ? termination : yearLast;
        const qint64 days = from.daysTo(to) + 1;
        const bool leap = QDate::isLeapYear(p.year) && !variants.serviceFromConfirmationDate;
        result = double(days) / (leap ? 366.0 : 365.0);
    } else {
        int end = p.year * 12 + p.month;
        if (terminated) {
            int t = monthNumber(termination);
            if (cutOff && termination.day() <= 15)
                t -= 1;
            end = std::min(end, t);
        }
        int months = end - monthNumber(start);
        if (!(cutOffDay > 0 && start.day() > c))
            months += 1;
        result = months / 12.0;
    }
    return result < 0 ? 0 : result;
}

} // namespace velto::common
