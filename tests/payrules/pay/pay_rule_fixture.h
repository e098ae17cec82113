#pragma once
// Small builders for pay-rule contexts and calendars.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

namespace velto::test {

inline Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

// One calendar row per character of codes, from the given first day on.
inline payrules::EmployeeCalendar calendarFrom(QDate first, const QString& codes)
{
    std::vector<payrules::CalendarDay> rows;
    for (qsizetype i = 0; i < codes.size(); ++i)
        rows.push_back({first.addDays(i), QString(codes.at(i))});
    return payrules::EmployeeCalendar(std::move(rows));
}

// A monthly-rated employee in the end-of-month run of April 2024.
inline payrules::PayRuleContext aprilContext()
{
    payrules::PayRuleContext ctx;
    ctx.period = QStringLiteral("202404");
    ctx.runCode = QStringLiteral("E");
    ctx.runStartDate = QDate(2024, 4, 1);
    ctx.runMidDate = QDate(2024, 4, 15);
    ctx.runEndDate = QDate(2024, 4, 30);
    ctx.employee.empCode = QStringLiteral("E1");
    ctx.employee.payType = QStringLiteral("S");
    ctx.dailyHours = payrules::days(8);
    ctx.daysPerWeek = payrules::days(5);
    ctx.hoursPerYear = payrules::days(2080);
    ctx.yearWorkingDays = payrules::days(260);
    return ctx;
}

struct RecordingLog : payrules::PayLog {
    QStringList lines;
    void logMessage(const QString& message) override { lines << message; }
};

} // namespace velto::test
