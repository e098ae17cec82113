#include "employee/employee_deletion.h"

#include "common/records/pay_record_tables.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::employee {

const QList<EmployeeKeyedTable>& EmployeeDependentTables()
{
    // The pay record's tables, whichever they are, then the others.
    static const QList<EmployeeKeyedTable> tables = EmployeePayRecordTables() + QList<EmployeeKeyedTable>{
        {"EMPDOC", "EMP_NO"},     {"ILLNESS", "EMP_NO"},    {"MEDINFO", "EMP_NO"},    {"INPATIENT", "EMP_NO"},
        {"EMP_BKDS", "EMPCODE"},  {"EMPENT", "EMPCODE"},    {"EMPLEAVE", "EMPCODE"},
        {"EMP_LVTX", "EMPCODE"},  {"LEAV_TRX", "EMPCODE"},  {"YTDAW", "EMPCODE"},     {"YTDDTL", "EMPCODE"},
        {"YTDPHTX", "EMPCODE"},   {"MEDICAL", "EMPCODE"},   {"COSTCTR", "EMPCODE"},
        {"MAX_CL", "EMP_CODE"},   {"NSMAN", "EMP_CODE"},    {"LOANS", "EMP_NO"},      {"EMPLIEU", "EMP_NO"},
        {"EDUDETL", "EMP_CODE"},  {"ACCIDENT", "EMP_CODE"}, {"ACHIEVE", "EMP_CODE"},  {"ACTIVITY", "EMP_CODE"},
        {"APPR", "EMP_CODE"},     {"APPRDTL", "EMPCODE"},   {"ASSETS", "EMP_CODE"},   {"BENEFIT", "EMP_CODE"},
        {"DISC", "EMP_CODE"},     {"EDUCATE", "EMP_CODE"},  {"FAMILY", "EMP_CODE"},   {"JOB_EVAL", "EMP_CODE"},
        {"JOB_HIS", "EMP_CODE"},  {"INSURAN", "EMP_CODE"},  {"PROJECT", "EMP_CODE"},  {"TRAINING", "EMP_CODE"},
        {"SKILLS", "EMP_CODE"},   {"SHARE", "EMP_CODE"},    {"SHARE2", "EMP_CODE"},   {"EMP_MAXC", "EMPCODE"},
        {"EMP_CLD", "EMP_NO"},    {"EMP_ALW", "EMP_NO"},    {"TRAEMP", "EMP_NO"},     {"TRANSFER", "EMP_NO"},
        // The self-service approval row.
        {"SETUP", "EMPID"},
    };
    return tables;
}

QList<EmployeeKeyedTable> EmployeePayRecordTables()
{
    QList<EmployeeKeyedTable> tables;
    for (const QString& t : common::PayRecordTableNames())
        tables.append({t, QStringLiteral("EMPCODE")});
    return tables;
}

const QList<EmployeeKeyedTable>& EmployeeCompanionTables()
{
    static const QList<EmployeeKeyedTable> tables{
        {"EMP_PROS", "EMP_CODE"}, {"EMPMISC", "EMP_NO"}, {"EMPLOYMT", "EMP_NO"}, {"EMP_ALW", "EMP_NO"},
        {"EMP_BNK", "EMP_CODE"},  {"EMPSERV", "EMP_NO"}, {"EMP_OTH", "EMP_NO"},
    };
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
    // names come from the lists above, never from data.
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
    for (const EmployeeKeyedTable& t : EmployeeDependentTables())
        deleteRows(t, empNo, progress);
    for (const EmployeeKeyedTable& t : EmployeeCompanionTables())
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
