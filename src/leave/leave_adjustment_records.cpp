#include "leave/leave_adjustment_records.h"

#include "common/audit/audit.h"
#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_run_rules.h"
#include "leave/leave_rule_inputs.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace velto::leave {

namespace {

bool anniversaryMethod(const QString& m)
{
    return m == QLatin1String("A") || m == QLatin1String("Z") || m == QLatin1String("B");
}

QString amountText(Money m) { return m.toString(2); }

LieuRecord lieuOf(const db::Query& q)
{
    LieuRecord r;
    r.rid = q.integer(QStringLiteral("RID"));
    r.id = q.integer(QStringLiteral("ID"));
    r.empNo = q.text(QStringLiteral("EMP_NO"));
    r.leaveCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
    r.leaveDate = q.date(QStringLiteral("LEAVE_DATE"));
    r.lvDay = q.money(QStringLiteral("LVDAY"));
    r.lvHour = q.money(QStringLiteral("LVHOUR"));
    r.approval = q.text(QStringLiteral("APPROVAL"));
    r.expiredDate = q.date(QStringLiteral("EXPIRED_DATE"));
    r.applyId = q.integer(QStringLiteral("APPLY_ID"));
    r.taken = q.money(QStringLiteral("TAKEN"));
    r.balance = q.money(QStringLiteral("BALANCE"));
    r.remarks = q.text(QStringLiteral("REMARKS"));
    return r;
}

} // namespace

LieuDisplay LieuDisplayOf(const LieuRecord& row, const QDateTime& now)
{
    LieuDisplay d;
    const QString& a = row.approval;
    d.approvalDesc = (a == QLatin1String("Y") || a == QLatin1String("A")) ? QStringLiteral("Yes")
                     : a == QLatin1String("N")                            ? QStringLiteral("No")
                     : a == QLatin1String("Z")                            ? QStringLiteral("Cancel")
                                                                          : QString();
    d.actualBalance = row.balance;
    // An expiry date counts from its start: a row expiring today is forfeit.
    if (row.lieu() && row.expiredDate.isValid() && now > row.expiredDate.startOfDay()) {
        d.forfeit = row.balance;
        d.actualBalance = Money();
    }
    return d;
}

LeaveAdjustmentRecords::LeaveAdjustmentRecords(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                                               common::SqlFilter employeeConditions, HandOver handOver)
    : ctx_(ctx), prompt_(prompt), progress_(progress), conditions_(std::move(employeeConditions)), handOver_(std::move(handOver))
{
}

QList<LieuEmployee> LeaveAdjustmentRecords::employees(bool byName) const
{
    db::Database& db = ctx_.database();
    const int year = ctx_.period.editPeriod.left(4).toInt();
    struct Group {
        QDate start, end;
    };
    QHash<QString, Group> groups;
    {
        db::Query g(db, QStringLiteral("SELECT PAY_GROUP, START_DATE, END_DATE FROM PGRP_HDR WHERE [YEAR] = :Y"));
        g.bind(QStringLiteral("Y"), year);
        for (g.open(); !g.eof(); g.next())
            groups.insert(g.text(QStringLiteral("PAY_GROUP")).trimmed(),
                          {g.date(QStringLiteral("START_DATE")), g.date(QStringLiteral("END_DATE"))});
    }
    const auto sc = common::EmployeeSqlContext::of(ctx_.user.userId, ctx_.period.editPeriod.left(4), ctx_.customer);
    common::SqlFilter f = common::BuildEmployeeSql(sc, ctx_.variants().originalHireDate);
    f += conditions_;
    f.appendText(byName ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db);
    f.applyTo(q);
    QList<LieuEmployee> out;
    for (q.open(); !q.eof(); q.next()) {
        const auto g = groups.constFind(q.text(QStringLiteral("PAY_GROUP")).trimmed());
        if (g != groups.constEnd()) {
            const QDate lastPaid = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
            const QDate hired = q.date(QStringLiteral("HIRED_DATE"));
            if ((lastPaid.isValid() && g->start.isValid() && lastPaid < g->start)
                || (g->end.isValid() && hired.isValid() && g->end < hired))
                continue;
        }
        out.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME"))});
    }
    return out;
}

std::pair<QDate, QDate> LeaveAdjustmentRecords::dateWindow() const
{
    const int y = ctx_.period.editPeriod.left(4).toInt();
    const QDate first(y, ctx_.period.editPeriod.mid(4, 2).toInt(), 1);
    const QString method = db::Query::scalar(ctx_.database(),
                                             QStringLiteral("SELECT PRORATE_METHOD FROM LEAVESET WHERE START_DATE <= :D AND "
                                                            "END_DATE >= :D ORDER BY PERIOD"),
                                             {{QStringLiteral("D"), first}})
                               .asString()
                               .trimmed();
    return {QDate(y - 1, 1, 1), QDate(anniversaryMethod(method) ? y + 1 : y, 12, 31)};
}

QList<LieuRecord> LeaveAdjustmentRecords::rows(const QString& empNo, const QDateTime& now) const
{
    const auto [from, to] = dateWindow();
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM EMPLIEU WHERE EMP_NO = :E AND ((LEAVE_DATE >= :F AND LEAVE_DATE <= :T) "
                                                "OR LEAVE_CODE LIKE 'LIEU%') ORDER BY EMP_NO, LEAVE_CODE, LEAVE_DATE, RID"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("F"), from);
    q.bind(QStringLiteral("T"), to);
    QList<LieuRecord> out;
    for (q.open(); !q.eof(); q.next()) {
        const LieuRecord r = lieuOf(q);
        if (r.lieu() && r.expiredDate.isValid() && now > r.expiredDate.startOfDay() && r.leaveDate < from)
            continue;
        out.append(r);
    }
    return out;
}

QList<std::pair<QString, QString>> LeaveAdjustmentRecords::leaveCodes() const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT CODE, METHOD FROM CODE WHERE CATEGORY = 'LEA' AND CODE <> 'LIEU_APY' "
                                                "ORDER BY CODE"));
    QList<std::pair<QString, QString>> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("METHOD")).trimmed()});
    return out;
}

LieuRecord LeaveAdjustmentRecords::newRecord(const QString& empNo) const
{
    if (ctx_.isLocked(empNo))
        throw Error(QStringLiteral("Add Record is denied by access control!"));
    LieuRecord r;
    r.empNo = empNo;
    r.leaveDate = QDate::currentDate();
    return r;
}

LieuEditStart LeaveAdjustmentRecords::startEdit(const LieuRecord& stored) const
{
    if (ctx_.isLocked(stored.empNo))
        throw Error(QStringLiteral("Modify Record is denied by access control!"));
    LieuEditStart e;
    e.isNew = false;
    e.before = stored;
    e.approval = stored.approval;
    e.amount = stored.approval == QLatin1String("Z") ? Money() : stored.amount();
    return e;
}

QDate LeaveAdjustmentRecords::expiryAfter(QDate effective)
{
    return effective.isValid() ? common::AddMonthsClamped(3, effective) : QDate();
}

void LeaveAdjustmentRecords::checkApproval(const QString& approval)
{
    static const QStringList valid{QStringLiteral("Y"), QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("Z")};
    if (!valid.contains(approval))
        throw Error(QStringLiteral("Invalid approval status!"));
}

QDate LeaveAdjustmentRecords::AdjustmentReferenceDate(const QString& empNo) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT CHANGE_DATE, OLD_LVSCHEME, HIRED_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return QDate();
    const QDate change = q.date(QStringLiteral("CHANGE_DATE"));
    const QDate hired = q.date(QStringLiteral("HIRED_DATE"));
    if (change.isValid() && !q.text(QStringLiteral("OLD_LVSCHEME")).trimmed().isEmpty())
        return hired;
    return change.isValid() ? change : hired;
}

// ---- save and removal -----------------------------------------------------------------------

void LeaveAdjustmentRecords::requireEntitlement(const LieuRecord& row) const
{
    if (row.lieu())
        return;
    LeaveEntitlementEngine engine(ctx_, prompt_, progress_);
    const QString period = row.leaveDate.toString(QStringLiteral("yyyyMM"));
    engine.state.period = engine.options.period = period;
    if (!engine.SetCurrentEmployee(row.empNo))
        throw Error(QStringLiteral("Leave Entitlement undefined !"));
    QString leaveYear;
    if (engine.LoadLeaveYearSetup(true)) {
        leaveYear = engine.state.leaveYear;
        if (anniversaryMethod(engine.state.yearRow.prorateMethod))
            leaveYear = common::LeaveYearForDate(period, false, engine.GetEntitlementStartDate(), QDate::currentDate());
    }
    if (leaveYear.isEmpty() || !HasEntitlementRow(ctx_.database(), row.empNo, leaveYear, row.leaveCode))
        throw Error(QStringLiteral("Leave Entitlement undefined !"));
}

void LeaveAdjustmentRecords::checkRow(const LieuRecord& row) const
{
    QString method;
    bool found = false;
    for (const auto& [code, m] : leaveCodes())
        if (code == row.leaveCode) {
            found = true;
            method = m;
        }
    if (!found)
        throw Error(QStringLiteral("Unable to locate code : ") + row.leaveCode);
    if (!IsHourMethod(method) && !row.lvHour.isZero())
        throw Error(QStringLiteral("Invalid Hour frequency! Leave Method : Working Day/Calendar Day."));
    if (IsHourMethod(method) && !row.lvDay.isZero())
        throw Error(QStringLiteral(" Invalid Day frequency! Leave Method : By Hour."));
    checkApproval(row.approval);
}

void LeaveAdjustmentRecords::WriteAdjustmentAudit(const QString& operation, const LieuRecord& before, const LieuRecord& now)
{
    db::Database& db = ctx_.database();
    db::Query employee(db, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    employee.bind(QStringLiteral("E"), now.empNo);
    employee.open();
    const db::Record* emp = employee.eof() ? nullptr : &employee;
    db::Table audit(db, QStringLiteral("USERAUDIT"));
    audit.open();
    const QString dateFormat = QStringLiteral("dd/MM/yyyy");
    auto fields = [&](const LieuRecord& r) {
        return QList<std::pair<const char*, QString>>{{"LEAVE_CODE", r.leaveCode},
                                                      {"LEAVE_DATE", r.leaveDate.toString(dateFormat)},
                                                      {"DAY", amountText(r.lvDay)},
                                                      {"HOUR", amountText(r.lvHour)},
                                                      {"EXPIRED_DATE", r.expiredDate.toString(dateFormat)},
                                                      {"APPROVAL", r.approval},
                                                      {"REMARKS", r.remarks}};
    };
    const auto old = fields(before);
    const auto cur = fields(now);
    for (int i = 0; i < cur.size(); ++i) {
        const QString oldValue = operation == QLatin1String("NEW") ? QString() : old[i].second;
        const QString newValue = operation == QLatin1String("DELETE") ? QString() : cur[i].second;
        common::WriteUserAudit(ctx_.user.userId, operation, QStringLiteral("EMPADJU"), QLatin1String(cur[i].first), oldValue,
                               newValue, audit, emp);
    }
}

void LeaveAdjustmentRecords::store(LieuRecord& row)
{
    db::Database& db = ctx_.database();
    const QList<std::pair<QString, db::Value>> v{
        {QStringLiteral("EMP_NO"), row.empNo},          {QStringLiteral("LEAVE_CODE"), row.leaveCode},
        {QStringLiteral("LEAVE_DATE"), row.leaveDate},  {QStringLiteral("LVDAY"), row.lvDay},
        {QStringLiteral("LVHOUR"), row.lvHour},         {QStringLiteral("APPROVAL"), row.approval},
        {QStringLiteral("EXPIRED_DATE"), row.expiredDate}, {QStringLiteral("APPLY_ID"), row.applyId},
        {QStringLiteral("TAKEN"), row.taken},           {QStringLiteral("BALANCE"), row.balance},
        {QStringLiteral("REMARKS"), row.remarks}};
    db::Table t(db, QStringLiteral("EMPLIEU"));
    t.open();
    if (row.rid == 0) {
        t.append();
    } else {
        if (!t.gotoRid(row.rid))
            throw Error(QStringLiteral("The leave adjustment record was removed by another user."));
        t.edit();
    }
    for (const auto& [column, value] : v)
        t.setValue(column, value);
    t.post();
    row.rid = t.rid();
    t.close();
    row.id = db::Query::scalar(db, QStringLiteral("SELECT ID FROM EMPLIEU WHERE RID = :R"), {{QStringLiteral("R"), row.rid}}).asInt();
}

void LeaveAdjustmentRecords::ApplyEntitlementAdjustment(const LieuRecord& row, Money amount, bool cutOff)
{
    if (handOver_) {
        handOver_(row, amount, cutOff);
        return;
    }
    LeaveEntitlementEngine engine(ctx_, prompt_, progress_);
    const QString period = row.leaveDate.toString(QStringLiteral("yyyyMM"));
    engine.state.period = engine.options.period = period;
    engine.options.employeeFilter = conditions_;
    engine.options.empNo = row.empNo;
    engine.options.firstCode = engine.options.lastCode = row.leaveCode;
    engine.options.adjustmentMode = true;
    engine.options.utilityMode = false;
    engine.options.cutOffFlag = cutOff;
    engine.options.adjustmentAmount = amount;
    engine.SetLeaveCode(row.leaveCode);
    engine.RecalculateEntitlements();
    // The row change and the recalculation stand or fall together.
    const QString failed = RunFailureText(engine.runLog);
    if (!failed.isEmpty())
        throw Error(failed);
}

void LeaveAdjustmentRecords::save(LieuRecord& row, const LieuEditStart& edit)
{
    db::Database& db = ctx_.database();
    const QDate left = db::Query::scalar(db, QStringLiteral("SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = :E"),
                                         {{QStringLiteral("E"), row.empNo}})
                           .asDate();
    if (left.isValid() && left < row.leaveDate)
        throw Error(QStringLiteral("effective date must be within the Termination Date!"));
    requireEntitlement(row);
    const LieuRecord entered = row;
    try {
        db::Transaction tx(db);
        row.balance = row.lvDay + row.lvHour - row.taken;
        checkRow(row);
        WriteAdjustmentAudit(edit.isNew ? QStringLiteral("NEW") : QStringLiteral("CHANGE"), edit.before, row);
        store(row);
        const bool counts = !row.lieu() && AdjustmentReferenceDate(row.empNo) <= row.leaveDate;
        if (counts) {
            const bool wasApproved = !edit.isNew
                                     && (edit.approval == QLatin1String("Y") || edit.approval == QLatin1String("A"));
            if (wasApproved)
                ApplyEntitlementAdjustment(row, -edit.amount, false);
            if (row.approved())
                ApplyEntitlementAdjustment(row, row.amount(), false);
        }
        tx.commit();
    } catch (...) {
        row = entered;
        throw;
    }
}

bool LeaveAdjustmentRecords::remove(const LieuRecord& row, const QString& shownEmpNo)
{
    if (ctx_.isLocked(row.empNo))
        throw Error(QStringLiteral("Modify Record is denied by access control!"));
    if (!row.taken.isZero())
        throw Error(QStringLiteral("This record is already applied, Deletion is not allowed !"));
    if (row.empNo != shownEmpNo)
        return false;
    if (prompt_.ask(QStringLiteral("Delete Record"), {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question)
        != ui::Button::Yes)
        return false;
    requireEntitlement(row);
    db::Database& db = ctx_.database();
    db::Transaction tx(db);
    WriteAdjustmentAudit(QStringLiteral("DELETE"), row, row);
    db::Query::run(db, QStringLiteral("DELETE FROM EMPLIEU WHERE RID = :R"), {{QStringLiteral("R"), row.rid}});
    if (row.approved() && !row.lieu() && AdjustmentReferenceDate(row.empNo) <= row.leaveDate)
        ApplyEntitlementAdjustment(row, -row.amount(), row.cutOffRow());
    tx.commit();
    return true;
}

} // namespace velto::leave
