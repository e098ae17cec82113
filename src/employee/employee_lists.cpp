#include "employee/employee_lists.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "common/records/pay_group_period.h"
#include "platform/ui/progress.h"
#include "platform/error.h"

#include <QDateTime>

namespace velto::employee {

QDate SinceJuneCutDate(const QString& sessionPeriod)
{
    return QDate(sessionPeriod.left(4).toInt() - 1, 6, 1);
}

QDate YearListCutDate(const QString& sessionPeriod)
{
    const int year = sessionPeriod.left(4).toInt();
    if (sessionPeriod.mid(4, 2) > QLatin1String("02"))
        return QDate(year, 1, 1);
    return QDate(year - 1, 10, 1);
}

QString EmployeeSqlSinceJune()
{
    return QStringLiteral(
        "SELECT EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLOYEE.LEAVE_SCHEME,EMPLOYEE.BENEFIT_SCHEME,EMPLOYEE.COMPANY_CODE,"
        "EMPLOYEE.TERMINATION_DATE,"
        "EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,"
        "EMPLOYEE.TERMINATION_STATUS,EMPLOYEE.DIVISION_CODE,LAST_PAYMENT_DATE,"
        "EMPLOYEE.DOB,EMPLOYEE.RACE_CODE,EMPLOYEE.COST_CENTRE_CODE,WP_TYPE,"
        "EMPLOYEE.CATEGORY_CODE,EMPLOYEE.JOB_GRADE_CODE,DEPARTMENT_CODE,FWL1TOFWL2,FWLCHGDATE "
        "FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND "
        "EMPSERV.USERID = :USERID "
        "and (LAST_PAYMENT_DATE IS NULL OR LAST_PAYMENT_DATE >= :CUTDATE)");
}

QString BuildYearEmployeeSql()
{
    return QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,PAY_GROUP,"
        "EMPLOYEE.HIRED_DATE,LAST_PAYMENT_DATE,"
        "EMPLOYEE.COST_CENTRE_CODE,DEPARTMENT_CODE,FWL1TOFWL2,FWLCHGDATE "
        "FROM EMPLOYEE,EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND "
        "EMPSERV.USERID = :USERID "
        "and (LAST_PAYMENT_DATE IS NULL OR LAST_PAYMENT_DATE >= :CUTDATE)");
}

void PrepareEmployeeList(db::Query& query, const QString& sql, const QString& userId, QDate cutDate)
{
    query.setSql(sql);
    query.bind(QStringLiteral("USERID"), userId);
    query.bind(QStringLiteral("CUTDATE"), cutDate);
}

void RecalcEmpMiscYearCounts(db::Database& db, int year)
{
    const db::Dialect& d = db.dialect();
    db.begin();
    try {
        db::Query::run(db, QStringLiteral("UPDATE EMPMISC SET NUMERIC1 = :YEAR1 - %1 + 1 WHERE DATE1 IS NOT NULL")
                               .arg(d.datePart("YEAR", QStringLiteral("DATE1"))),
                       {{"YEAR1", year}});
        db::Query::run(db, QStringLiteral("UPDATE EMPMISC SET NUMERIC2 = :YEAR1 - %1 + 1 WHERE DATE2 IS NOT NULL")
                               .arg(d.datePart("YEAR", QStringLiteral("DATE2"))),
                       {{"YEAR1", year}});
    } catch (...) {
        db.rollback();
        throw;
    }
    db.commit();
}

int RefreshEmpServStatus(db::Database& db, const QString& period, const QString& userId, ui::Prompt& prompt,
                         common::EmptyPayRecords& emptyRecords, ui::Progress* progress)
{
    QStringList paid;
    db::Query pay(db, QStringLiteral("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD = :PERIOD ORDER BY EMPCODE"));
    pay.bind(QStringLiteral("PERIOD"), period);
    for (pay.open(); !pay.eof(); pay.next())
        paid << pay.text(QStringLiteral("EMPCODE"));
    pay.close();

    if (progress)
        progress->start(int(paid.size()), QStringLiteral("Updating employee status in progress"));
    db::Query emp(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
    db::Query has(db, QStringLiteral("SELECT EMP_NO FROM EMPSERV WHERE EMP_NO = :E AND USERID = :U"));
    db::Query add(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"));
    db::Query set(db, QStringLiteral("UPDATE EMPSERV SET EMP_STATUS = :S WHERE EMP_NO = :E AND USERID = :U"));
    int done = 0;
    for (const QString& empNo : paid) {
        // Each employee's row is its own change: a stopped or failed refresh
        // keeps the rows already written.
        db.begin();
        try {
            has.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("U"), userId);
            has.open();
            const bool present = !has.eof();
            has.close();
            if (!present) {
                add.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("U"), userId);
                add.exec();
            }
            emp.bind(QStringLiteral("E"), empNo);
            emp.open();
            if (!emp.eof()) {
                const QString status = common::CpfEmployeeStatus(db, emp, period, QString(), prompt, &emptyRecords);
                set.bind(QStringLiteral("S"), status).bind(QStringLiteral("E"), empNo).bind(QStringLiteral("U"), userId);
                set.exec();
            }
            emp.close();
        } catch (...) {
            db.rollback();
            if (progress)
                progress->end();
            throw;
        }
        db.commit();
        ++done;
        if (progress && !progress->step())
            break;
    }
    if (progress)
        progress->end();
    return done;
}

void RenameEmpNoInQueries(db::Database& db, const QString& oldNo, const QString& newNo)
{
    for (const char* t : {"CQUERY", "PQUERY", "QUERY"}) {
        const QString table = QLatin1String(t);
        if (!db.tableExists(table))
            continue;
        db::Query::run(db,
                       QStringLiteral("UPDATE %1 SET [VALUE] = :NEWVALUE WHERE FIELD = :FIELD AND [VALUE] = :OLDVALUE")
                           .arg(table),
                       {{"NEWVALUE", newNo}, {"FIELD", "EMP_NO"}, {"OLDVALUE", oldNo}});
    }
}

bool MarkEmployeeForExport(db::Database& db, const QString& empNo, const QHash<QString, db::Value>& edited,
                           const QString& table)
{
    // The table name reaches SQL text: only a table of the company that
    // holds employees by EMP_NO.
    const QString t = table.trimmed().toUpper();
    if (!db.tableExists(t) || !db.columnExists(t, QStringLiteral("EMP_NO")))
        throw velto::Error(QStringLiteral("Invalid employee table ") + table);
    QStringList listed;
    if (db.tableExists(QStringLiteral("EXPORT"))) {
        db::Query e(db, QStringLiteral("SELECT * FROM EXPORT WHERE SECTION = 'EMPRPT' AND [TABLE] = :cTable"));
        e.bind(QStringLiteral("cTable"), t);
        for (e.open(); !e.eof(); e.next())
            listed << e.text(QStringLiteral("FIELD_NAME")).trimmed().toUpper();
    }
    db::Query stored(db, QStringLiteral("SELECT * FROM %1 WHERE EMP_NO = :EMP_NO").arg(t));
    stored.bind(QStringLiteral("EMP_NO"), empNo);
    stored.open();
    bool changed = stored.eof();
    for (const QString& field : listed) {
        if (changed)
            break;
        auto it = edited.constFind(field);
        if (it == edited.constEnd() || !stored.hasColumn(field))
            continue;
        changed = stored.value(field).asString().trimmed() != it.value().asString().trimmed();
    }
    stored.close();
    if (changed && t != QLatin1String("EMPLOYEE"))
        db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET MODIFY_DATE = :cDate, EXPORT_DATE = NULL WHERE EMP_NO = :cEMP_NO"),
                       {{"cDate", QDateTime::currentDateTime()}, {"cEMP_NO", empNo}});
    return changed;
}

} // namespace velto::employee
