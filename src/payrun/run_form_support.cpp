/*
 * Gives the run forms their common groundwork: default run options, the employee selection, the
 * CYCLE row of a run and the printing of report values. A form's logon supplies the period,
 * filters and database, and the helpers keep no state between calls, so what they return reflects
 * the logon and tables at that moment.
 */
#include "payrun/run_form_support.h"

#include "common/sql/employee_sql.h"
#include "common/values/format.h"
#include "payrun/run_workers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

namespace velto::payrun {

PayRunOptions BaseRunOptions(const RunLogon& s, const QString& runCode, const QString& kind,
                             const QString& captionSuffix)
{
    PayRunOptions o;
    o.period = s.period.editPeriod;
    o.runCode = runCode;
    o.runYear = s.period.periodYear.toInt();
    o.kind = kind;
    o.processOption = QStringLiteral("0");
    o.processDescription = captionSuffix;
    o.askBeforeRerun = false;
    // A count of zero or below falls back to the default for the database engine.
    o.workers = s.workers > 0 ? s.workers : DefaultRunWorkers(s.db.engine());
    return o;
}

bool IsAllowanceCodeOfYear(db::Database& db, const QString& year, const QString& code)
{
    // A blank code is refused without a query; others are trimmed before they are compared.
    if (code.trimmed().isEmpty())
        return false;
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE=:C"),
                             {{QStringLiteral("Y"), year}, {QStringLiteral("C"), code.trimmed()}})
               .asInt()
           > 0;
}

QStringList SelectFormEmployees(const RunLogon& s, const common::SqlFilter& extra, bool hideWages)
{
    common::SqlFilter f = common::BuildEmployeeSql(common::EmployeeSqlContext::of(s.user.userId, s.period.periodYear, s.run.customer), false);
    // Each part is set off by a blank so that the SQL pieces do not run together, and ORDER BY has
    // to come after the last condition.
    f.appendText(QStringLiteral(" "));
    f.append(extra);
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.queryProfileFilter);
    if (hideWages) {
        f.appendText(QStringLiteral(" "));
        f.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    }
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO "));
    db::Query q(s.db);
    f.applyTo(q);
    QStringList codes;
    for (q.open(); !q.eof(); q.next()) {
        // Comparing with the last code is enough only because the rows come sorted by EMP_NO: 001,
        // 001, 002 gives 001, 002.
        const QString code = q.text(QStringLiteral("EMP_NO"));
        // The selection may list an employee once per joined row.
        if (codes.isEmpty() || codes.last() != code)
            codes << code;
    }
    return codes;
}

void MarkRunCycle(db::Database& db, const QString& period, const QString& runCode, bool contributeFunds,
                  const QString& flag)
{
    // The row must exist first, since an UPDATE that finds no row changes nothing and reports no
    // error.
    EnsureCycleRow(db, period, runCode, QStringLiteral("APPEND"));
    const QString fund = contributeFunds ? QStringLiteral("T") : QStringLiteral("F");
    // A null flag leaves FLAG as it is, while an empty string that is not null is written to it.
    if (flag.isNull())
        db::Query::run(db, QStringLiteral("UPDATE CYCLE SET DEDUCT_FUND=:F WHERE PERIOD=:P AND CYCLE=:C"),
                       {{QStringLiteral("F"), fund}, {QStringLiteral("P"), period}, {QStringLiteral("C"), runCode}});
    else
        db::Query::run(db, QStringLiteral("UPDATE CYCLE SET DEDUCT_FUND=:F, FLAG=:G WHERE PERIOD=:P AND CYCLE=:C"),
                       {{QStringLiteral("F"), fund}, {QStringLiteral("G"), flag}, {QStringLiteral("P"), period},
                        {QStringLiteral("C"), runCode}});
}

bool HasEndMonthCycle(db::Database& db, const QString& period)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CYCLE WHERE PERIOD=:P AND CYCLE='E'"),
                             {{QStringLiteral("P"), period}})
               .asInt()
           > 0;
}

QString RunReportValue(const db::Value& v, const QString& format)
{
    // A double is turned into Money first, so that both kinds print through the same pattern.
    // Other kinds, and numbers without a format, go to plainText.
    if (!format.isEmpty() && (v.kind() == db::Value::Kind::Money || v.kind() == db::Value::Kind::Double))
        return common::formatMoney(format, v.kind() == db::Value::Kind::Money ? v.asMoney()
                                                                              : Money::fromDouble(v.asDouble()));
    return report::plainText(v, format);
}

} // namespace velto::payrun
