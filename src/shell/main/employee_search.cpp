/*
 * Assembles one SELECT from the search text, the user's filters and the mode, then copies the rows
 * into a vector. Which placeholders the SQL contains depends on the text and the mode, so the same
 * two tests are repeated when the values are bound.
 */
#include "shell/main/employee_search.h"

#include "common/sql/sql_filter.h"
#include "platform/db/query.h"

namespace velto::shell {

std::vector<FoundEmployee> SearchEmployees(db::Database& db, const common::UserContext& user,
                                           const common::PeriodContext& period, const common::FilterContext& filters,
                                           const QString& text, SearchBy by, const QString& mode)
{
    // The column comes from this fixed pair and can go into the SQL text directly, while the typed
    // text is bound as a value.
    const QString column = by == SearchBy::Name ? QStringLiteral("EMPLOYEE.EMP_NAME") : QStringLiteral("EMPLOYEE.EMP_ALIAS");
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO,EMP_ALIAS, EMPLOYEE.HIRED_DATE, "
                       "EMPLOYEE.TERMINATION_DATE \nFROM  EMPLOYEE, EMPSERV \n"));
    // An empty text drops the LIKE condition altogether. Searching for '%%' instead would leave
    // out rows whose name or alias is NULL.
    if (text.isEmpty())
        f.appendText(QStringLiteral("WHERE (EMPLOYEE.EMP_NO=EMPSERV.EMP_NO AND EMPSERV.USERID=:USERID )\n"));
    else
        f.appendText(QStringLiteral("WHERE UPPER(") + column
                     + QStringLiteral(") LIKE :NAME  AND (EMPLOYEE.EMP_NO=EMPSERV.EMP_NO AND EMPSERV.USERID=:USERID )\n"));
    f.append(filters.employeeFilter).appendText(QStringLiteral("\n"));
    f.append(filters.queryProfileFilter).appendText(QStringLiteral("\n"));
    if (mode == QLatin1String("TERM"))
        f.appendText(QStringLiteral("AND (EMPLOYEE.LAST_PAYMENT_DATE  IS NOT NULL ) \n"));
    else
        f.appendText(QStringLiteral("AND (EMPLOYEE.LAST_PAYMENT_DATE >=:DATE1 OR EMPLOYEE.LAST_PAYMENT_DATE IS NULL ) \n"));
    f.appendText(QStringLiteral("ORDER BY ") + column);

    db::Query q(db);
    f.applyTo(q);
    // Upper-cased to match UPPER() in the SQL: typing lee binds %LEE%, which finds the letters
    // anywhere in the column.
    if (!text.isEmpty())
        q.bind(QStringLiteral("NAME"), QLatin1Char('%') + text.toUpper() + QLatin1Char('%'));
    q.bind(QStringLiteral("USERID"), user.userId);
    if (mode != QLatin1String("TERM"))
        q.bind(QStringLiteral("DATE1"), QDate(period.periodYear.toInt(), 1, 1));
    std::vector<FoundEmployee> out;
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")),
                       q.text(QStringLiteral("EMP_ALIAS")), q.date(QStringLiteral("HIRED_DATE")),
                       q.date(QStringLiteral("TERMINATION_DATE"))});
    return out;
}

} // namespace velto::shell
