#include "common/records/pay_helpers.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "common/values/text_routines.h"

#include <QStringList>

namespace velto::common {

QString CodeLetterToDigit(const QString& letter)
{
    if (letter.size() != 1)
        return QString();
    const QChar c = letter.at(0);
    if (c >= QLatin1Char('A') && c <= QLatin1Char('I'))
        return QString(QChar('1' + (c.unicode() - 'A')));
    if (c == QLatin1Char('J'))
        return QStringLiteral("0");
    if (c == QLatin1Char('Z'))
        return QStringLiteral("-");
    return QString();
}

QString StripAfterAtOrParen(const QString& text)
{
    qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at >= 0)
        return text.left(at);
    at = text.indexOf(QLatin1Char('('));
    if (at >= 0)
        return text.left(at);
    return text;
}

QString SanitizeCodeName(const QString& text)
{
    QString s = text;
    if (!s.isEmpty() && s.at(0) >= QLatin1Char('0') && s.at(0) <= QLatin1Char('9'))
        s.prepend(QLatin1Char('T'));
    for (const char* c : {"#", " ", "-", "_", "&", "(", ")", "[", "]"})
        s = ReplaceAllText(s, QLatin1String(c), QString());
    return s;
}

QString MonthPeriodLabel(const QString& monthNumber, const QString& sessionPeriod)
{
    bool ok = false;
    const int m = monthNumber.trimmed().toInt(&ok);
    const QString month = ok && m >= 1 && m <= 12 ? MonthName(m).left(3) : QString();
    return month + QLatin1Char('/') + sessionPeriod.left(4);
}

QString BuildMonthDescFilter(const QString& firstMonth, const QString& lastMonth, const QString& sessionPeriod)
{
    QString out = QStringLiteral("and  EMP_LVTX.[DESC] IN ('") + MonthPeriodLabel(firstMonth, sessionPeriod)
                  + QLatin1Char('\'');
    const int first = firstMonth.trimmed().toInt();
    const int last = lastMonth.trimmed().toInt();
    for (int m = first + 1; m <= last; ++m)
        out += QStringLiteral(",'") + MonthPeriodLabel(QString::number(m), sessionPeriod) + QLatin1Char('\'');
    return out + QLatin1Char(')');
}

QString NplAbsenceGroup(const QString& payItem)
{
    static const QStringList items{"NPL Day-C", "NPL Day-N", "NPL Day-C#", "NPL Day-N#", "NPL Hr-C",
                                   "Absent-C",  "Absent-N",  "Absent-C#",  "Absent-N#"};
    return items.contains(payItem) ? QStringLiteral("O") : QStringLiteral("A");
}

Money MaxEmployerCpfByPeriod(const QString& period, CpfCapSource* source)
{
    if (period < QLatin1String("201103"))
        return Money::fromUnits(675);
    if (period <= QLatin1String("201108"))
        return Money::fromUnits(698);
    // The cap moved with every change of the ceiling and the employer rate
    // after 2011; a fixed 800.00 would cut later payslips short.
    if (source) {
        const std::optional<Money> ceiling = source->ordinaryWageCeiling(period);
        const std::optional<double> rate = source->employerRate(period);
        if (ceiling && rate)
            return ceiling->mul(*rate / 100.0, 2);
    }
    return Money::fromUnits(800);
}

double YearsSinceDate(QDate date, const QString& sessionPeriod)
{
    const int session = sessionPeriod.left(4).toInt() * 12 + sessionPeriod.mid(4, 2).toInt();
    const int then = date.year() * 12 + date.month();
    return RoundDec(2, double(session - then) / 12.0);
}

QString ResolvePrFundClass(const QString& fundLevy, QDate prApproveDate, const QString& period,
                           const QString& sessionPeriod)
{
    const double years = prApproveDate.isValid() ? YearsSinceDate(prApproveDate, sessionPeriod) : 0;
    auto byYears = [&](const char* one, const char* two) {
        if (years <= 1.0)
            return QString::fromLatin1(one);
        if (years <= 2.0)
            return QString::fromLatin1(two);
        return QStringLiteral("PR3");
    };
    if (fundLevy == QLatin1String("PR"))
        return byYears("PR1", "PR2");
    if (fundLevy == QLatin1String("PR_ER"))
        return byYears("PR1_ER", "PR2_ER");
    if (fundLevy == QLatin1String("NONE") && prApproveDate.isValid()
        && prApproveDate.toString(QStringLiteral("yyyyMM")) == period)
        return byYears("PR1", "PR2");
    return fundLevy;
}

QString CycleCodeName(const QString& cycle)
{
    if (cycle == QLatin1String("M"))
        return QStringLiteral("Mid");
    if (cycle.size() == 1 && cycle.at(0) >= QLatin1Char('1') && cycle.at(0) <= QLatin1Char('6'))
        return QStringLiteral("Week") + cycle;
    return QStringLiteral("End");
}

} // namespace velto::common
