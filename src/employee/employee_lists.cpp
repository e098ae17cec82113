#include "employee/employee_lists.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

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

} // namespace velto::employee
