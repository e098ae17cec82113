#include "employee/employee_calendar.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "common/audit/audit.h"
#include "employee/employee_rules.h"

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
    if (req.pattern)
        pattern = *req.pattern;
    else if (auto p = source.weekPattern(req.payGroup, req.year))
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

namespace {

const char* const kDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

QString dayColumn(const char* day, int week)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(day)).arg(week);
}

} // namespace

std::optional<WeekPattern> readEmployeeWeekPattern(db::Database& db, const QString& empNo, int year)
{
    db::Query q(db, QStringLiteral("SELECT * FROM EMP_OTH WHERE EMP_NO = :E AND [YEAR] = :Y"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), QString::number(year));
    q.open();
    if (q.eof())
        return std::nullopt;
    WeekPattern p;
    for (int week = 1; week <= 4; ++week)
        for (const char* d : kDays)
            p.days[dayColumn(d, week)] = q.text(dayColumn(d, week)).trimmed();
    p.altWeekSame = q.flag(QStringLiteral("IS_ALT_WEEK_SAME"));
    p.advanced = q.flag(QStringLiteral("ADV_SETTING"));
    p.dayWorkPerWeek = q.dbl(QStringLiteral("DAY_WORKPERWEEK"));
    p.hourWorkPerYear = q.dbl(QStringLiteral("HOUR_WORKPERYEAR"));
    return p;
}

bool patternForDaysPerWeek(double daysPerWeek, WeekPattern& pattern)
{
    // Friday, Saturday and Sunday by the days worked; Monday to Thursday
    // always work.
    struct Row {
        double days;
        const char *fri, *sat, *sun;
    };
    static const Row rows[] = {{4, "O", "O", "O"}, {5, "F", "O", "O"}, {5.5, "F", "H", "O"}, {6, "F", "F", "O"}, {7, "F", "F", "F"}};
    for (const Row& r : rows) {
        if (r.days != daysPerWeek)
            continue;
        for (int week = 1; week <= 2; ++week) {
            for (const char* d : {"MON", "TUE", "WED", "THU"})
                pattern.days[dayColumn(d, week)] = QStringLiteral("F");
            pattern.days[dayColumn("FRI", week)] = QLatin1String(r.fri);
            pattern.days[dayColumn("SAT", week)] = QLatin1String(r.sat);
            pattern.days[dayColumn("SUN", week)] = QLatin1String(r.sun);
        }
        pattern.altWeekSame = true;
        return true;
    }
    return false;
}

bool rebuildWeeklyFromDaysPerWeek(db::Database& db, const QString& empNo, int year, double daysPerWeek)
{
    WeekPattern p = readEmployeeWeekPattern(db, empNo, year).value_or(WeekPattern());
    if (!patternForDaysPerWeek(daysPerWeek, p))
        return false;
    const QString yearText = QString::number(year);
    if (db::Query::scalar(db, QStringLiteral("SELECT EMP_NO FROM EMP_OTH WHERE EMP_NO = :E AND [YEAR] = :Y"),
                          {{"E", empNo}, {"Y", yearText}}).isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO EMP_OTH (EMP_NO, [YEAR], ADV_SETTING) VALUES (:E, :Y, 'F')"),
                       {{"E", empNo}, {"Y", yearText}});
    QStringList sets{QStringLiteral("IS_ALT_WEEK_SAME = 'T'")};
    for (int week = 1; week <= 2; ++week)
        for (const char* d : kDays)
            sets << QStringLiteral("%1 = :%1").arg(dayColumn(d, week));
    db::Query u(db, QStringLiteral("UPDATE EMP_OTH SET %1 WHERE EMP_NO = :E AND [YEAR] = :Y").arg(sets.join(QStringLiteral(", "))));
    for (int week = 1; week <= 2; ++week)
        for (const char* d : kDays)
            u.bind(dayColumn(d, week), p.days.value(dayColumn(d, week)));
    u.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), yearText);
    u.exec();
    return true;
}

double CountCalendarWorkDays(db::Database& db, const QString& empNo, QDate start, QDate end)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT EMP_NO FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] = :D"),
                          {{"E", empNo}, {"D", start}}).isNull())
        return 15;
    db::Query q(db, QStringLiteral("SELECT WORKCODE, COUNT(*) AS N FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :S "
                                   "AND [DATE] <= :T GROUP BY WORKCODE"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("S"), start).bind(QStringLiteral("T"), end);
    double days = 0;
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.text(QStringLiteral("WORKCODE")).trimmed();
        if (code == QLatin1String("F"))
            days += double(q.integer(QStringLiteral("N")));
        else if (code == QLatin1String("H"))
            days += 0.5 * double(q.integer(QStringLiteral("N")));
    }
    return days;
}

void checkWorkCode(const QString& code)
{
    if (code != QLatin1String("O") && code != QLatin1String("F") && code != QLatin1String("H"))
        throw EmployeeError(QStringLiteral("Invalid Working code : ") + code);
}

void setCalendarDay(db::Database& db, const QString& empNo, QDate day, const QString& code, const QString& userId)
{
    checkWorkCode(code);
    const db::Value before = db::Query::scalar(db, QStringLiteral("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] = :D"),
                                               {{"E", empNo}, {"D", day}});
    db::Transaction tx(db);
    if (before.isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :C)"),
                       {{"E", empNo}, {"D", day}, {"C", code}});
    else
        db::Query::run(db, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = :C WHERE EMP_NO = :E AND [DATE] = :D"),
                       {{"E", empNo}, {"D", day}, {"C", code}});
    auditCalendarDay(db, userId, empNo, day, before, code);
    tx.commit();
}

void auditCalendarDay(db::Database& db, const QString& userId, const QString& empNo, QDate day,
                      const db::Value& before, const db::Value& after)
{
    if (!db.tableExists(QStringLiteral("USERAUDIT")))
        return;
    db::Query emp(db, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    emp.bind(QStringLiteral("E"), empNo);
    emp.open();
    db::Table audit(db, QStringLiteral("USERAUDIT"));
    common::WriteUserAudit(userId, QStringLiteral("EDIT"), QStringLiteral("EMPCLD"),
                           QStringLiteral("WK-") + day.toString(QStringLiteral("dd/MM/yy")), before, after, audit,
                           emp.eof() ? nullptr : &emp);
}

} // namespace velto::employee
