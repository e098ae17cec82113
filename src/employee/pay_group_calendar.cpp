#include "employee/pay_group_calendar.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "employee/employee_rules.h"
#include "setup/work_pattern.h"

namespace velto::employee {

std::optional<WeekPattern> SetupPayGroupCalendar::weekPattern(const QString& payGroup, int year)
{
    db::Query q(db_, QStringLiteral("SELECT * FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"));
    q.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("Y"), year);
    q.open();
    if (q.eof())
        return std::nullopt;
    WeekPattern p;
    for (const QString& c : setup::WorkPattern::columnNames())
        p.days[c] = q.text(c).trimmed();
    p.altWeekSame = q.flag(QStringLiteral("IS_ALT_WEEK_SAME"));
    p.advanced = q.flag(QStringLiteral("ADV_SETTING"));
    p.dayWorkPerWeek = q.dbl(QStringLiteral("DAY_WORKPERWEEK"));
    p.hourWorkPerYear = q.dbl(QStringLiteral("HOUR_WORKPERYEAR"));
    return p;
}

QList<std::pair<QDate, QString>> SetupPayGroupCalendar::dayCodes(const QString& payGroup, int year, int firstMonth,
                                                                 const WeekPattern& pattern)
{
    // The month grid, when the group keeps one for the year: the first row
    // of each month in TYPE order.
    QHash<int, QStringList> grid;
    db::Query g(db_, QStringLiteral("SELECT * FROM TEMPPAYGROUP WHERE PAYGROUP = :G AND [YEAR] = :Y ORDER BY [MONTH], [TYPE]"));
    g.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("Y"), QString::number(year));
    for (g.open(); !g.eof(); g.next()) {
        const int month = int(g.integer(QStringLiteral("MONTH")));
        if (grid.contains(month))
            continue;
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            days << g.text(QString::number(d)).trimmed();
        grid.insert(month, days);
    }
    const bool byGrid = !grid.isEmpty();

    setup::WorkPattern wp;
    wp.days = pattern.days;
    wp.altWeekSame = pattern.altWeekSame;
    wp.advanced = pattern.advanced;
    setup::WorkingCalendarGenerator gen(wp);

    QList<std::pair<QDate, QString>> out;
    db::Query p(db_, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND [YEAR] = :Y "
                                    "AND PERIOD = :P ORDER BY TOTAL"));
    for (int i = qMax(1, firstMonth); i <= 12; ++i) {
        p.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("Y"), year);
        p.bind(QStringLiteral("P"), QStringLiteral("%1%2").arg(year).arg(i, 2, 10, QLatin1Char('0')));
        p.open();
        if (p.eof()) {
            p.close();
            continue;
        }
        const QDate start = p.date(QStringLiteral("START_DATE"));
        const QDate end = p.date(QStringLiteral("END_DATE"));
        p.close();
        for (QDate d = start; d.isValid() && d <= end; d = d.addDays(1)) {
            QString code;
            if (byGrid) {
                const QString c = grid.value(d.month()).value(d.day() - 1);
                code = c == QLatin1String("F") || c == QLatin1String("H") ? c : QStringLiteral("O");
            } else {
                code = gen.next(d);
            }
            out.append({d, code});
        }
    }
    return out;
}

QList<QDate> SetupPayGroupCalendar::holidays(int year, const QString& state)
{
    const QString s = state.trimmed();
    const bool standard = s.isEmpty() || s == QLatin1String("STD");
    db::Query q(db_, QStringLiteral("SELECT [DATE], STATE FROM PUBLIC WHERE FINPERIOD = :Y ORDER BY [DATE]"));
    q.bind(QStringLiteral("Y"), QString::number(year));
    QList<QDate> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString hs = q.text(QStringLiteral("STATE")).trimmed();
        if (hs == QLatin1String("STD") || (!s.isEmpty() && hs == s) || (hs.isEmpty() && standard))
            out << q.date(QStringLiteral("DATE"));
    }
    return out;
}

PayGroupTerms PayGroupTermsOf(db::Database& db, const QString& payGroup, int year)
{
    db::Query q(db, QStringLiteral("SELECT DAILR_RATE_FORMULA, NPL_FORMULA, DAY_WORKPERWEEK, HOUR_WORKPERYEAR, OT_FORMULA "
                                   "FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"));
    q.bind(QStringLiteral("G"), payGroup.trimmed()).bind(QStringLiteral("Y"), year);
    q.open();
    if (q.eof())
        throw EmployeeError(QStringLiteral("Invalid Pay Group Code !"));
    PayGroupTerms t;
    t.dayRateFormula = q.text(QStringLiteral("DAILR_RATE_FORMULA")).trimmed();
    t.nplFormula = q.text(QStringLiteral("NPL_FORMULA")).trimmed();
    t.daysPerWeek = q.dbl(QStringLiteral("DAY_WORKPERWEEK"));
    const QString ot = q.text(QStringLiteral("OT_FORMULA")).trimmed();
    if (ot == QLatin1String("1"))
        t.hoursPerYear = int(q.integer(QStringLiteral("HOUR_WORKPERYEAR")));
    else if (ot == QLatin1String("2"))
        t.hoursPerYear = 2288;
    else if (ot == QLatin1String("3"))
        t.hoursPerYear = 2496;
    else if (ot == QLatin1String("4"))
        t.hoursPerYear = 2080;
    return t;
}

} // namespace velto::employee
