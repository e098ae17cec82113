/*
 * Supplies what the employee reports share: the user's filter conditions, the limits of a pay
 * group's year, the list of employees to choose from and the texts of codes. PayGroupYear and
 * CodeTexts read their tables once when constructed and answer from memory, so a report builds
 * them before its loop; later changes in the database do not reach them. VisibleEmployees combines
 * the conditions with the year limits.
 */
#include "reports/employee/employee_report_common.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "reports/report_params.h"

namespace velto::reports {

common::SqlFilter EmployeeReportConditions(const ReportSession& session)
{
    // Works on a copy, so the session's own filter stays as it is.
    common::SqlFilter f = session.filters.queryProfileFilter;
    f.append(session.filters.employeeFilter);
    return f;
}

PayGroupYear::PayGroupYear(db::Database& db, const QString& year) : year_(year.toInt())
{
    db::Query q(db, QStringLiteral("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX "
                                   "WHERE PERIOD = :P1 OR PERIOD = :P12"));
    // For the year "2024" this reads the periods "202401" and "202412".
    q.bind(QStringLiteral("P1"), year + QStringLiteral("01"));
    q.bind(QStringLiteral("P12"), year + QStringLiteral("12"));
    for (q.open(); !q.eof(); q.next()) {
        const QString group = q.text(QStringLiteral("PAY_GROUP"));
        // The query returns just these two periods, so a row that does not end in "01" is the
        // December one.
        if (q.text(QStringLiteral("PERIOD")).endsWith(QLatin1String("01")))
            starts_.insert(group, q.date(QStringLiteral("START_DATE")));
        else
            ends_.insert(group, q.date(QStringLiteral("END_DATE")));
    }
}

QDate PayGroupYear::start(const QString& payGroup) const
{
    const QDate d = starts_.value(payGroup);
    // Covers both a group without a January row and a row without a valid date.
    return d.isValid() ? d : QDate(year_, 1, 1);
}

QDate PayGroupYear::end(const QString& payGroup) const
{
    const QDate d = ends_.value(payGroup);
    return d.isValid() ? d : QDate(year_, 12, 31);
}

// A missing date does not exclude anyone, and a date exactly on a limit is still inside the year.
bool PayGroupYear::outsideYear(const QString& payGroup, const QDate& lastPayment, const QDate& hired) const
{
    if (lastPayment.isValid() && lastPayment < start(payGroup))
        return true;
    return hired.isValid() && hired > end(payGroup);
}

QList<EmployeeChoice> VisibleEmployees(db::Database& db, const ReportSession& session, const QString& orderColumn)
{
    // The name goes into the SQL as text, not as a parameter, so only these three columns are let
    // through.
    if (orderColumn != QLatin1String("EMP_NO") && orderColumn != QLatin1String("EMP_NAME")
        && orderColumn != QLatin1String("NEW_IC"))
        throw velto::InputError(QStringLiteral("Employees are listed by EMP_NO, EMP_NAME or NEW_IC only."));
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.NEW_IC, EMPLOYEE.PAY_GROUP, EMPLOYEE.LAST_PAYMENT_DATE, "
        "EMPLOYEE.HIRED_DATE FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.sql += f.addParam(session.user.userId);
    f.appendText(QStringLiteral(" "));
    f.append(EmployeeReportConditions(session));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.") + orderColumn + QStringLiteral(", EMPLOYEE.EMP_NO"));
    const PayGroupYear year(db, session.period.editPeriod.left(4));
    db::Query q(db);
    f.applyTo(q);
    QList<EmployeeChoice> out;
    for (q.open(); !q.eof(); q.next()) {
        // Only those paid in the year count; a hire after it is offered, as
        // the year's lists have always offered him.
        if (q.date(QStringLiteral("LAST_PAYMENT_DATE")).isValid()
            && q.date(QStringLiteral("LAST_PAYMENT_DATE")) < year.start(q.text(QStringLiteral("PAY_GROUP"))))
            continue;
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")), q.text(QStringLiteral("NEW_IC"))});
    }
    return out;
}

QString YesNoText(const QString& flag)
{
    // Both "T" and "Y" count as yes; anything else, an empty flag included, reads NO.
    return flag == QLatin1String("T") || flag == QLatin1String("Y") ? QStringLiteral("YES") : QStringLiteral("NO");
}

CodeTexts::CodeTexts(db::Database& db)
{
    // DESC is a reserved word in SQL, hence the brackets.
    db::Query q(db, QStringLiteral("SELECT CATEGORY, CODE, [DESC] FROM CODE"));
    for (q.open(); !q.eof(); q.next())
        desc_.insert(q.text(QStringLiteral("CATEGORY")) + QLatin1Char('\x1f') + q.text(QStringLiteral("CODE")),
                     q.text(QStringLiteral("DESC")));
}

QString CodeTexts::desc(const QString& category, const QString& code) const
{
    // An unknown code gives an empty text, the same as a code with an empty description; has()
    // tells the two apart.
    return desc_.value(category + QLatin1Char('\x1f') + code);
}

bool CodeTexts::has(const QString& category, const QString& code) const
{
    return desc_.contains(category + QLatin1Char('\x1f') + code);
}

QString CodeTexts::descOrCode(const QString& category, const QString& code) const
{
    return has(category, code) ? desc(category, code) : code;
}

} // namespace velto::reports
