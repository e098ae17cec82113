// The engine routines of the entitlement screen: loading an employee's row
// for a code, its first entitlement, the service label, the current month
// of the ledger, the work copy and the audit of EMPENT.

#include "common/audit/audit.h"
#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "leave/entitlement_screen.h"
#include "leave/leave_child_care.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::leave {

namespace {

QString entAuditText(Money m) { return common::AuditValueText(db::Value(m)); }

} // namespace

void LeaveEntitlementEngine::LoadEntitlementRow() { LoadEntitlementRowOf(*this); }

void LeaveEntitlementEngine::RecalculateCurrent()
{
    LoadLeaveYearSetup(this->settings().schemeGroupMode);
    LoadEntitlementRow();
    UpdateMonthlyLedger();
}

void LeaveEntitlementEngine::ShowLedgerMonth() { (void)LedgerMonthOf(*this); }

QString LeaveEntitlementEngine::ShowServiceLength()
{
    const QDate start = GetEntitlementStartDate();
    double end = 0;
    const int cutOff = CutOffCode();
    if (TerminationInLeaveYear()) {
        const int days = state.termYear > 0 ? QDate(state.termYear, state.termMonth, 1).daysInMonth() : 30;
        end = ServiceEndValue(state.termSerial, state.termDay, days, cutOff);
    } else {
        end = state.period.left(4).toInt() * 12 + state.period.mid(4, 2).toInt();
    }
    return ServiceLengthLabel(ServiceLengthMonths(start, end, cutOff, state.startYear));
}

void LeaveEntitlementEngine::CopyLedger(QChar mode)
{
    const QString user = context().user.userId;
    if (mode == QLatin1Char('M'))
        ReplaceLedgerRows(database(), user, state.leaveYear, state.employee.empNo, state.leaveCode,
                          ReadLedgerRows(database(), QString(), state.leaveYear, state.employee.empNo, state.leaveCode));
    else
        ReplaceLedgerRows(database(), QString(), state.leaveYear, state.employee.empNo, state.leaveCode,
                          ReadLedgerRows(database(), user, state.leaveYear, state.employee.empNo, state.leaveCode));
}

bool LeaveEntitlementEngine::IsGenderAllowed(const QString& leaveCode)
{
    const auto code = FindLeaveCode(leaveCode);
    if (!code)
        throw Error(leaveCode + QStringLiteral(" invalid leave code!"));
    const QString& sex = state.employee.sex;
    if (code->fil == QLatin1String("F") && sex == QLatin1String("M"))
        return false;
    if (code->fil == QLatin1String("M") && sex == QLatin1String("F"))
        return false;
    return true;
}

Money LeaveEntitlementEngine::ProrateByWorkDays(Money amount)
{
    const Money week = Money::fromUnits(7);
    const Money served = common::CountWorkDays(QString(), state.employee.hiredDate, state.yearRow.endDate, week, prompt());
    const Money year = common::CountWorkDays(QString(), state.yearRow.startDate, state.yearRow.endDate, week, prompt());
    if (year.isZero())
        return amount;
    return common::RoundDec(2, Money::fromDouble(amount.toDouble() * served.toDouble() / year.toDouble()));
}

void LeaveEntitlementEngine::InitialFullEntitlement()
{
    EntitlementRow& row = state.entRow;
    const QString& code = state.leaveCode;
    const bool hasDay = state.code && state.code->day.has_value();
    const Money dayValue = hasDay ? *state.code->day : Money();
    const auto compute = [&] { row.full = Money::fromDouble(ComputeEntitlement()); };
    const bool sickMode = state.sickAllocationMode == QLatin1String("0") || state.sickAllocationMode == QLatin1String("1");
    if ((code == QLatin1String("CSSICK") && variants().compassionateSickComputed) || code == QLatin1String("SICKEXT")
        || code == QLatin1String("ANNU")) {
        compute();
    } else if (code == QLatin1String("SICKSP")) {
        row.full = Money::fromUnits(1);
    } else if (state.code && state.code->isEntitled == QLatin1String("Y")) {
        row.full = Money();
        row.full = dayValue;
        compute();
    } else if (code == QLatin1String("HOSP")) {
        row.full = hasDay && dayValue >= Money() ? dayValue : Money();
        if (state.sickAllocationMode == QLatin1String("H") || sickMode)
            compute();
    } else if (code == QLatin1String("SICK")) {
        row.full = hasDay && dayValue >= Money() ? dayValue : Money();
        if (IsSickAllocationMode())
            compute();
        if (variants().koreanLeave && state.employee.hiredDate.isValid()
            && state.employee.hiredDate.year() == state.startYear)
            row.full = ProrateByWorkDays(row.full);
    } else {
        row.full = dayValue;
    }
    if (variants().flexibleChildCareScheme)
        row.full = Money::fromDouble(childCare().FclEntitlement(code, row.full.toDouble(), state.employee.empNo));
    if (code == QLatin1String("EMATE") || code == QLatin1String("EMATE_2")) {
        const bool emate56 = variants().extendedMaternityAsCoded;
        if (!emate56) {
            const double perWeek = state.employee.dayWorkPerWeek;
            if (perWeek >= 5) {
                Money full = common::RoundDec(2, Money::fromDouble(perWeek * 4));
                if (!FindLeaveCode(QStringLiteral("EMATE_2")))
                    full = full + full;
                row.full = full;
            }
        } else if (hasDay && dayValue >= Money()) {
            row.full = dayValue;
        }
    }
}

void LeaveEntitlementEngine::AuditEntitlementFields(const EntitlementRow& before, const EntitlementRow& after,
                                                    bool deleting)
{
    db::Database& db = database();
    const QString user = context().user.userId;
    const QString emp = state.employee.empNo.isEmpty() ? after.empCode : state.employee.empNo;
    const QString code = deleting ? before.leaveCode : after.leaveCode;
    db::Query employee(db, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    employee.bind(QStringLiteral("E"), emp);
    employee.open();
    const db::Record* empRow = employee.eof() ? nullptr : &employee;
    db::Table audit(db, QStringLiteral("USERAUDIT"));
    audit.open();
    const QString table = QStringLiteral("EMPENT");
    const bool inserting = !deleting && before.rid == 0;
    const auto write = [&](const QString& op, const QString& field, const db::Value& oldV, const db::Value& newV) {
        common::WriteUserAudit(user, op, table, field, oldV, newV, audit, empRow);
    };
    const QString full = code + QStringLiteral(" [FULL]"), adjust = code + QStringLiteral(" [ADJUST]"),
                  bf = code + QStringLiteral(" [BF]"), forfeit = code + QStringLiteral(" [FORFEIT]");
    if (inserting) {
        const QString op = QStringLiteral("NEW");
        write(op, QStringLiteral("LEAVE_CODE"), db::Value(), code);
        write(op, full, db::Value(), after.full);
        write(op, bf, db::Value(), after.bf);
        write(op, forfeit, db::Value(), after.current);
    } else if (deleting) {
        const QString op = QStringLiteral("DELETE");
        write(op, QStringLiteral("LEAVE_CODE"), code, db::Value());
        write(op, full, before.full, db::Value());
        write(op, adjust, before.avail, db::Value());
        write(op, bf, before.bf, db::Value());
        write(op, forfeit, before.current, db::Value());
    } else {
        const QString op = QStringLiteral("CHANGE");
        write(op, QStringLiteral("LEAVE_CODE"), before.leaveCode, after.leaveCode);
        write(op, full, before.full, after.full);
        write(op, adjust, before.avail, after.avail);
        write(op, bf, before.bf, after.bf);
        write(op, forfeit, before.current, after.current);
    }

    if (!context().user.writesAudit())
        return;
    common::AuditTables tables(db);
    const auto action = [&](const QString& op) {
        common::AppendAuditDet(tables.TableAuditHD, context().user, context().period,
                               op + QStringLiteral(" LEAVE ENT [") + code + QStringLiteral("]"), emp);
    };
    const auto detail = [&](const QString& field, const QString& oldV, const QString& newV) {
        common::AppendAuditDtl(tables.TableAuditDet, tables.TableAuditHD, field, oldV, newV);
    };
    if (inserting) {
        action(QStringLiteral("CREATE"));
        detail(QStringLiteral("BF "), QString(), entAuditText(after.bf));
        detail(QStringLiteral("FORFEIT "), QString(), entAuditText(after.current));
        detail(QStringLiteral("ENTITLE "), QString(), entAuditText(after.full));
    } else if (deleting) {
        action(QStringLiteral("DELETE"));
        detail(QStringLiteral("BF "), entAuditText(before.bf), QString());
        detail(QStringLiteral("FORFEIT "), entAuditText(before.current), QString());
        detail(QStringLiteral("ENTITLE "), entAuditText(before.full), QString());
    } else if (before.bf != after.bf || before.current != after.current || before.full != after.full) {
        action(QStringLiteral("CHANGE"));
        if (before.bf != after.bf)
            detail(QStringLiteral("BF "), entAuditText(before.bf), entAuditText(after.bf));
        if (before.current != after.current)
            detail(QStringLiteral("FORFEIT "), entAuditText(before.current), entAuditText(after.current));
        if (before.full != after.full)
            detail(QStringLiteral("ENTITLE "), entAuditText(before.full), entAuditText(after.full));
    }
}

void LeaveEntitlementEngine::OpenEmployeeQuery()
{
    // The user's visible employees by number; the engine reads each one in
    // full when it becomes current.
    const auto sqlCtx = common::EmployeeSqlContext::of(context().user.userId, context().period.periodYear, customer());
    common::SqlFilter query = common::BuildEmployeeSql(sqlCtx, variants().originalHireDate);
    query.appendText(QStringLiteral("order by employee.emp_no"));
    LoadEmployees(query);
}

} // namespace velto::leave
