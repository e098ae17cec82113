#include "leave/leave_tally.h"

#include "leave/leave_day_rows.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

std::optional<ApprovalStatus> ApprovalStatusOf(const QString& approval)
{
    if (approval == QLatin1String("Y")) return ApprovalStatus{QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("A")};
    if (approval == QLatin1String("N")) return ApprovalStatus{QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("R")};
    if (approval == QLatin1String("Z")) return ApprovalStatus{QStringLiteral("C"), QStringLiteral("Z"), QStringLiteral("C")};
    if (approval == QLatin1String("R")) return ApprovalStatus{QStringLiteral("W"), QStringLiteral("R"), QStringLiteral("W")};
    if (approval == QLatin1String("W")) return ApprovalStatus{QStringLiteral("W"), QStringLiteral("W"), QStringLiteral("W")};
    if (approval.isEmpty()) return ApprovalStatus{QStringLiteral("P"), QStringLiteral("c"), QStringLiteral("P")};
    return std::nullopt;
}

LeaveTally::LeaveTally(const LeaveContext& ctx, ui::Prompt& prompt) : ctx_(ctx), prompt_(prompt) {}

void LeaveTally::SyncApplicationStatus(const LeaveApplication& app, bool insertedNow)
{
    db::Database& db = ctx_.database();
    const QString t = QStringLiteral("EMPLEAVE");
    for (const char* c : {"HR_RECOMMEND", "STATUS", "TYPE", "STAGE"})
        if (!db.columnExists(t, QString::fromLatin1(c))) return;
    const std::optional<ApprovalStatus> s = ApprovalStatusOf(app.approved);
    if (!s) throw InvalidLeaveStatus(QStringLiteral("Invalid Status : ") + app.approved);

    const QString emp = QStringLiteral("E"), id = QStringLiteral("I");
    // A row inserted by this transaction from app holds its STATUS and the
    // empty default CANCEL_FLAG and HR_RECOMMEND; its day rows carry the
    // approval and status the writer gave them: only what differs is written.
    const bool trxStatus = db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("STATUS"));
    const QString written = app.dayRowApproval();
    if (!insertedNow || app.status != s->applicationStatus)
        db::Query::write(db, QStringLiteral("UPDATE EMPLEAVE SET STATUS = :S WHERE ID = :I AND EMPCODE = :E"),
                       {{QStringLiteral("S"), s->applicationStatus}, {id, app.id}, {emp, app.empCode}});
    if (!insertedNow || s->rowApproval != written || (trxStatus && s->rowStatus != StatusOfApproval(written))) {
        if (trxStatus)
            db::Query::write(db, QStringLiteral("UPDATE LEAV_TRX SET APPROVED = :A, STATUS = :S WHERE ID = :I AND EMPCODE = :E"),
                           {{QStringLiteral("A"), s->rowApproval}, {QStringLiteral("S"), s->rowStatus}, {id, app.id},
                            {emp, app.empCode}});
        else
            db::Query::write(db, QStringLiteral("UPDATE LEAV_TRX SET APPROVED = :A WHERE ID = :I AND EMPCODE = :E"),
                           {{QStringLiteral("A"), s->rowApproval}, {id, app.id}, {emp, app.empCode}});
    }
    if (insertedNow) return;

    db::Query::write(db, QStringLiteral("UPDATE EMPLEAVE SET [TYPE] = 'C' WHERE CANCEL_FLAG IS NOT NULL AND CANCEL_FLAG <> '' "
                                      "AND ID = :I AND EMPCODE = :E"),
                   {{id, app.id}, {emp, app.empCode}});
    // STAGE is the approval channel's recommendation level as a number; a
    // text that is no number leaves it alone rather than failing the save.
    db::Query rec(db, QStringLiteral("SELECT RID, HR_RECOMMEND FROM EMPLEAVE WHERE ID = :I AND EMPCODE = :E"));
    rec.bind(id, app.id);
    rec.bind(emp, app.empCode);
    rec.open();
    QList<QPair<db::Value, int>> stages;
    for (; !rec.eof(); rec.next()) {
        if (rec.isNull(QStringLiteral("HR_RECOMMEND"))) continue;
        bool ok = false;
        const int stage = rec.text(QStringLiteral("HR_RECOMMEND")).trimmed().toInt(&ok);
        if (ok) stages.append({rec.value(QStringLiteral("RID")), stage});
    }
    rec.close();
    for (const auto& [rid, stage] : stages)
        db::Query::write(db, QStringLiteral("UPDATE EMPLEAVE SET STAGE = :S WHERE RID = :R"),
                       {{QStringLiteral("S"), stage}, {QStringLiteral("R"), rid}});
}

Money LeaveTally::CheckDayRowTally(const LeaveApplication& app, const LeaveCode& code, Money hoursPerDay)
{
    if (app.approved != QLatin1String("Y")) return Money();
    db::Query q(ctx_.database(), QStringLiteral("SELECT [DAY], HOUR FROM LEAV_TRX WHERE ID = :I AND EMPCODE = :E"));
    q.bind(QStringLiteral("I"), app.id);
    q.bind(QStringLiteral("E"), app.empCode);
    q.open();
    Money sum;
    for (; !q.eof(); q.next())
        sum += q.money(QStringLiteral("DAY"))
            + HoursToDays(q.money(QStringLiteral("HOUR")), code, app.leaveCode, hoursPerDay);
    q.close();
    const QString id = QString::number(app.id);
    if (code.hours()) {
        if (sum.isZero())
            prompt_.warning(QStringLiteral("ERROR 8001. Leave Record is not tally with detailed record!  ID : ") + id);
        return sum;
    }
    if (!app.hour.isZero() && app.day.isZero()) {
        if (sum.isZero())
            prompt_.warning(QStringLiteral("ERROR 8002. Leave Record is not tally with detailed record! ID : ") + id);
        return sum;
    }
    // Both sides in days: hours of a day-counted code are converted as the
    // day rows' are.
    const Money applied = app.day + HoursToDays(app.hour, code, app.leaveCode, hoursPerDay);
    if (sum != applied) {
        auto f52 = [](Money m) { return m.toString(2).rightJustified(5, QLatin1Char(' ')); };
        prompt_.warning(QStringLiteral("ERROR 8000. Leave Record is not tally with detailed record! ID : ") + id
                        + QStringLiteral(" LEAV_TRX days : %1   EMPLEAVE days : %2 ").arg(f52(sum), f52(applied)));
    }
    return sum;
}

} // namespace velto::leave
