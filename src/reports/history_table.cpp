#include "reports/history_table.h"

#include "platform/error.h"

namespace velto::reports {

HistoryLayout HistoryLayoutFor(const ReportParams& params)
{
    if (params.reportKey.startsWith(QLatin1String("VAR-")))
        return HistoryLayout::TwoPeriod;
    return params.twelveMonthLayout() ? HistoryLayout::TwelveMonth : HistoryLayout::HalfYear;
}

std::array<QString, 12> BuildPeriodList(const QString& periodFrom)
{
    int year = periodFrom.left(4).toInt();
    int month = periodFrom.mid(4, 2).toInt();
    std::array<QString, 12> list;
    for (QString& p : list) {
        if (month > 12) {
            month = 1;
            ++year;
        }
        p = QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
        ++month;
    }
    return list;
}

int MonthCount(const QString& from, const QString& to)
{
    return (to.left(4).toInt() * 12 + to.mid(4, 2).toInt()) - (from.left(4).toInt() * 12 + from.mid(4, 2).toInt()) + 1;
}

} // namespace velto::reports
