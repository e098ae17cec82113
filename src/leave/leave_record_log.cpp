#include "leave/leave_record_log.h"

#include "leave/leave_year.h"

#include "common/audit/audit.h"
#include "leave/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

#include <QDateTime>

#include <optional>

namespace velto::leave {

namespace {

// STATUS of an approval code: "A" for "Y", "R" for "N", "C" for "Z", "W" for
// "R" and "W", "P" for pending, else empty.
QString postingStatusOf(const QString& approved)
{
    if (approved == QLatin1String("Y"))
        return QStringLiteral("A");
    if (approved == QLatin1String("N"))
        return QStringLiteral("R");
    if (approved == QLatin1String("Z"))
        return QStringLiteral("C");
    if (approved == QLatin1String("R") || approved == QLatin1String("W"))
        return QStringLiteral("W");
    if (approved.isEmpty())
        return QStringLiteral("P");
    return QString();
}

} // namespace

void CompleteLeavePosting(const LeaveContext& ctx, LeaveApplication& app, const QString& method)
{
    app.status = postingStatusOf(app.approved);
    app.modifiedDate = QDate::currentDate();
    if (!app.day.isZero() && ctx.variants().hourLeavePerWorkingDay
        && IsHourMethod(method))
        throw Error(QStringLiteral("Please Input No of Hour on the Hour field!"));
    if (app.sendWho.isEmpty())
        app.sendWho = ctx.user.userId;
    // APPLIER names who applied; a posting by someone else keeps it.
    if (app.startDate.isValid())
        app.year = app.startDate.toString(QStringLiteral("yyyy"));
}

namespace {

struct LeaveAuditField {
    const char* name;
    const char* column;
    db::Value (*get)(const LeaveApplication&);
};

db::Value leaveTimeValue(QTime t)
{
    return t.isValid() ? db::Value(t) : db::Value();
}

// A zero amount is an empty field: an insertion logs only what was filled.
db::Value leaveAmountValue(Money m)
{
    return m.isZero() ? db::Value() : db::Value(m);
}

const LeaveAuditField kLeaveAuditFields[] = {
    {"LEAVE_CODE", "LEAVE_CODE", [](const LeaveApplication& a) { return db::Value(a.leaveCode); }},
    {"START_DATE", "START_DATE", [](const LeaveApplication& a) { return db::Value(a.startDate); }},
    {"END_DATE", "END_DATE", [](const LeaveApplication& a) { return db::Value(a.endDate); }},
    {"DAY", "DAY", [](const LeaveApplication& a) { return leaveAmountValue(a.day); }},
    {"HOUR", "HOUR", [](const LeaveApplication& a) { return leaveAmountValue(a.hour); }},
    {"APPROVAL", "APRROVED", [](const LeaveApplication& a) { return db::Value(a.approved); }},
    {"AMPM", "AMPM", [](const LeaveApplication& a) { return db::Value(a.ampm); }},
    {"REMARKS", "REMARKS", [](const LeaveApplication& a) { return db::Value(a.remarks); }},
    {"REFERENCE", "REFERENCE", [](const LeaveApplication& a) { return db::Value(a.reference); }},
    {"TIMEIN", "TIMEIN", [](const LeaveApplication& a) { return leaveTimeValue(a.timeIn); }},
    {"TIMEOUT", "TIMEOUT", [](const LeaveApplication& a) { return leaveTimeValue(a.timeOut); }},
    {"DEP_ID", "MATE", [](const LeaveApplication& a) { return db::Value(a.mate); }},
};

} // namespace

void AuditLeaveRecordChange(const LeaveContext& ctx, LeavePostKind kind, const LeaveApplication& before,
                            const LeaveApplication& now, const LeaveEmployee* employee, common::UserAuditWriter* writer,
                            bool gathered)
{
    db::Database& db = ctx.database();
    QString empNo, empName;
    bool found = employee != nullptr;
    if (employee) {
        empNo = employee->empNo;
        empName = employee->empName;
    } else {
        db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
        q.bind(QStringLiteral("E"), now.empCode);
        q.open();
        if (!q.eof()) {
            found = true;
            empNo = q.text(QStringLiteral("EMP_NO"));
            empName = q.text(QStringLiteral("EMP_NAME"));
        }
    }
    std::optional<common::UserAuditWriter> own;
    common::UserAuditWriter& audit = writer ? *writer : own.emplace(db);
    // What a change that failed left unwritten is not this change's
    // (unless the lines of many changes are gathered: their owner drops a
    // failed one's).
    if (!gathered)
        audit.discard();
    const QString operation = kind == LeavePostKind::Insert ? QStringLiteral("New")
                              : kind == LeavePostKind::Edit ? QStringLiteral("CHANGE")
                                                            : QStringLiteral("Delete");
    for (const LeaveAuditField& f : kLeaveAuditFields) {
        const db::Value oldValue = kind == LeavePostKind::Insert ? db::Value() : f.get(before);
        const db::Value newValue = kind == LeavePostKind::Delete ? db::Value() : f.get(now);
        audit.write(ctx.user.userId, operation, QStringLiteral("EMPLEAVE"), QLatin1String(f.name), oldValue, newValue,
                    found ? &empNo : nullptr, &empName);
    }
    if (gathered)
        audit.endChange();
    else
        audit.flush();
    if (!ctx.user.writesAudit())
        return;
    common::EditedRecord edited;
    edited.state = kind == LeavePostKind::Insert ? common::EditedRecord::State::Insert
                   : kind == LeavePostKind::Edit ? common::EditedRecord::State::Edit
                                                 : common::EditedRecord::State::Browse;
    for (const LeaveAuditField& f : kLeaveAuditFields) {
        common::AuditField field;
        field.name = QLatin1String(f.column);
        field.oldValue = kind == LeavePostKind::Insert ? db::Value() : f.get(before);
        field.newValue = kind == LeavePostKind::Delete ? f.get(before) : f.get(now);
        edited.fields.append(field);
    }
    const QString mode = kind == LeavePostKind::Insert ? QStringLiteral("N")
                         : kind == LeavePostKind::Edit ? QStringLiteral("C")
                                                       : QStringLiteral("D");
    common::AuditTransactionRecord(common::AuditContext{db, ctx.user, ctx.period, ctx.customer}, now.empCode, edited,
                                   QStringLiteral("EMPLEAVE"), mode);
}

void UpdateLeaveLog(const LeaveContext& ctx, const LeaveApplication& app, bool takenBack)
{
    db::Database& db = ctx.database();
    const bool hasAmPm = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("AM_PM"));
    db::Query rows(db, QStringLiteral("SELECT * FROM LEAV_TRX WHERE EMPCODE = :E AND ID = :ID ORDER BY [DATE], RID"));
    rows.bind(QStringLiteral("E"), app.empCode);
    rows.bind(QStringLiteral("ID"), takenBack ? (app.autoInc != 0 ? app.autoInc : app.id) : app.id);
    db::Query map(db, QStringLiteral("SELECT MAP_CODE FROM MAP_LEAVE_CODE WHERE LEAVE_CODE = :C"));
    db::Query add(db, QStringLiteral("INSERT INTO LEAVE_LOG (EMPCODE, LEAVE_CODE, LEAVE_DATE, AMPM, DURATION, LEAVE_UNIT, "
                                     "TRANS_ID, CREATED_DATE, IP_ADD, LOGIN_ID) VALUES (:E, :C, :D, :AP, :DU, :U, :T, :CR, "
                                     "'Lumivale8', :L)"));
    for (rows.open(); !rows.eof(); rows.next()) {
        const QString code = rows.text(QStringLiteral("LEAVE_CODE")).trimmed();
        map.bind(QStringLiteral("C"), code);
        map.open();
        const QString logged = map.eof() ? code : map.text(QStringLiteral("MAP_CODE")).trimmed();
        map.close();
        const Money day = rows.money(QStringLiteral("DAY"));
        Money duration = day.isZero() ? rows.money(QStringLiteral("HOUR")) : day;
        if (takenBack)
            duration = -duration;
        add.bind(QStringLiteral("E"), rows.text(QStringLiteral("EMPCODE")));
        add.bind(QStringLiteral("C"), logged);
        add.bind(QStringLiteral("D"), rows.date(QStringLiteral("DATE")));
        add.bind(QStringLiteral("AP"), hasAmPm ? rows.text(QStringLiteral("AM_PM")) : QString());
        add.bind(QStringLiteral("DU"), duration);
        add.bind(QStringLiteral("U"), day.isZero() ? QStringLiteral("H") : QStringLiteral("D"));
        add.bind(QStringLiteral("T"), rows.integer(QStringLiteral("ID")));
        add.bind(QStringLiteral("CR"), QDateTime::currentDateTime());
        add.bind(QStringLiteral("L"), ctx.user.userId);
        add.exec();
    }
}

void StoreTempData(const LeaveContext& ctx, const LeaveApplication& app)
{
    db::Database& db = ctx.database();
    const QString temp = QString::fromLatin1(LeaveTrxTempName);
    if (!db.tableExists(temp))
        db.createTempTable(LeaveTrxTempTable());
    db::Query::run(db, QStringLiteral("DELETE FROM #LEAV_TRXTMP"));
    const bool hasAmPm = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("AM_PM"));
    db::Query rows(db, QStringLiteral("SELECT * FROM LEAV_TRX WHERE EMPCODE = :E AND ID = :ID ORDER BY [DATE], RID"));
    rows.bind(QStringLiteral("E"), app.empCode);
    rows.bind(QStringLiteral("ID"), app.id);
    db::Query add(db, QStringLiteral("INSERT INTO #LEAV_TRXTMP (LEAVE_CODE, EMPCODE, [DATE], EXPORTDATE, AMPM, "
                                     "DURATION_HOURS, DURATION, LEAVE_UNIT, TRANS_ID) VALUES (:C, :E, :D, :X, :AP, :H, :DY, :U, :T)"));
    for (rows.open(); !rows.eof(); rows.next()) {
        const Money day = rows.money(QStringLiteral("DAY"));
        add.bind(QStringLiteral("C"), rows.text(QStringLiteral("LEAVE_CODE")));
        add.bind(QStringLiteral("E"), rows.text(QStringLiteral("EMPCODE")));
        add.bind(QStringLiteral("D"), rows.date(QStringLiteral("DATE")));
        add.bind(QStringLiteral("X"), rows.date(QStringLiteral("EXPORTDATE")));
        add.bind(QStringLiteral("AP"), hasAmPm ? rows.text(QStringLiteral("AM_PM")) : QString());
        add.bind(QStringLiteral("H"), rows.money(QStringLiteral("HOUR")));
        add.bind(QStringLiteral("DY"), day);
        add.bind(QStringLiteral("U"), day.isZero() ? QStringLiteral("H") : QStringLiteral("D"));
        add.bind(QStringLiteral("T"), rows.integer(QStringLiteral("ID")));
        add.exec();
    }
}

void UpdateLeaveTrxExportDates(const LeaveContext& ctx)
{
    db::Database& db = ctx.database();
    if (!db.tableExists(QString::fromLatin1(LeaveTrxTempName)))
        return;
    db::Query kept(db, QStringLiteral("SELECT LEAVE_CODE, EMPCODE, [DATE], EXPORTDATE FROM #LEAV_TRXTMP ORDER BY RID"));
    db::Query first(db, QStringLiteral("SELECT RID FROM LEAV_TRX WHERE LEAVE_CODE = :C AND EMPCODE = :E AND [DATE] = :D "
                                       "ORDER BY ID, RID") + db.dialect().limit(1));
    for (kept.open(); !kept.eof(); kept.next()) {
        const QDate exported = kept.date(QStringLiteral("EXPORTDATE"));
        if (!exported.isValid())
            continue;
        first.bind(QStringLiteral("C"), kept.text(QStringLiteral("LEAVE_CODE")));
        first.bind(QStringLiteral("E"), kept.text(QStringLiteral("EMPCODE")));
        first.bind(QStringLiteral("D"), kept.date(QStringLiteral("DATE")));
        first.open();
        const qint64 rid = first.eof() ? 0 : first.integer(QStringLiteral("RID"));
        first.close();
        if (rid != 0)
            db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET EXPORTDATE = :X WHERE RID = :R"),
                           {{QStringLiteral("X"), exported}, {QStringLiteral("R"), rid}});
    }
}

void NotifyTimeClock(const LeaveContext& ctx, const QString& empNo, QDate start, QDate end)
{
    db::Database& db = ctx.database();
    const QString sql = QStringLiteral("CALL eTimeClock(:company, :dd, :mm, :yy, :emp_no)");
    if (start > end || !start.isValid())
        return;
    if (db.engine() != db::Engine::PostgreSQL)
        throw db::DbError(QStringLiteral("Stored procedure eTimeClock not found"), sql);
    const db::ConnectionSettings& s = db.settings();
    const QString company = s.database.isEmpty() ? s.path : s.database;
    db::Query call(db, sql);
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        call.bind(QStringLiteral("company"), company);
        call.bind(QStringLiteral("dd"), QString::number(d.day()));
        call.bind(QStringLiteral("mm"), QString::number(d.month()));
        call.bind(QStringLiteral("yy"), QString::number(d.year()));
        call.bind(QStringLiteral("emp_no"), empNo);
        call.exec();
    }
}

} // namespace velto::leave
