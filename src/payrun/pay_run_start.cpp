#include "payrun/pay_run_start.h"

#include "common/employee_sql.h"
#include "common/session.h"
#include "common/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::payrun {

bool HasYearParameters(common::Session& s)
{
    db::Table& t = s.TableCoSetup();
    // Another window may have added the year's row since the cursor read it.
    t.findKey({db::Value(s.PeriodYear)});
    return !t.eof() && t.text(QStringLiteral("YEAR")) == s.PeriodYear;
}

QString VersionWarning(Money databaseVersion, Money programVersion)
{
    if (programVersion > databaseVersion)
        return QStringLiteral("The application version is ") + programVersion.toString(2)
            + QStringLiteral(".Please update the database version.");
    if (databaseVersion > programVersion)
        return QStringLiteral("The database version is [") + databaseVersion.toString(2)
            + QStringLiteral("]. Please use the latest application version.");
    return QString();
}

Money StoredDatabaseVersion(db::Database& db)
{
    return db::Query::scalar(db, QStringLiteral("SELECT VERSION FROM PAYPARA ORDER BY RID")).asMoney();
}

QString ExistingRecordMode(ExistingRecords choice)
{
    switch (choice) {
    case ExistingRecords::LeaveAlone:
        return QStringLiteral("3");
    case ExistingRecords::ClearEntries:
        return QStringLiteral("2");
    case ExistingRecords::KeepEntries:
        break;
    }
    return QStringLiteral("0");
}

QString InitAuditText(ExistingRecords choice, const QString& queryCode)
{
    QString text;
    switch (choice) {
    case ExistingRecords::KeepEntries:
        text = QStringLiteral("Initilize W/O clearing Pay Record Log [");
        break;
    case ExistingRecords::ClearEntries:
        text = QStringLiteral("Initilize with clearing Pay Record Log [");
        break;
    case ExistingRecords::LeaveAlone:
        text = QStringLiteral("Initilize with do not process earlier selected staff Log [");
        break;
    }
    return text + queryCode + QStringLiteral("]");
}

QStringList SelectRunEmployees(common::Session& s, const QString& kind)
{
    common::SqlFilter f = common::BuildEmployeeSql(s, false);
    f.appendText(QStringLiteral(" "));
    f.append(s.EmployeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(s.QueryProfileFilter);
    const bool timeClock = kind == QLatin1String("YJZ") || kind == QLatin1String("QUARVE") || kind == QLatin1String("TIMECLK");
    if (!timeClock) {
        f.appendText(QStringLiteral(" "));
        f.append(common::HideWageFilter(s));
    }
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO "));
    db::Query q(s.database());
    f.applyTo(q);
    QStringList codes;
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.text(QStringLiteral("EMP_NO"));
        // The selection may list an employee once per joined row.
        if (codes.isEmpty() || codes.last() != code)
            codes << code;
    }
    return codes;
}

QString RunKindFor(const QString& kind, const QString& runCode)
{
    const bool week = runCode.size() == 1 && runCode.at(0) >= QLatin1Char('1') && runCode.at(0) <= QLatin1Char('5');
    if (kind.isEmpty() && week)
        return QStringLiteral("WEEKLY");
    return kind;
}

void CheckWeekFive(db::Database& db, const QString& period, const QString& runCode)
{
    if (runCode != QLatin1String("5"))
        return;
    const qint64 weeks = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP='WEEKLY' "
                                                              "AND PERIOD=:P AND TOTAL=5"),
                                           {{QStringLiteral("P"), period}})
                             .asInt();
    if (weeks == 0)
        throw InputError(QStringLiteral("Week 5 not defined!"));
}

} // namespace velto::payrun
