#include "employee/employee_calendar.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

bool copyWeekPattern(db::Database& db, PayGroupCalendarSource& source, const QString& empNo,
                     const QString& payGroup, int year)
{
    const std::optional<WeekPattern> p = source.weekPattern(payGroup, year);
    if (!p)
        return false;
    const QString yearText = QString::number(year);
    db::Query::run(db, QStringLiteral("DELETE FROM EMP_OTH WHERE EMP_NO = :EMP_NO AND [YEAR] = :YEAR"),
                   {{"EMP_NO", empNo}, {"YEAR", yearText}});
    QStringList cols{QStringLiteral("EMP_NO"), QStringLiteral("[YEAR]"), QStringLiteral("IS_ALT_WEEK_SAME"),
                     QStringLiteral("ADV_SETTING"), QStringLiteral("DAY_WORKPERWEEK"),
                     QStringLiteral("HOUR_WORKPERYEAR")};
    QStringList params{QStringLiteral(":EMP_NO"), QStringLiteral(":YEAR"), QStringLiteral(":ALT"),
                       QStringLiteral(":ADV"), QStringLiteral(":DPW"), QStringLiteral(":HPY")};
    QStringList dayCols;
    for (const char* week : {"1", "2", "3", "4"})
        for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
            const QString c = QStringLiteral("%1_%2").arg(QLatin1String(day), QLatin1String(week));
            // Weeks 3 and 4 are copied only for a pattern of more than two weeks.
            if (!p->advanced && (week[0] == '3' || week[0] == '4'))
                continue;
            dayCols << c;
            cols << c;
            params << QLatin1Char(':') + c;
        }
    db::Query q(db, QStringLiteral("INSERT INTO EMP_OTH (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')),
                                                                               params.join(QLatin1Char(','))));
    q.bind(QStringLiteral("EMP_NO"), empNo);
    q.bind(QStringLiteral("YEAR"), yearText);
    q.bind(QStringLiteral("ALT"), QString::fromLatin1(p->altWeekSame ? "T" : "F"));
    q.bind(QStringLiteral("ADV"), QString::fromLatin1(p->advanced ? "T" : "F"));
    q.bind(QStringLiteral("DPW"), p->dayWorkPerWeek);
    q.bind(QStringLiteral("HPY"), p->hourWorkPerYear);
    for (const QString& c : dayCols)
        q.bind(c, p->days.value(c));
    q.exec();
    return true;
}

int generateEmployeeCalendar(db::Database& db, PayGroupCalendarSource& source, const CalendarRequest& req)
{
    WeekPattern pattern;
    if (auto p = source.weekPattern(req.payGroup, req.year))
        pattern = *p;
    const auto days = source.dayCodes(req.payGroup, req.year, req.firstMonth, pattern);
    db::Query del(db, QStringLiteral("DELETE FROM EMP_CLD WHERE EMP_NO = :EMP_NO AND [DATE] = :D"));
    db::Query ins(db, QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:EMP_NO, :D, :CODE)"));
    for (const auto& [day, code] : days) {
        del.bind(QStringLiteral("EMP_NO"), req.empNo).bind(QStringLiteral("D"), day);
        del.exec();
        ins.bind(QStringLiteral("EMP_NO"), req.empNo).bind(QStringLiteral("D"), day).bind(QStringLiteral("CODE"), code);
        ins.exec();
    }
    if (req.applyHolidays) {
        // The holidays of the year being generated, whatever year the user
        // is logged into: next year's calendar gets next year's holidays.
        db::Query off(db, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = 'O' WHERE EMP_NO = :EMP_NO AND [DATE] = :D"));
        for (const QDate& h : source.holidays(req.year, req.state)) {
            off.bind(QStringLiteral("EMP_NO"), req.empNo).bind(QStringLiteral("D"), h);
            off.exec();
        }
    }
    return int(days.size());
}

} // namespace velto::employee
