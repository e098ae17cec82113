#include "leave/leave_utility.h"

#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_run_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

namespace {

constexpr char kCompleted[] = "Process completed ";

bool askYesNo(ui::Prompt& prompt, const QString& text)
{
    return prompt.ask(text, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question) == ui::Button::Yes;
}

} // namespace

LeaveUtility::LeaveUtility(const LeaveContext& ctx, LeaveEntitlementEngine& engine, ui::Prompt& prompt,
                           ui::Progress& progress, common::SqlFilter employeeConditions)
    : ctx_(ctx), engine_(engine), prompt_(prompt), progress_(progress), conditions_(std::move(employeeConditions))
{
}

QDate LeaveUtility::expiryAfter(QDate start)
{
    return start.isValid() ? common::AddMonthsClamped(3, start) : QDate();
}

bool LeaveUtility::offersEnhancedChildCare() const
{
    return ctx_.settings.lvmtatrx == QLatin1String("YES") || ctx_.variants().childCareMatrixXqv
           || ctx_.variants().childCareMatrixKzv || ctx_.variants().customExtendedChildCare;
}

common::SqlFilter LeaveUtility::rangeFilter(const QString& from, const QString& to) const
{
    common::SqlFilter f;
    if (!from.trimmed().isEmpty())
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO >= ") + f.addParam(from.trimmed()));
    if (!to.trimmed().isEmpty())
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(to.trimmed()));
    return f;
}

QStringList LeaveUtility::employeesOf(const QString& from, const QString& to, const common::SqlFilter& extra) const
{
    const auto sc = common::EmployeeSqlContext::of(ctx_.user.userId, ctx_.period.editPeriod.left(4), ctx_.customer);
    common::SqlFilter f = common::BuildEmployeeSql(sc, ctx_.variants().originalHireDate);
    f += conditions_;
    f += rangeFilter(from, to);
    f += extra;
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(ctx_.database());
    f.applyTo(q);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("EMP_NO")).trimmed();
    return out;
}

QStringList LeaveUtility::leaveCodes() const
{
    db::Query codes(ctx_.database(), QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' ORDER BY CODE"));
    QStringList list;
    for (codes.open(); !codes.eof(); codes.next())
        list << codes.text(QStringLiteral("CODE")).trimmed();
    return list;
}

LeaveUtilityInput LeaveUtility::defaults() const
{
    LeaveUtilityInput in;
    const QStringList employees = employeesOf(QString(), QString());
    if (!employees.isEmpty()) {
        in.recalc.fromEmployee = in.process.fromEmployee = employees.first();
        in.recalc.toEmployee = in.process.toEmployee = employees.last();
    }
    const QStringList list = leaveCodes();
    if (!list.isEmpty()) {
        in.recalc.fromCode = list.first();
        in.recalc.toCode = list.last();
    }
    in.process.start = QDate::currentDate();
    in.process.expiry = expiryAfter(in.process.start);
    return in;
}

void LeaveUtility::commitOpen()
{
    db::Database& db = ctx_.database();
    if (db.transactionDepth() > 0)
        db.commit();
}

void LeaveUtility::loadLogonYear()
{
    engine_.options.period = ctx_.period.editPeriod;
    engine_.state.period = ctx_.period.editPeriod;
    if (!engine_.LoadLeaveYearSetup(engine_.settings().schemeGroupMode))
        throw Error(QStringLiteral("Unable to Locate Leave Entitlement Setup! Period : ") + ctx_.period.editPeriod);
}

void LeaveUtility::warnFailures()
{
    const QString failed = RunFailureText(engine_.runLog);
    if (!failed.isEmpty())
        prompt_.warning(failed);
}

// ---- "&Process" ---------------------------------------------------------------------------

LeaveUtilityResult LeaveUtility::process(const LeaveUtilityInput& in)
{
    LeaveUtilityResult result;
    const LeaveRecalcInput& r = in.recalc;
    if (in.page == LeaveUtilityPage::Check && in.repair.fixBlankIds) {
        RepairLeaveStatusAndIds(ctx_, progress_);
        prompt_.info(QStringLiteral(" Process completed "));
        return result;
    }
    if (r.carryForward || r.enhancedChildCare) {
        RunCarryForward(in);
        return result;
    }
    bool askedAndGoOn = false;
    if (r.removeEntitlement) {
        if (r.fromCode != r.toCode)
            throw Error(QStringLiteral("Please select the similar leave code!"));
        if (askYesNo(prompt_, QStringLiteral("This option will remove the selected leave entitlement for all staff? "))) {
            RemoveLeaveEntitlement(in);
            prompt_.info(QStringLiteral("Deletion completed!"));
            return result;
        }
        askedAndGoOn = true;
    } else if (r.allEntitlements) {
        if (askYesNo(prompt_, QStringLiteral("This option will globally calculate the all leave entitlement for the selected staffs? ")))
            RecalculateAllEntitlements(in);
        askedAndGoOn = true;
    }
    if (!askedAndGoOn) {
        if (in.page == LeaveUtilityPage::Check) {
            const QList<LeaveCheckLine> lines = CheckLeaveRecords(ctx_, progress_);
            result.checkReport = LeaveCheckReport(lines);
            return result;
        }
        if (r.overrideOther && r.fromCode != r.toCode)
            throw Error(QStringLiteral("Please use same code for both leave code ! "));
    }
    const bool adjustment = in.process.operation == LeaveProcessOperation::AddAdjustment
                            || in.process.operation == LeaveProcessOperation::DeleteAdjustment;
    if (in.page == LeaveUtilityPage::CutOff) {
        if (askYesNo(prompt_, QStringLiteral("Do you backup the database before performing this operation ? "))
            && askYesNo(prompt_, QStringLiteral("Are you sure to proceed?")))
            RunEntitlementRecalculation(2, in);
    } else if (in.page == LeaveUtilityPage::Process && adjustment) {
        RunEntitlementRecalculation(1, in);
    } else if (in.page == LeaveUtilityPage::Recalculation) {
        RunEntitlementRecalculation(0, in);
    } else {
        result.errorLog = RunLeaveTakenBatch(in).errorLog;
    }
    return result;
}

// ---- the entitlement runs --------------------------------------------------------------------

void LeaveUtility::FillRunOptions(EntitlementRunOptions& o, int kind, const LeaveUtilityInput& in)
{
    const LeaveRecalcInput& r = in.recalc;
    const LeaveProcessInput& p = in.process;
    o.utilityMode = true;
    o.adjustmentReason = p.reason;
    o.adjustmentDate = p.start;
    o.cutOffFlag = false;
    o.sickOverride = o.hospitalOverride = o.otherOverride = Money();
    o.adjustmentAmount = Money();
    o.expiryDate = QDate();
    if (kind == 2) {
        o.firstCode = o.lastCode = QStringLiteral("ANNU");
        o.adjustmentMode = true;
        // The cut-off run reads its brought-forward limit from the other-leave slot.
        o.otherOverride = in.cutOff.maximumBf;
        o.tag = in.cutOff.formula == 2 ? 98 : 99;
    } else {
        // The other runs always recompute normally, also after a cut-off
        // run in the same open utility.
        o.tag = 0;
        if (kind == 1) {
            o.firstCode = o.lastCode = p.leaveCode;
            o.adjustmentAmount = p.operation == LeaveProcessOperation::DeleteAdjustment
                                     ? Money::fromRaw(EntitlementRunOptions::DeleteLieuRowRaw)
                                     : p.quantity;
            o.expiryDate = p.expiry;
            o.adjustmentMode = true;
        } else {
            o.firstCode = r.fromCode;
            o.lastCode = r.toCode;
            o.adjustmentMode = false;
            o.sickOverride = r.overrideSick ? r.sick : Money();
            o.hospitalOverride = r.overrideHospital ? r.hospital : Money();
            o.otherOverride = r.overrideOther ? r.other : Money();
        }
    }
    o.refreshLieu = r.recalculateAdjustment || p.operation == LeaveProcessOperation::DeleteAdjustment;
    o.recomputeAnnual = r.recalculateAnnual;
    o.processOtherCodes = true;
}

void LeaveUtility::RunEntitlementRecalculation(int kind, const LeaveUtilityInput& in)
{
    const LeaveRecalcInput& r = in.recalc;
    const LeaveProcessInput& p = in.process;
    EntitlementRunOptions& o = engine_.options;
    FillRunOptions(o, kind, in);
    o.employeeFilter = conditions_;
    if (kind == 0)
        o.employeeFilter += rangeFilter(r.fromEmployee, r.toEmployee);
    else if (kind == 1)
        o.employeeFilter += rangeFilter(p.fromEmployee, p.toEmployee);
    o.empNo.clear();
    engine_.employees.clear();
    loadLogonYear();
    engine_.SetLeaveCode(kind == 1 ? p.leaveCode : kind == 2 ? QStringLiteral("ANNU") : r.fromCode);
    engine_.RecalculateEntitlements();
    commitOpen();
    warnFailures();
    if (kind == 0 && r.fromCode == r.toCode && IsLieuCode(r.fromCode)) {
        common::SqlFilter active;
        active.appendText(QStringLiteral(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= ")
                          + active.addParam(QDate(ctx_.period.editPeriod.left(4).toInt(), 1, 1)) + QStringLiteral(")"));
        for (const QString& empNo : employeesOf(r.fromEmployee, r.toEmployee, active)) {
            db::Transaction tx(ctx_.database());
            RebuildLieuConsumption(ctx_, progress_, empNo, r.fromCode);
            tx.commit();
        }
    }
    prompt_.info(QLatin1String(kCompleted));
}

void LeaveUtility::RunCarryForward(const LeaveUtilityInput& in)
{
    EntitlementRunOptions& o = engine_.options;
    o.employeeFilter = conditions_ + rangeFilter(in.recalc.fromEmployee, in.recalc.toEmployee);
    o.empNo.clear();
    engine_.employees.clear();
    loadLogonYear();
    engine_.CarryForwardToNextYear();
    commitOpen();
    warnFailures();
    prompt_.info(QLatin1String(kCompleted));
}

void LeaveUtility::RemoveLeaveEntitlement(const LeaveUtilityInput& in)
{
    db::Database& db = ctx_.database();
    const QStringList employees = employeesOf(in.process.fromEmployee, in.process.toEmployee);
    ui::ProgressScope scope(progress_, int(employees.size()), QStringLiteral("Process record Employee# "));
    for (const QString& empNo : employees) {
        if (!progress_.step())
            break;
        progress_.setText(QStringLiteral("Process record Employee# ") + empNo);
        db::Transaction tx(db);
        const std::initializer_list<std::pair<QString, db::Value>> key{{QStringLiteral("C"), in.recalc.fromCode},
                                                                        {QStringLiteral("E"), empNo}};
        db::Query::run(db, QStringLiteral("DELETE FROM EMP_LVTX WHERE LEAVE_CODE = :C AND EMPCODE = :E"), key);
        db::Query::run(db, QStringLiteral("DELETE FROM EMPENT WHERE LEAVE_CODE = :C AND EMPCODE = :E"), key);
        tx.commit();
    }
}

void LeaveUtility::RecalculateAllEntitlements(const LeaveUtilityInput& in)
{
    // The employees with their sex in one read (a read an employee was a
    // round trip each on PostgreSQL); the engine recalculates them a block
    // at a time.
    QStringList employees;
    {
        const auto sc = common::EmployeeSqlContext::of(ctx_.user.userId, ctx_.period.editPeriod.left(4), ctx_.customer);
        common::SqlFilter f = common::BuildEmployeeSql(sc, ctx_.variants().originalHireDate);
        f += conditions_;
        f += rangeFilter(in.recalc.fromEmployee, in.recalc.toEmployee);
        f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
        db::Query q(ctx_.database());
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            const QString empNo = q.text(QStringLiteral("EMP_NO")).trimmed();
            if (q.text(QStringLiteral("SEX")).trimmed().isEmpty()) {
                prompt_.info(QStringLiteral("Employee#") + empNo
                             + QStringLiteral(" The gender's blank. Leave entitlement is not generated!"));
                continue;
            }
            employees << empNo;
        }
    }
    loadLogonYear();
    const QString keyColumn = engine_.state.keyColumn;
    ui::ProgressScope scope(progress_, int(employees.size()), QStringLiteral("Leave Re-calculation "));
    engine_.recalculateEmployees(ctx_.period.editPeriod, employees, keyColumn, false);
    warnFailures();
}

// ---- leave taken ------------------------------------------------------------------------------

LeaveBatchResult LeaveUtility::RunLeaveTakenBatch(const LeaveUtilityInput& in)
{
    const LeaveProcessInput& p = in.process;
    const qint64 known = db::Query::scalar(ctx_.database(), QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA' AND CODE = :C"),
                                           {{QStringLiteral("C"), p.leaveCode}})
                             .asInt();
    if (known == 0)
        throw Error(QStringLiteral("Invalid leave code ! "));
    common::SqlFilter serving;
    serving.appendText(QStringLiteral(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= ")
                       + serving.addParam(p.start) + QStringLiteral(") AND EMPLOYEE.HIRED_DATE <= ")
                       + serving.addParam(p.start));
    LeaveBatchOptions o;
    o.remove = p.operation == LeaveProcessOperation::DeleteTaken;
    o.leaveCode = p.leaveCode;
    o.quantity = p.byEndDate ? Money() : p.quantity;
    o.reason = p.reason;
    o.start = p.start;
    o.end = p.byEndDate ? p.end : QDate();
    o.halfDay = p.halfDay;
    LeaveBatchRun run(ctx_, prompt_, progress_, &engine_);
    LeaveBatchResult result = run.run(o, employeesOf(p.fromEmployee, p.toEmployee, serving));
    prompt_.info(QLatin1String(kCompleted));
    return result;
}

} // namespace velto::leave
