#include "common/values/service_fraction.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"

namespace velto::common {

namespace {

int monthIndex(QDate d) { return d.year() * 12 + d.month(); }

} // namespace

QString ServiceStartField(const QString& dateSwitch, const QString& fieldName1, const QString& fieldName2)
{
    if (dateSwitch.isEmpty())
        return QStringLiteral("HIRED_DATE");
    if (fieldName2 == QLatin1String("DOB") || fieldName1 == QLatin1String("DOB"))
        return QStringLiteral("DOB");
    if (fieldName1 == QLatin1String("CONFIRM_ON_DATE"))
        return fieldName1;
    return QStringLiteral("HIRED_DATE");
}

double ServiceFraction(const QString& period, const QString& mode, bool prorate, const ServiceInput& in)
{
    if (period.trimmed().isEmpty() || !in.start.isValid())
        return 0;
    const int cutOff = in.cutOffDay == 50 ? 15 : in.cutOffDay;
    auto onOrBeforeCutOff = [&](QDate d) { return cutOff > 0 && d.day() <= cutOff; };
    const int py = period.left(4).toInt();
    const int pm = period.mid(4, 2).toInt();
    const bool terminated = in.termination.isValid();
    const int terminationMonth = terminated ? monthIndex(in.termination) - (onOrBeforeCutOff(in.termination) ? 1 : 0) : 0;
    const int s = monthIndex(in.start);
    const bool startAfterCutOff = cutOff > 0 && in.start.day() > cutOff;
    double result = 0;
    if (mode == QLatin1String("MTH")) {
        const int e = terminated ? terminationMonth : py * 12 + 12;
        const int months = prorate && in.start.year() != py ? e - (py * 12 + 1) + 1 : (startAfterCutOff ? e - s : e - s + 1);
        result = months / 12.0;
    } else if (mode == QLatin1String("DAY")) {
        const QDate jan1(py, 1, 1);
        const QDate from = prorate ? qMax(jan1, in.start) : in.start;
        const QDate to = terminated ? in.termination : QDate(py, 12, 31);
        const qint64 days = from.daysTo(to) + 1;
        const int yearDays = in.confirmOnDate || !QDate::isLeapYear(py) ? 365 : 366;
        result = double(days) / yearDays;
    } else if (mode == QLatin1String("SET")) {
        const int e = in.setupEndDate.isValid() ? monthIndex(in.setupEndDate) : 0;
        result = startAfterCutOff ? e - s : e - s + 1;
    } else {
        const int e = terminated ? terminationMonth : py * 12 + pm;
        result = (startAfterCutOff ? e - s : e - s + 1) / 12.0;
    }
    return result < 0 ? 0 : result;
}

Money ProrateMedicalMaximum(Money maximum, double fraction, const QString& prorateCode)
{
    if (fraction >= 1)
        return maximum;
    if (prorateCode == QLatin1String("T"))
        return maximum.mul(fraction, 4);
    if (prorateCode == QLatin1String("C"))
        return RoundHalfUpWhole(maximum.mul(fraction, 4));
    if (prorateCode == QLatin1String("S") || prorateCode == QLatin1String("D"))
        return RoundDec(2, maximum.mul(fraction, 4));
    return maximum;
}

QDate PrevServiceYearEnd(QDate start, QDate date)
{
    QDate anniversary = start;
    for (int n = 1;; ++n) {
        const QDate next = AddYearsClamped(n, start);
        if (next > date)
            break;
        anniversary = next;
    }
    return anniversary.addDays(-1);
}

double ServiceYearsExact(QDate start, QDate date)
{
    int n = 0;
    QDate last = start;
    while (AddYearsClamped(n + 1, start) <= date) {
        ++n;
        last = AddYearsClamped(n, start);
    }
    const qint64 days = last.daysTo(date) + 1;
    double fraction;
    if (days == 366)
        fraction = 1;
    else
        fraction = double(days) / (QDate::isLeapYear(date.year()) ? 366 : 365);
    return n + fraction;
}

QString YearsBetweenText(QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid() || from > to)
        return QStringLiteral("0.00");
    return Money::fromDouble(double(from.daysTo(to)) / 365.0).toString(2);
}

} // namespace velto::common
