#include "leave/leave_entitlement_rows.h"

#include "common/sql/employee_sql.h"
#include "leave/leave_entitlement_engine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::leave {

std::optional<EntitlementRow> ReadEntitlementRow(db::Database& db, const QString& empNo, const QString& leaveYear,
                                                 const QString& leaveCode)
{
    db::Query q(db, QStringLiteral("SELECT RID, [FULL], BF, [CURRENT], AENTITLE, AVAIL, NPL, FORFEIT FROM EMPENT "
                                   "WHERE EMPCODE = :E AND FIN_PERIOD = :P AND LEAVE_CODE = :C"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), leaveYear).bind(QStringLiteral("C"), leaveCode);
    q.open();
    if (q.eof())
        return std::nullopt;
    EntitlementRow row = NewEntitlementRow(empNo, leaveYear, leaveCode);
    row.rid = q.integer(QStringLiteral("RID"));
    row.full = q.money(QStringLiteral("FULL"));
    row.bf = q.money(QStringLiteral("BF"));
    row.current = q.money(QStringLiteral("CURRENT"));
    row.aentitle = q.money(QStringLiteral("AENTITLE"));
    row.avail = q.money(QStringLiteral("AVAIL"));
    row.npl = q.money(QStringLiteral("NPL"));
    row.forfeit = q.money(QStringLiteral("FORFEIT"));
    return row;
}

EntitlementRow NewEntitlementRow(const QString& empNo, const QString& leaveYear, const QString& leaveCode)
{
    EntitlementRow row;
    row.empCode = empNo;
    row.finPeriod = leaveYear;
    row.leaveCode = leaveCode;
    return row;
}

void StoreEntitlementRow(db::Database& db, EntitlementRow& row)
{
    const QString table = QStringLiteral("EMPENT");
    // A row this transaction inserted and nothing wrote since stands: its
    // update is queued with the connection's next exchange instead of
    // waiting for its row count (on PostgreSQL a round trip).
    const bool ownRowStands = row.insertedRid && db.transactionDepth() > 0
                              && row.insertedIn == db.transactionSerial() && row.writtenAsOf == db.lastWriteTo(table);
    if (!ownRowStands)
        row.insertedRid.reset();
    else if (row.rid == 0)
        row.rid = row.insertedRid->value();
    const QString updateSql = QStringLiteral("UPDATE EMPENT SET [FULL] = :F, BF = :B, [CURRENT] = :CU, AENTITLE = :AE, "
                                             "AVAIL = :AV, NPL = :N, FORFEIT = :FO WHERE RID = :R");
    if (ownRowStands) {
        db::Query::write(db, updateSql,
                         {{QStringLiteral("F"), row.full}, {QStringLiteral("B"), row.bf},
                          {QStringLiteral("CU"), row.current}, {QStringLiteral("AE"), row.aentitle},
                          {QStringLiteral("AV"), row.avail}, {QStringLiteral("N"), row.npl},
                          {QStringLiteral("FO"), row.forfeit}, {QStringLiteral("R"), row.rid}});
        row.writtenAsOf = db.lastWriteTo(table);
        return;
    }
    const QList<QPair<QString, db::Value>> values = {
        {QStringLiteral("F"), row.full},     {QStringLiteral("B"), row.bf},    {QStringLiteral("CU"), row.current},
        {QStringLiteral("AE"), row.aentitle}, {QStringLiteral("AV"), row.avail}, {QStringLiteral("N"), row.npl},
        {QStringLiteral("FO"), row.forfeit}};
    if (row.rid) {
        db::Query q(db, updateSql);
        for (const auto& [name, v] : values)
            q.bind(name, v);
        q.bind(QStringLiteral("R"), row.rid);
        q.exec();
        if (q.rowsAffected() == 1)
            return;
        row.rid = 0;   // removed meanwhile: written again below
    }
    db::Query q(db, QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], "
                                   "AENTITLE, AVAIL, NPL, FORFEIT) VALUES (:E, :P, :C, :F, :B, :CU, :AE, :AV, :N, :FO)")
                        + db::Query::returningRid(db));
    q.bind(QStringLiteral("E"), row.empCode).bind(QStringLiteral("P"), row.finPeriod).bind(QStringLiteral("C"), row.leaveCode);
    for (const auto& [name, v] : values)
        q.bind(name, v);
    std::shared_ptr<db::InsertedRid> rid = q.execInsert();
    if (db.transactionDepth() == 0) {
        row.rid = rid->value();
        return;
    }
    // Inside a transaction the RID comes with the connection's next exchange.
    row.rid = rid->told() ? rid->value() : 0;
    row.insertedRid = std::move(rid);
    row.insertedIn = db.transactionSerial();
    row.writtenAsOf = db.lastWriteTo(table);
}

bool DeleteEntitlementRows(db::Database& db, const QString& empNo, const QString& leaveYear, const QString& leaveCode)
{
    if (db::Query::run(db, QStringLiteral("DELETE FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :P AND LEAVE_CODE = :C"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), leaveYear}, {QStringLiteral("C"), leaveCode}})
        == 0)
        return false;
    db::Query::run(db, QStringLiteral("DELETE FROM EMP_LVTX WHERE FIN_PERIOD = :P AND EMPCODE = :E AND LEAVE_CODE = :C"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), leaveYear}, {QStringLiteral("C"), leaveCode}});
    return true;
}

std::optional<LedgerMonthRow> ReadLedgerMonth(db::Database& db, const QString& leaveYear, const QString& empNo,
                                              const QString& leaveCode, const QString& month)
{
    db::Query q(db, QStringLiteral("SELECT RID, TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX "
                                   "WHERE FIN_PERIOD = :P AND EMPCODE = :E AND LEAVE_CODE = :C AND [YEAR] = :P "
                                   "AND [MONTH] = :M"));
    q.bind(QStringLiteral("P"), leaveYear).bind(QStringLiteral("E"), empNo).bind(QStringLiteral("C"), leaveCode);
    q.bind(QStringLiteral("M"), month);
    q.open();
    if (q.eof())
        return std::nullopt;
    LedgerMonthRow r;
    r.rid = q.integer(QStringLiteral("RID"));
    r.txTotal = q.money(QStringLiteral("TXTOTAL"));
    r.txBf = q.money(QStringLiteral("TXBF"));
    r.txEntitle = q.money(QStringLiteral("TXENTITLE"));
    r.txTake = q.money(QStringLiteral("TXTAKE"));
    r.txBalance = q.money(QStringLiteral("TXBALANCE"));
    return r;
}

QStringList RunLeaveCodes(db::Database& db)
{
    QStringList codes;
    db::Query q(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' ORDER BY CODE"));
    q.open();
    while (!q.eof()) {
        codes << q.text(QStringLiteral("CODE"));
        q.next();
    }
    return codes;
}


// The employees of a run: those the caller listed, else the user's
// employees under the run's filter, in EMP_NO order.
QStringList RunEmployeeNumbers(LeaveEntitlementEngine& eng)
{
    QStringList list;
    if (!eng.employees.empty()) {
        for (const EntitlementEmployee& e : eng.employees)
            list << e.empNo;
        return list;
    }
    const LeaveContext& ctx = eng.context();
    common::EmployeeSqlContext sc;
    sc.userId = ctx.user.userId;
    sc.periodYear = (eng.state.period.isEmpty() ? ctx.period.editPeriod : eng.state.period).left(4);
    sc.customId6 = ctx.customer.CustomId6;
    common::SqlFilter f = common::BuildEmployeeSql(sc, ctx.customer.originalHireDate());
    f += eng.options.employeeFilter;
    if (!eng.options.empNo.isEmpty())
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO = ") + f.addParam(eng.options.empNo));
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(eng.database());
    f.applyTo(q);
    q.open();
    for (; !q.eof(); q.next())
        list << q.text(QStringLiteral("EMP_NO")).trimmed();
    return list;
}

} // namespace velto::leave
