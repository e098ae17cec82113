#include "employee/approval_flows.h"

#include "common/audit/audit.h"
#include "employee/employee_lists.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QSet>

namespace velto::employee {

namespace {

const QString kUnknownSupervisor = QStringLiteral("System unable to locate supervisor!");

// A column of a table that some databases lack (the outside modules' tables).
bool haveColumn(db::Database& db, const QString& table, const QString& column)
{
    return db.tableExists(table) && db.columnExists(table, column);
}

// "UPDATE t SET c = :NEW WHERE c = :OLD [AND key = :EMP]" for each column
// the table has.
void replaceColumns(db::Database& db, const QString& table, std::initializer_list<const char*> columns,
                    const QString& oldNo, const QString& newNo, const QString& keyColumn = QString(),
                    const QString& empNo = QString())
{
    for (const char* c : columns) {
        const QString column = QLatin1String(c);
        if (!haveColumn(db, table, column))
            continue;
        QString sql = QStringLiteral("UPDATE %1 SET %2 = :NEWNO WHERE %2 = :OLDNO").arg(table, column);
        if (!keyColumn.isEmpty())
            sql += QStringLiteral(" AND %1 = :EMPNO").arg(keyColumn);
        db::Query q(db, sql);
        q.bind(QStringLiteral("NEWNO"), newNo).bind(QStringLiteral("OLDNO"), oldNo);
        if (!keyColumn.isEmpty())
            q.bind(QStringLiteral("EMPNO"), empNo);
        q.exec();
    }
}

} // namespace

QString ReplaceSupervisorInList(const QString& list, const QString& oldNo, const QString& newNo,
                                const QString& companyCode)
{
    const QString oldItem = oldNo.trimmed() + QLatin1Char('a') + companyCode.trimmed() + QStringLiteral("az");
    const QString newItem = newNo.trimmed() + QLatin1Char('a') + companyCode.trimmed() + QStringLiteral("az");
    // An item starts the list or follows another one, so "11001aC1az"
    // does not hold the item of 1001.
    int at = -1;
    for (int from = 0; (at = list.indexOf(oldItem, from)) >= 0; from = at + 1)
        if (at == 0 || list.mid(0, at).endsWith(QStringLiteral("az")))
            break;
    if (at < 0)
        return list;
    return list.left(at) + newItem + list.mid(at + oldItem.size());
}

void SetApprover(db::Database& db, const QString& empNo, const QString& supNo, const QString& alternateNo, int level,
                 const QString& module, const QString& flow)
{
    if (!db.tableExists(QStringLiteral("CFG_APPROVAL")))
        return;
    for (const auto& [number, alternate] : {std::pair{supNo.trimmed(), false}, std::pair{alternateNo.trimmed(), true}}) {
        const QString standIn = alternate ? QStringLiteral("STANDIN_LEVEL = 1") : QStringLiteral("STANDIN_LEVEL IS NULL");
        const db::Value id = db::Query::scalar(
            db, QStringLiteral("SELECT ID FROM CFG_APPROVAL WHERE EMP_NO = :E AND MODULE = :M AND FLOW = :F AND [LEVEL] = :L AND ") + standIn,
            {{QStringLiteral("E"), empNo}, {QStringLiteral("M"), module}, {QStringLiteral("F"), flow}, {QStringLiteral("L"), level}});
        if (!id.isNull() && number.isEmpty())
            db::Query::run(db, QStringLiteral("DELETE FROM CFG_APPROVAL WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        else if (!id.isNull())
            db::Query::run(db, QStringLiteral("UPDATE CFG_APPROVAL SET SUP_NO = :S WHERE ID = :ID"),
                           {{QStringLiteral("S"), number}, {QStringLiteral("ID"), id}});
        else if (!number.isEmpty())
            db::Query::run(db,
                           QStringLiteral("INSERT INTO CFG_APPROVAL (SUP_NO, EMP_NO, [LEVEL], STANDIN_LEVEL, MODULE, FLOW, SORT_NO) "
                                          "VALUES (:S, :E, :L, :SL, :M, :F, '1')"),
                           {{QStringLiteral("S"), number}, {QStringLiteral("E"), empNo}, {QStringLiteral("L"), level},
                            {QStringLiteral("SL"), alternate ? db::Value(1) : db::Value()}, {QStringLiteral("M"), module},
                            {QStringLiteral("F"), flow}});
    }
}

ApprovalFlows::ApprovalFlows(db::Database& db, const common::AuditTablesSource& audit, const common::UserContext& user,
                             const common::PeriodContext& period, db::Database& supervisors)
    : db_(db)
    , audit_(audit)
    , user_(user)
    , period_(period)
    , supervisors_(supervisors)
{
}

QList<std::pair<QString, QString>> ApprovalFlows::supervisorList()
{
    QList<std::pair<QString, QString>> out;
    if (!supervisors_.tableExists(QStringLiteral("SUPVRTBL")))
        return out;
    db::Query q(supervisors_, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM SUPVRTBL ORDER BY EMP_NO"));
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME"))});
    return out;
}

QList<ApprovalRow> ApprovalFlows::approvalRows(const QString& empNo, const QString& module)
{
    QList<ApprovalRow> out;
    db::Query q(db_, QStringLiteral("SELECT SUP_NO, [LEVEL], STANDIN_LEVEL, MODULE, FLOW, CATEGORY FROM CFG_APPROVAL "
                                    "WHERE EMP_NO = :E AND MODULE = :M ORDER BY [LEVEL], COALESCE(STANDIN_LEVEL, 0), ID"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("M"), module);
    for (q.open(); !q.eof(); q.next()) {
        ApprovalRow r;
        r.supNo = q.text(QStringLiteral("SUP_NO")).trimmed();
        r.level = int(q.integer(QStringLiteral("LEVEL")));
        r.standInLevel = q.isNull(QStringLiteral("STANDIN_LEVEL")) ? 0 : int(q.integer(QStringLiteral("STANDIN_LEVEL")));
        r.module = q.text(QStringLiteral("MODULE")).trimmed();
        r.flow = q.text(QStringLiteral("FLOW")).trimmed();
        r.category = q.text(QStringLiteral("CATEGORY")).trimmed();
        out.append(r);
    }
    return out;
}

int ApprovalFlows::nextLevel(const QList<ApprovalRow>& rows)
{
    return rows.isEmpty() ? 1 : rows.last().level + 1;
}

namespace {

void insertApprovalRows(db::Database& db, const QString& empNo, const QList<ApprovalRow>& rows)
{
    db::Query ins(db, QStringLiteral("INSERT INTO CFG_APPROVAL (EMP_NO, SUP_NO, [LEVEL], STANDIN_LEVEL, MODULE, FLOW, CATEGORY) "
                                     "VALUES (:E, :S, :L, :SL, :M, :F, :C)"));
    for (const ApprovalRow& r : rows) {
        ins.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("S"), r.supNo).bind(QStringLiteral("L"), r.level);
        // A main approver has no stand-in level at all.
        ins.bind(QStringLiteral("SL"), r.standInLevel > 0 ? db::Value(r.standInLevel) : db::Value());
        ins.bind(QStringLiteral("M"), r.module).bind(QStringLiteral("F"), r.flow).bind(QStringLiteral("C"), r.category);
        ins.exec();
    }
}

} // namespace

void ApprovalFlows::saveApprovalRows(const QString& empNo, const QString& module, const QList<ApprovalRow>& rows)
{
    QSet<QString> known;
    for (const auto& s : supervisorList())
        known.insert(s.first.trimmed());
    for (const ApprovalRow& r : rows) {
        if (!known.contains(r.supNo.trimmed()))
            throw InputError(QStringLiteral("Invalid Employee# ") + r.supNo + QStringLiteral(" found!"));
        if (r.level < 1 || r.level > 100 || r.standInLevel < 0 || r.standInLevel > 10)
            throw InputError(QStringLiteral("Invalid level for Employee# ") + r.supNo + QStringLiteral(" !"));
    }
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM CFG_APPROVAL WHERE EMP_NO = :E AND MODULE = :M"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("M"), module}});
    insertApprovalRows(db_, empNo, rows);
    t.commit();
}

QList<std::pair<QString, QString>> ApprovalFlows::queryEmployees(const common::FilterContext& filters)
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                       "AND EMPSERV.USERID = "));
    f.appendText(f.addParam(user_.userId) + QStringLiteral(" "));
    f.append(filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(filters.employeeFilter);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    QList<std::pair<QString, QString>> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed()});
    return out;
}

QStringList ApprovalFlows::copyApprovalFlow(const QList<ApprovalRow>& rows, const QStringList& employees)
{
    QStringList log;
    for (const QString& emp : employees) {
        log << QStringLiteral("Employee#") + emp;
        db::Transaction t(db_);
        db::Query::run(db_, QStringLiteral("DELETE FROM CFG_APPROVAL WHERE EMP_NO = :E AND MODULE = 'Leave' AND FLOW = 'leave'"),
                       {{QStringLiteral("E"), emp}});
        insertApprovalRows(db_, emp, rows);
        t.commit();
    }
    log << QStringLiteral("-completed-");
    return log;
}

void ApprovalFlows::checkSupervisors(const QString& oldNo, const QString& newNo)
{
    for (const QString& no : {oldNo, newNo})
        if (no.trimmed().isEmpty() || !supervisors_.tableExists(QStringLiteral("SUPVRTBL"))
            || db::Query::scalar(supervisors_, QStringLiteral("SELECT EMP_NO FROM SUPVRTBL WHERE EMP_NO = :E"),
                                 {{"E", no.trimmed()}})
                   .isNull())
            throw InputError(kUnknownSupervisor);
}

void ApprovalFlows::replaceInEmployeeTables(const QString& oldNo, const QString& newNo, const QString& empNo)
{
    const QString empKey = empNo.isEmpty() ? QString() : QStringLiteral("EMP_NO");
    replaceColumns(db_, QStringLiteral("EMPLOYEE"),
                   {"SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "STIN", "STIN2", "STIN3", "HRLEVEL"},
                   oldNo, newNo, empKey, empNo);
    // Leave applications carry their approvers only where the second
    // level exists.
    if (haveColumn(db_, QStringLiteral("EMPLEAVE"), QStringLiteral("SUPERVISOR_CODE2")))
        replaceColumns(db_, QStringLiteral("EMPLEAVE"),
                       {"SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "STIN", "STIN2", "STIN3"}, oldNo,
                       newNo, empNo.isEmpty() ? QString() : QStringLiteral("EMPCODE"), empNo);
    // The approval flows and the time module's overtime groups exist only
    // in some databases: a failure there does not stop the update.
    const auto optional = [&](const QString& table, std::initializer_list<const char*> columns) {
        if (!db_.tableExists(table))
            return;
        try {
            db::Transaction guard(db_);
            replaceColumns(db_, table, columns, oldNo, newNo, empKey, empNo);
            guard.commit();
        } catch (const db::DbError&) {
        }
    };
    optional(QStringLiteral("EMP_APPROVAL_FLOW"), {"SUPERVISOR_CODE", "STANDIN"});
    optional(QStringLiteral("OT_GRP_EMP"), {"SUP1", "SUP2", "SUP3"});
}

bool ApprovalFlows::replaceSupervisorGlobally(const QString& oldNo, const QString& newNo, ui::Progress& progress)
{
    checkSupervisors(oldNo, newNo);
    if (oldNo.trimmed() == newNo.trimmed())
        return false;
    const QString company = period_.companyCode;
    common::AuditTables& audit = audit_();
    common::AppendAuditDet(audit.TableAuditHD, user_, period_, QStringLiteral("APPROVAL FLOW"), oldNo);
    common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("APPROVAL UPDATE ON SUPVR"), oldNo,
                           newNo);

    db::Transaction employees(db_);
    replaceColumns(db_, QStringLiteral("EMPLOYEE"),
                   {"SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "STIN", "STIN2", "STIN3", "HRLEVEL"},
                   oldNo, newNo);
    employees.commit();

    const QString setup = QStringLiteral("SETUP");
    for (const auto& [codeColumn, companyColumn] :
         {std::pair{QStringLiteral("SUBCODE"), QStringLiteral("SUBCOM")}, std::pair{QStringLiteral("REPCODE"), QStringLiteral("REPCOM")}})
        if (haveColumn(db_, setup, codeColumn) && haveColumn(db_, setup, companyColumn))
            db::Query::run(db_,
                           QStringLiteral("UPDATE SETUP SET %1 = :NEWNO WHERE %2 = :COMPANY AND %1 = :OLDNO")
                               .arg(codeColumn, companyColumn),
                           {{"NEWNO", newNo}, {"COMPANY", company}, {"OLDNO", oldNo}});

    // The notification lists: each row that names the old item.
    const QString oldItem = oldNo.trimmed() + QLatin1Char('a') + company.trimmed() + QStringLiteral("az");
    for (const char* c : {"PREDCODE", "SUPREL", "SUPCC"}) {
        const QString column = QLatin1String(c);
        if (!haveColumn(db_, setup, column))
            continue;
        struct Row {
            QString empId, companyCode, list;
        };
        QList<Row> rows;
        db::Query q(db_, QStringLiteral("SELECT EMPID, EMPCOM, %1 AS LIST FROM SETUP WHERE %1 LIKE :ITEM").arg(column));
        q.bind(QStringLiteral("ITEM"), QStringLiteral("%") + oldItem + QStringLiteral("%"));
        for (q.open(); !q.eof(); q.next())
            rows.append({q.text(QStringLiteral("EMPID")), q.text(QStringLiteral("EMPCOM")), q.text(QStringLiteral("LIST"))});
        q.close();
        progress.start(int(rows.size()), QStringLiteral("Updating email setup!"));
        db::Query upd(db_, QStringLiteral("UPDATE SETUP SET %1 = :LIST WHERE EMPID = :EMPID AND EMPCOM = :EMPCOM").arg(column));
        for (const Row& r : rows) {
            if (!progress.step())
                break;
            const QString replaced = ReplaceSupervisorInList(r.list, oldNo, newNo, company);
            if (replaced == r.list)
                continue;
            upd.bind(QStringLiteral("LIST"), replaced).bind(QStringLiteral("EMPID"), r.empId).bind(QStringLiteral("EMPCOM"), r.companyCode);
            upd.exec();
        }
        progress.end();
    }

    if (haveColumn(db_, QStringLiteral("EMPCCGRP"), QStringLiteral("LINKNO"))
        && haveColumn(db_, QStringLiteral("EMPCCGRP"), QStringLiteral("LINKCOM")))
        db::Query::run(db_, QStringLiteral("UPDATE EMPCCGRP SET LINKNO = :NEWNO WHERE LINKCOM = :COMPANY AND LINKNO = :OLDNO"),
                       {{"NEWNO", newNo}, {"COMPANY", company}, {"OLDNO", oldNo}});
    replaceColumns(db_, QStringLiteral("SUPCCGRP"), {"EMP_NO"}, oldNo, newNo);
    replaceInEmployeeTables(oldNo, newNo, QString());
    return true;
}

void ApprovalFlows::replaceSupervisorForEmployee(const QString& empNo, const QString& oldNo, const QString& newNo)
{
    common::AuditTables& audit = audit_();
    common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("APPROVAL UPDATE ON SUPVR"), oldNo,
                           newNo + QStringLiteral(" on Employee:") + empNo);
    db::Transaction t(db_);
    replaceInEmployeeTables(oldNo, newNo, empNo);
    t.commit();
}

ApprovalFlows::QueryUpdate ApprovalFlows::replaceSupervisorForQuery(const common::FilterContext& filters,
                                                                    const QString& oldNo, const QString& newNo,
                                                                    ui::Progress& progress)
{
    if (filters.queryCode.trimmed().isEmpty())
        throw InputError(QStringLiteral("No Query found!,system is unable to perform the operation!"));
    checkSupervisors(oldNo, newNo);

    // The year's employees of the user, narrowed by the current query.
    QStringList employees;
    {
        common::SqlFilter full = common::SqlFilter::constant(QStringLiteral("SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV "
                                                                            "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                                                                            "AND EMPSERV.USERID = "));
        full.appendText(full.addParam(user_.userId) + QStringLiteral(" AND (EMPLOYEE.LAST_PAYMENT_DATE IS NULL "
                                                                        "OR EMPLOYEE.LAST_PAYMENT_DATE >= "));
        full.appendText(full.addParam(YearListCutDate(period_.editPeriod)) + QStringLiteral(") "));
        full.append(filters.queryProfileFilter);
        full.appendText(QStringLiteral(" "));
        full.append(filters.employeeFilter);
        full.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
        db::Query list(db_);
        full.applyTo(list);
        for (list.open(); !list.eof(); list.next())
            employees << list.text(QStringLiteral("EMP_NO"));
    }

    QueryUpdate result;
    progress.start(int(employees.size()), QStringLiteral("Updating approval flows"));
    for (const QString& emp : employees) {
        if (!progress.step())
            break;
        try {
            replaceSupervisorForEmployee(emp, oldNo, newNo);
            ++result.employees;
        } catch (const Error& e) {
            result.errors << QStringLiteral("Error updating. Message:\r\n") + e.message();
        }
    }
    progress.end();
    return result;
}

} // namespace velto::employee
