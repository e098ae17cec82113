#include "leave/leave_year_text.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "platform/db/query.h"

namespace velto::common {

QString FinancialMonthNo(const QString& period, int startYear, int startMonth, const QString& prorateMethod)
{
    Q_UNUSED(prorateMethod);
    const PeriodParts p = splitPeriod(period);
    const int periodSerial = p.year * 12 + p.month;
    // Kept to 16 bits: a period before the start wraps to a large number.
    const quint16 n = quint16(periodSerial - (startYear * 12 + startMonth) + 1);
    if (n < 1 || n > 12) return QStringLiteral("0");
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString LeaveYearForDate(const QString& period, bool useDate, QDate startDate, QDate date)
{
    const int startYear = YearOfDate(startDate);
    const int startMonth = MonthOfDate(startDate);
    const int startDay = DayOfDate(startDate);
    int year;
    int month;
    if (useDate) {
        QDate d = date.isValid() ? date : fromDayCount(0);
        if (d.day() > startDay && d.month() == startMonth) d = AddMonthsClamped(1, d);
        year = d.year();
        month = d.month();
    } else {
        const PeriodParts p = splitPeriod(period);
        year = p.year;
        month = p.month;
    }
    if (startYear != year && startMonth != 1 && startMonth > month) --year;
    return QString::number(year);
}

QDate LeaveServiceStart(QDate changeDate, const QString& oldLeaveScheme, QDate hiredDate)
{
    if (changeDate.isValid() && oldLeaveScheme.trimmed().isEmpty()) return changeDate;
    return hiredDate;
}

QDate LeaveServiceStart(const db::Record& employee)
{
    return LeaveServiceStart(employee.date(QStringLiteral("CHANGE_DATE")), employee.text(QStringLiteral("OLD_LVSCHEME")),
                             employee.date(QStringLiteral("HIRED_DATE")));
}

QString YearsToYearMonthText(Money years)
{
    const QString text = formatMoney(QStringLiteral("0.00"), years);
    const int dot = int(text.indexOf(QLatin1Char('.')));
    const QString wholeText = text.left(dot);
    const QString fraction = text.mid(dot + 1);
    // The fraction as a share of a year, in months, rounded to whole months.
    const Money monthsExact = Money::parseOrThrow(QStringLiteral("0.") + fraction).mul(qint64(12));
    const QString monthsText = formatMoney(QStringLiteral("#0"), monthsExact);
    const int wholeYears = strToInt(wholeText);
    if (wholeYears != 0) return QString::number(wholeYears) + QStringLiteral(" year ") + monthsText + QStringLiteral(" month ");
    const bool negative = years < Money::fromCents(1) && monthsText != QLatin1String("0");
    return (negative ? QStringLiteral("-") : QString()) + monthsText + QStringLiteral(" month ");
}

} // namespace velto::common
