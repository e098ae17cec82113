#include "employee/employee_deletion.h"

#include "common/records/owned_tables.h"
#include "common/records/pay_record_tables.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::employee {

namespace {

EmployeeKeyedTable keyed(const common::KeyedTable& t) { return {t.table, t.column}; }

} // namespace

QList<EmployeeKeyedTable> EmployeeOutsideModuleTables()
{
    return {{"EMPDOC", "EMP_NO"}, {"INPATIENT", "EMP_NO"}, {"MAX_CL", "EMP_CODE"}, {"SHARE2", "EMP_CODE"},
            {"TRAEMP", "EMP_NO"}};
}

QList<EmployeeKeyedTable> EmployeeDependentTables()
{
    QList<EmployeeKeyedTable> tables;
    for (const common::KeyedTable& t : common::EmployeeOwnedTables())
        if (t.order < common::kEmployeeCompanionOrder)
            tables.append(keyed(t));
    tables += EmployeeOutsideModuleTables();
    // The self-service approval row.
    tables.append(EmployeeKeyedTable("SETUP", "EMPID"));
    return tables;
}

QList<EmployeeKeyedTable> EmployeePayRecordTables()
{
    QList<EmployeeKeyedTable> tables;
    for (const QString& t : common::PayRecordTableNames())
        tables.append({t, QStringLiteral("EMPCODE")});
    return tables;
}

QList<EmployeeKeyedTable> EmployeeCompanionTables()
{
    QList<EmployeeKeyedTable> tables;
    for (const common::KeyedTable& t : common::EmployeeOwnedTables())
        if (t.order >= common::kEmployeeCompanionOrder)
            tables.append(keyed(t));
    return tables;
}

EmployeeDeletion::EmployeeDeletion(const common::AuditContext& audit) : audit_(audit) {}

void EmployeeDeletion::deleteRows(const EmployeeKeyedTable& t, const QString& empNo, ui::Progress* progress)
{
    const QString& table = t.table;
    const QString& column = t.column;
    if (progress) {
        progress->setText(QStringLiteral("Delete Employee Record in progress ! File Name : ") + table);
        progress->step();
    }
    // Optional tables of older companies and modules not installed: the
    // names come from the catalogue and the list above, never from data.
    if (!audit_.db.tableExists(table) || !audit_.db.columnExists(table, column))
        return;
    db::Query::run(audit_.db, QStringLiteral("DELETE FROM %1 WHERE %2 = :EMP_NO").arg(table, column),
                   {{QStringLiteral("EMP_NO"), empNo}});
}

void EmployeeDeletion::remove(const QString& empNo, ui::Progress* progress)
{
    db::Database& db = audit_.db;
    db::Transaction tx(db);
    db::Table employee(db, QStringLiteral("EMPLOYEE"));
    employee.setIndex(QStringLiteral("EMP_NO"));
    employee.open();
    if (empNo.trimmed().isEmpty() || !employee.findKey({empNo}))
        throw Error(QStringLiteral("Employee not found : ") + empNo);
    for (const EmployeeKeyedTable& t : EmployeeDependentTables() + EmployeeCompanionTables())
        deleteRows(t, empNo, progress);
    // The record as it was goes into the audit trail before the row goes.
    common::EditedRecord record = common::EditedRecord::capture(db, employee);
    record.state = common::EditedRecord::State::Browse;   // neither a new nor an edited row: a deleted one
    common::AuditTransactionRecord(audit_, empNo, record, QStringLiteral("EMPLOYEE"), QStringLiteral("D"));
    employee.remove();
    tx.commit();
}

namespace {

common::SqlFilter employeeDeletionPurgeFilter(const QString& userId, const common::SqlFilter& employeeFilter)
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE, EMPSERV "
                       "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID"));
    f.params.append({QStringLiteral("USERID"), userId});
    f.append(employeeFilter);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
    return f;
}

} // namespace

QString EmployeeDeletion::purgeListSql(const common::SqlFilter& employeeFilter)
{
    return employeeDeletionPurgeFilter(QString(), employeeFilter).sql;
}

QStringList EmployeeDeletion::purgeList(const QString& userId, const common::SqlFilter& employeeFilter) const
{
    db::Query q(audit_.db);
    employeeDeletionPurgeFilter(userId, employeeFilter).applyTo(q);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("EMP_NO"));
    return out;
}

QStringList EmployeeDeletion::purge(const QString& userId, const common::SqlFilter& employeeFilter,
                                    ui::Progress& progress)
{
    const QStringList employees = purgeList(userId, employeeFilter);
    QStringList removed;
    progress.start(int(employees.size()), QStringLiteral("Delete Record in progress"));
    for (const QString& empNo : employees) {
        try {
            remove(empNo);
        } catch (...) {
            progress.end();
            throw;
        }
        removed << empNo;
        if (!progress.step())
            break;
    }
    progress.end();
    return removed;
}

} // namespace velto::employee
