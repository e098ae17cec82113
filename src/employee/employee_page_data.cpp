#include "employee/employee_page_data.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::employee {

QString LatestLeaveGrouping(db::Database& db)
{
    if (!db.tableExists(QStringLiteral("LEAVESET")))
        return QString();
    return db::Query::scalar(db, QStringLiteral("SELECT CATEGORY FROM LEAVESET ORDER BY PERIOD DESC")).asString().trimmed();
}

QStringList CodesOfCategory(db::Database& db, const QString& category)
{
    QStringList codes;
    if (!db.tableExists(QStringLiteral("CODE")))
        return codes;
    db::Query q(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        codes << q.text(QStringLiteral("CODE"));
    return codes;
}

bool BankBranchKnown(db::Database& db, const QString& bankId, const QString& branch)
{
    if (!db.tableExists(QStringLiteral("PAY_BANK")))
        return true;
    return !db::Query::scalar(db, QStringLiteral("SELECT BANK_ID FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :BR"),
                              {{"B", bankId}, {"BR", branch}})
                .isNull();
}

QStringList PayGroupPeriodsOfYear(db::Database& db, const QString& payGroup, int year)
{
    QStringList periods;
    db::Query q(db, QStringLiteral("SELECT PERIOD FROM PGRP_TRX WHERE PAY_GROUP = :G AND [YEAR] = :Y ORDER BY PERIOD, TOTAL"));
    q.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("Y"), year);
    for (q.open(); !q.eof(); q.next()) {
        const QString period = q.text(QStringLiteral("PERIOD")).trimmed();
        if (!periods.contains(period))
            periods << period;
    }
    return periods;
}

PeriodDates PayGroupPeriodDates(db::Database& db, const QString& payGroup, int year, const QString& period)
{
    PeriodDates d;
    db::Query q(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G "
                                   "AND [YEAR] = :Y AND PERIOD = :P ORDER BY TOTAL"));
    q.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("Y"), year).bind(QStringLiteral("P"), period);
    q.open();
    if (!q.eof()) {
        d.start = q.date(QStringLiteral("START_DATE"));
        d.end = q.date(QStringLiteral("END_DATE"));
    }
    return d;
}

QString EmployeeState(db::Database& db, const QString& empNo)
{
    if (!db.tableExists(QStringLiteral("EMPLOYMT")))
        return QString();
    return db::Query::scalar(db, QStringLiteral("SELECT STATE FROM EMPLOYMT WHERE EMP_NO = :E"), {{"E", empNo}}).asString().trimmed();
}

bool SaturdayFullInYear(db::Database& db, int year)
{
    return db.tableExists(QStringLiteral("PAYPARA1"))
           && db::Query::scalar(db, QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                {{"Y", QString::number(year)}})
                      .asString()
                      .trimmed()
                  == QLatin1String("T");
}

Money CareerSalaryOn(db::Database& db, const QString& empNo, QDate until)
{
    db::Query q(db, QStringLiteral("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = :E AND PAY_EFFECTIVE_DATE <= :D "
                                   "ORDER BY PAY_EFFECTIVE_DATE DESC"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("D"), until);
    q.open();
    return q.eof() ? Money() : q.money(QStringLiteral("NEW_SALARY"));
}

bool EmployeeExists(db::Database& db, const QString& empNo)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE WHERE EMP_NO = :E"), {{"E", empNo}}).isNull();
}

QString StoredEmployeeText(db::Database& db, const QString& empNo, const QString& column)
{
    if (!db::isSafeIdentifier(column))
        throw Error(QStringLiteral("Invalid column name: %1").arg(column));
    return db::Query::scalar(db, QStringLiteral("SELECT %1 FROM EMPLOYEE WHERE EMP_NO = :E").arg(column), {{"E", empNo}})
        .asString()
        .trimmed();
}

} // namespace velto::employee
