#include "leave/leave_mobile_approvals.h"

#include "common/audit/audit.h"
#include "common/session/command_right.h"
#include "common/sql/employee_sql.h"
#include "leave/leave_ledger_update.h"
#include "leave/leave_year.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

namespace velto::leave {

namespace {

// The action-log entry of a changed leave record.
void auditChange(const LeaveContext& ctx, const QString& empNo, const QList<common::AuditField>& fields)
{
    if (!ctx.user.writesAudit())
        return;
    common::EditedRecord edited;
    edited.state = common::EditedRecord::State::Edit;
    edited.fields = fields;
    common::AuditTransactionRecord(common::AuditContext{ctx.database(), ctx.user, ctx.period, ctx.customer}, empNo, edited,
                                   QStringLiteral("EMPLEAVE"), QStringLiteral("C"));
}

common::AuditField changed(const char* name, const QString& before, const QString& after)
{
    common::AuditField f;
    f.name = QLatin1String(name);
    f.oldValue = before;
    f.newValue = after;
    return f;
}

} // namespace

MobileApprovalResult ApplyMobileLeaveRequests(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    db::Database& db = ctx.database();
    // The requests change applications as the leave record's save does:
    // whoever runs them needs its write right.
    common::RequireRight(db, common::Actor::of(ctx.user, ctx.maintenanceUserId), ctx.saveRight);
    MobileApprovalResult result;
    QStringList employees;
    {
        common::SqlFilter f = common::BuildMobileLeaveEmployeeSql();
        f.appendText(QStringLiteral(" order by employee.emp_no"));
        db::Query q(db);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            employees << q.text(QStringLiteral("EMP_NO"));
    }
    struct Request {
        qint64 autoInc, id;
        QString leaveCode, request, approved, cancelFlag;
        QDate start, end;
    };
    for (const QString& empNo : employees) {
        QList<Request> requests;
        {
            db::Query q(db, QStringLiteral("SELECT * FROM EMPLEAVE WHERE ZAX_MOBILE_APPROVED IN ('AA','AR','CA','CR') AND "
                                           "EMPCODE = :E ORDER BY RID"));
            q.bind(QStringLiteral("E"), empNo);
            for (q.open(); !q.eof(); q.next())
                requests.append({q.integer(QStringLiteral("AUTOINC")), q.integer(QStringLiteral("ID")),
                                 q.text(QStringLiteral("LEAVE_CODE")), q.text(QStringLiteral("ZAX_MOBILE_APPROVED")),
                                 q.text(QStringLiteral("APRROVED")), q.text(QStringLiteral("CANCEL_FLAG")),
                                 q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE"))});
        }
        progress.start(int(employees.size()), QStringLiteral("Process leave record in progress. Employee : ") + empNo);
        const LeaveEmployee employee = LeaveEmployee::load(ctx, empNo);
        for (const Request& r : requests) {
            if (!progress.step())
                break;
            progress.setText(QStringLiteral("Process leave record in progress. Employee : ") + empNo);
                        db::Transaction tx(db);
            if (r.request == QLatin1String("CR")) {
                // A refused cancellation leaves the leave as it was.
                db::Query::run(db, QStringLiteral("UPDATE EMPLEAVE SET CANCEL_FLAG = '', ZAX_MOBILE_APPROVED = '' WHERE AUTOINC = :A"),
                               {{QStringLiteral("A"), r.autoInc}});
                if (!r.cancelFlag.isEmpty())
                    auditChange(ctx, empNo, {changed("CANCEL_FLAG", r.cancelFlag, QString())});
                tx.commit();
                r.cancelFlag.isEmpty() ? ++result.unchanged : ++result.applied;
                continue;
            }
            const QString code = r.request == QLatin1String("AA")   ? QStringLiteral("Y")
                                 : r.request == QLatin1String("AR") ? QStringLiteral("N")
                                                                    : QStringLiteral("Z");
            if (r.approved == QLatin1String("Y") && code == QLatin1String("Y")) {
                ++result.unchanged;
                continue;
            }
            QList<common::AuditField> fields{changed("APRROVED", r.approved, code)};
            if (r.request == QLatin1String("CA") && !r.cancelFlag.isEmpty())
                fields.append(changed("CANCEL_FLAG", r.cancelFlag, QString()));
            db::Query::run(db, QStringLiteral("UPDATE LEAV_TRX SET APPROVED = :C WHERE EMPCODE = :E AND ID = :I"),
                           {{QStringLiteral("C"), code}, {QStringLiteral("E"), empNo}, {QStringLiteral("I"), r.id}});
            const QString cancelFlag = r.request == QLatin1String("CA") ? QString() : r.cancelFlag;
            db::Query::run(db, QStringLiteral("UPDATE EMPLEAVE SET APRROVED = :C, CANCEL_FLAG = :F, ZAX_MOBILE_APPROVED = '' "
                                              "WHERE AUTOINC = :A"),
                           {{QStringLiteral("C"), code}, {QStringLiteral("F"), cancelFlag}, {QStringLiteral("A"), r.autoInc}});
            // The ledger of the years the day rows lie in, with the new code.
            LeaveApplication changedApp;
            changedApp.id = r.id;
            changedApp.autoInc = r.autoInc;
            changedApp.empCode = empNo;
            changedApp.leaveCode = r.leaveCode;
            changedApp.startDate = r.start;
            changedApp.endDate = r.end;
            changedApp.approved = code;
            LeaveLedgerUpdate(ctx, prompt, employee).UpdateLVTX(changedApp);
            auditChange(ctx, empNo, fields);
            tx.commit();
            ++result.applied;
        }
        progress.end();
    }
    return result;
}

} // namespace velto::leave
