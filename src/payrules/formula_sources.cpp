#include "payrules/formula_sources.h"

namespace velto::payrules {

double FormulaDivisorDays(const QString& code, double firstHalfWorkDays, double secondHalfWorkDays, int year,
                          int month)
{
    if (code == QLatin1String("1")) return firstHalfWorkDays + secondHalfWorkDays;
    if (code == QLatin1String("3")) return 26;
    if (code == QLatin1String("4")) return 22;
    if (code == QLatin1String("7")) return 14;
    if (code == QLatin1String("8")) return 30;
    if (code == QLatin1String("9")) return 16;
    if (code == QLatin1String("5")) {
        const QDate first(year, month, 1);
        return first.isValid() ? first.daysInMonth() : 0;
    }
    return 0;
}

int PublicHolidaysInRun(const QList<QDate>& holidaysInOrder, QDate runStart, QDate runEnd, QDate hired,
                        QDate terminated)
{
    int count = 0;
    for (const QDate& d : holidaysInOrder) {
        if (d < runStart) continue;
        if (d > runEnd) break;
        if (hired.isValid() && d < hired) continue;
        if (terminated.isValid() && terminated >= runStart && terminated < d) break;
        ++count;
    }
    return count;
}

} // namespace velto::payrules
