#include "employee/employee_page_data.h"

#include "common/session/stored_settings.h"
#include "employee/career_records.h"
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

bool ChecksNewEmployeeIdentity(db::Database& db)
{
    return common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("CHECK_NRIC")) == QLatin1String("YES");
}

QString StoredEmployeeText(db::Database& db, const QString& empNo, const QString& column)
{
    if (!db::isSafeIdentifier(column))
        throw Error(QStringLiteral("Invalid column name: %1").arg(column));
    return db::Query::scalar(db, QStringLiteral("SELECT %1 FROM EMPLOYEE WHERE EMP_NO = :E").arg(column), {{"E", empNo}})
        .asString()
        .trimmed();
}

EmployeeFields StoredEmployeeFields(db::Database& db, const QString& empNo)
{
    EmployeeFields f;
    db::Query q(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (!q.eof())
        for (const QString& c : q.columnNames())
            f.insert(c.toUpper(), q.value(c));
    return f;
}

CareerSalary CareerSalaryInForce(db::Database& db, const QString& empNo, QDate until)
{
    CareerSalary s;
    db::Query q(db, QStringLiteral("SELECT OLD_SALARY, INCREMENT_AMT, NEW_SALARY, GROSS_WAGE, PAY_EFFECTIVE_DATE FROM EMP_PROS "
                                   "WHERE EMP_CODE = :E ORDER BY PAY_EFFECTIVE_DATE, ID"));
    q.bind(QStringLiteral("E"), empNo);
    bool found = false;
    for (q.open(); !q.eof(); q.next()) {
        const QDate eff = q.value(QStringLiteral("PAY_EFFECTIVE_DATE")).asDate();
        if (found && until.isValid() && eff.isValid() && eff > until)
            break;
        found = true;
        s.oldSalary = q.value(QStringLiteral("OLD_SALARY")).asMoney();
        s.increment = q.value(QStringLiteral("INCREMENT_AMT")).asMoney();
        s.newSalary = q.value(QStringLiteral("NEW_SALARY")).asMoney();
        s.gross = q.value(QStringLiteral("GROSS_WAGE")).asMoney();
    }
    return s;
}

CareerSalary CareerSalaryForPeriod(db::Database& db, const QString& empNo, const QString& payGroup, int year,
                                   const QString& period, const QString& cycle)
{
    CareerSalary s;
    const qint64 rid = CareerRowForPeriod(db, empNo, payGroup, year, period, cycle);
    if (!rid)
        return s;
    db::Query q(db, QStringLiteral("SELECT OLD_SALARY, INCREMENT_AMT, NEW_SALARY, GROSS_WAGE FROM EMP_PROS WHERE RID = :R"));
    q.bind(QStringLiteral("R"), rid);
    q.open();
    if (q.eof())
        return s;
    s.oldSalary = q.value(QStringLiteral("OLD_SALARY")).asMoney();
    s.increment = q.value(QStringLiteral("INCREMENT_AMT")).asMoney();
    s.newSalary = q.value(QStringLiteral("NEW_SALARY")).asMoney();
    s.gross = q.value(QStringLiteral("GROSS_WAGE")).asMoney();
    return s;
}

QList<int> FreeTextFieldsWithCodes(db::Database& db)
{
    QList<int> fields;
    db::Query q(db, QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM"));
    for (q.open(); !q.eof(); q.next()) {
        const QString v = q.text(QStringLiteral("PARAMETER_VALUE")).trimmed();
        bool ok = false;
        const int n = v.startsWith(QLatin1String("FD")) ? v.mid(2).toInt(&ok) : 0;
        if (ok && n >= 1 && n <= 15 && !fields.contains(n))
            fields << n;
    }
    return fields;
}

QList<FreeFieldCaption> FreeFieldCaptions(db::Database& db)
{
    QList<FreeFieldCaption> captions;
    if (!db.tableExists(QStringLiteral("FREEFIELD")))
        return captions;
    db::Query q(db, QStringLiteral("SELECT LINE, CTLFIELD, CAPTION FROM FREEFIELD WHERE MODULE = :M "
                                   "ORDER BY LINE, CTLFIELD"));
    q.bind(QStringLiteral("M"), QStringLiteral("UPD"));
    for (q.open(); !q.eof(); q.next())
        captions.append({q.text(QStringLiteral("CTLFIELD")).trimmed().toUpper(), q.text(QStringLiteral("CAPTION"))});
    return captions;
}

QString FreeFieldReportColumn(const QString& control)
{
    const QString c = control.trimmed().toUpper();
    // The number follows the kind's prefix.
    if (c.contains(QLatin1String("FIELD")))
        return QStringLiteral("CHAR") + c.mid(5, 2);
    if (c.contains(QLatin1String("NUM")))
        return QStringLiteral("NUMERIC") + c.mid(3, 2);
    if (c.contains(QLatin1String("DATE")))
        return QStringLiteral("DATE") + c.mid(4, 2);
    if (c.contains(QLatin1String("BOOL")))
        return QStringLiteral("BOOLEAN") + c.mid(4, 2);
    return {};
}

void StoreFreeFieldReportHeadings(db::Database& db)
{
    if (!db.tableExists(QStringLiteral("FREEFIELD")) || !db.tableExists(QStringLiteral("RTABLE")))
        return;
    db::Query q(db, QStringLiteral("SELECT CTLFIELD, CAPTION FROM FREEFIELD WHERE MODULE = :M ORDER BY LINE, CTLFIELD"));
    q.bind(QStringLiteral("M"), QStringLiteral("UPD"));
    db::Query up(db, QStringLiteral("UPDATE RTABLE SET HEADING = :H WHERE DATABASE1 = :T AND FIELD = :F"));
    db::Transaction tx(db);
    for (q.open(); !q.eof(); q.next()) {
        const QString column = FreeFieldReportColumn(q.text(QStringLiteral("CTLFIELD")));
        if (column.isEmpty())
            continue;
        up.bind(QStringLiteral("H"), q.text(QStringLiteral("CAPTION")));
        up.bind(QStringLiteral("T"), QStringLiteral("EMPMISC"));
        up.bind(QStringLiteral("F"), column);
        up.exec();
    }
    tx.commit();
}

} // namespace velto::employee
