#include "employee/allowance_records.h"
#include "employee/customer_variants.h"

#include "common/audit/audit.h"
#include "employee/allowance_rules.h"
#include "employee/change_audit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::employee {

namespace {

AllowanceRow readRow(const db::Table& t)
{
    AllowanceRow r;
    r.allowCode = t.text(QStringLiteral("ALLOW_CODE")).trimmed();
    r.amt = t.money(QStringLiteral("AMT"));
    r.isPayMonthly = t.text(QStringLiteral("IS_PAY_MONTHLY")).trimmed();
    r.startMth = int(t.integer(QStringLiteral("START_MTH")));
    r.startYear = int(t.integer(QStringLiteral("START_YEAR")));
    r.endMth = int(t.integer(QStringLiteral("END_MTH")));
    r.endYear = int(t.integer(QStringLiteral("END_YEAR")));
    r.repaymentTimes = int(t.integer(QStringLiteral("REPAYMENT_TIMES")));
    r.tamt = t.money(QStringLiteral("TAMT"));
    r.startDate = t.date(QStringLiteral("STARTDATE"));
    r.effDate = t.date(QStringLiteral("EFFDATE"));
    r.endDate = t.date(QStringLiteral("ENDDATE"));
    return r;
}

EmployeeFields fieldsBefore(const QList<ui::FieldChange>& changes)
{
    EmployeeFields f;
    for (const ui::FieldChange& c : changes)
        f[c.field.toUpper()] = c.before;
    return f;
}

} // namespace

AllowanceRecordRules::AllowanceRecordRules(db::Database& db, PaySetupContext ctx) : db_(db), ctx_(std::move(ctx)) {}

std::optional<AllowanceCodeInfo> AllowanceRecordRules::code(const QString& allowCode) const
{
    if (!db_.tableExists(QStringLiteral("ALLOWNCE")))
        return std::nullopt;
    const bool hasActive = db_.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("IS_ACTIVE"));
    db::Query q(db_, QStringLiteral("SELECT * FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"));
    q.bind(QStringLiteral("Y"), QString::number(ctx_.loginYear())).bind(QStringLiteral("C"), allowCode.trimmed().toUpper());
    q.open();
    if (q.eof())
        return std::nullopt;
    AllowanceCodeInfo info;
    info.code = q.text(QStringLiteral("ALLOW_CODE")).trimmed();
    info.desc = q.text(QStringLiteral("DESC")).trimmed();
    info.active = !hasActive || q.text(QStringLiteral("IS_ACTIVE")).trimmed() != QLatin1String("F");
    info.hasFormula = q.hasColumn(QStringLiteral("FORMULA_CODE")) && !q.text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty();
    return info;
}

void AllowanceRecordRules::checkCode(const QString& allowCode) const
{
    const auto info = code(allowCode);
    if (!info)
        throw EmployeeError(QStringLiteral("Invalid Allowance code !"));
    if (!info->active)
        throw EmployeeError(allowCode.trimmed().toUpper() + QStringLiteral(" Allowance code is non active!"));
}

void AllowanceRecordRules::refuseLocked() const
{
    if (ctx_.isAccessLocked(empNo_))
        throw EmployeeError(QStringLiteral("Modify Record is denied by access control !"));
}

void AllowanceRecordRules::newRecord(db::Table& row)
{
    refuseLocked();
    row.setValue(QStringLiteral("EMP_NO"), empNo_);
    row.setValue(QStringLiteral("IS_PCB"), QStringLiteral("A"));
    row.setValue(QStringLiteral("IS_PAY_MONTHLY"), ctx_.cycle == QLatin1String("E") ? QStringLiteral("T") : QStringLiteral("F"));
    row.setValue(QStringLiteral("IS_NSP"), QStringLiteral("F"));
}

void AllowanceRecordRules::beforePost(db::Table& row)
{
    refuseLocked();
    const bool inserting = row.state() == db::Table::State::Insert;
    AllowanceRow r = readRow(row);
    r.allowCode = r.allowCode.toUpper();
    if (!r.allowCode.isEmpty()) {
        const auto info = code(r.allowCode);
        if (!info)
            throw EmployeeError(QStringLiteral("Invalid Allowance code !"));
        if (inserting && !info->active)
            throw EmployeeError(r.allowCode + QStringLiteral(" Allowance code is non active!"));
    }
    r.startYear = expandTwoDigitYear(r.startYear, ctx_.loginYear());
    r.endYear = expandTwoDigitYear(r.endYear, ctx_.loginYear());
    checkMonth(r.startMth);
    checkMonth(r.endMth);
    completeBeforePost(r);
    row.setValue(QStringLiteral("EMP_NO"), empNo_);
    row.setValue(QStringLiteral("ALLOW_CODE"), r.allowCode);
    row.setValue(QStringLiteral("START_YEAR"), r.startYear);
    row.setValue(QStringLiteral("END_YEAR"), r.endYear);
    row.setValue(QStringLiteral("REPAYMENT_TIMES"), r.repaymentTimes);
    row.setValue(QStringLiteral("AMT"), r.amt);
    row.setValue(QStringLiteral("TAMT"), r.tamt);
    auditBeforePost(row);
}

void AllowanceRecordRules::beforeDelete(db::Table& row)
{
    refuseLocked();
    if (ctx_.transactionAudit) {
        const common::EditedRecord gone = common::EditedRecord::capture(db_, row);
        common::AuditTransactionRecord(auditContext(), empNo_, gone, QStringLiteral("EMP_ALW"), QStringLiteral("D"));
    }
}

common::AuditContext AllowanceRecordRules::auditContext() const
{
    return common::AuditContext{db_, ctx_.user, ctx_.period, ctx_.customer};
}

void AllowanceRecordRules::auditBeforePost(db::Table& row)
{
    // The writers compare with the stored row, so they run before it changes.
    const bool inserting = row.state() == db::Table::State::Insert;
    common::EditedRecord edited = common::EditedRecord::capture(db_, row);
    edited.state = inserting ? common::EditedRecord::State::Insert : common::EditedRecord::State::Edit;
    if (ctx_.transactionAudit)
        common::AuditTransactionRecord(auditContext(), empNo_, edited, QStringLiteral("EMP_ALW"),
                                       inserting ? QStringLiteral("I") : QStringLiteral("C"));
    if (!Variants::of(ctx_.customer).keepsLastUpdateRecord)
        return;
    // The values before the edit: none for a new row, the stored row's
    // otherwise.
    db::Query stored(db_, QStringLiteral("SELECT * FROM EMP_ALW WHERE RID = :RID"));
    if (!inserting) {
        stored.bind(QStringLiteral("RID"), row.rid());
        stored.open();
    }
    for (common::AuditField& f : edited.fields)
        f.oldValue = inserting || stored.eof() ? db::Value() : stored.value(f.name);
    // Before the post: a new row's number is the next one then.
    common::RecordLastUpdate(auditContext(), edited, QStringLiteral("EMP_ALW"), QStringLiteral("EMP_NO"));
}

void AllowanceRecordRules::afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted)
{
    EmployeeFields now;
    for (const char* col : {"ALLOW_CODE", "AMT", "STARTDATE", "EFFDATE", "ENDDATE"})
        now[QLatin1String(col)] = row.value(QLatin1String(col));
    EmployeeFields stored = now;
    for (const ui::FieldChange& ch : changes)
        stored[ch.field.toUpper()] = ch.before;
    const auto info = code(row.text(QStringLiteral("ALLOW_CODE")));
    now[QStringLiteral("DESC")] = info ? info->desc : QString();
    stored[QStringLiteral("DESC")] = now.value(QStringLiteral("DESC"));
    EmployeeChangeAudit(db_, {ctx_.userId, ctx_.auditMode})
        .allowanceChanges(empNo_, inserted ? RowChange::Add : RowChange::Edit, stored, now);
}

void AllowanceRecordRules::afterDelete(const QList<ui::FieldChange>& changes)
{
    EmployeeFields gone = fieldsBefore(changes);
    const auto info = code(gone.value(QStringLiteral("ALLOW_CODE")).asString());
    gone[QStringLiteral("DESC")] = info ? info->desc : QString();
    EmployeeChangeAudit(db_, {ctx_.userId, ctx_.auditMode}).allowanceChanges(empNo_, RowChange::Delete, gone, gone);
}

AllowanceColourCodes ReadAllowanceColourCodes(db::Database& db, int year)
{
    AllowanceColourCodes c;
    if (db.tableExists(QStringLiteral("ALLOWNCE")) && db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("FORMULA_CODE"))) {
        db::Query q(db, QStringLiteral("SELECT ALLOW_CODE, FORMULA_CODE FROM ALLOWNCE WHERE [YEAR] = :Y"));
        q.bind(QStringLiteral("Y"), QString::number(year));
        for (q.open(); !q.eof(); q.next())
            if (!q.text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty())
                c.formula.insert(q.text(QStringLiteral("ALLOW_CODE")).trimmed().toUpper());
    }
    if (db.tableExists(QStringLiteral("PPARA_PR"))) {
        db::Query q(db, QStringLiteral("SELECT PRORATE_CODE FROM PPARA_PR"));
        for (q.open(); !q.eof(); q.next())
            c.prorate.insert(q.text(QStringLiteral("PRORATE_CODE")).trimmed().toUpper());
    }
    return c;
}

AllowanceColour AllowanceCellColour(AllowanceCell cell, const AllowanceColourRow& row, const AllowanceColourCodes& codes)
{
    const QString code = row.allowCode.trimmed().toUpper();
    // The cell's own signal wins over the row's.
    if (cell == AllowanceCell::Code && !code.isEmpty()) {
        if (codes.formula.contains(code))
            return AllowanceColour::Aqua;
        if (codes.prorate.contains(code))
            return AllowanceColour::Yellow;
    }
    if (cell == AllowanceCell::PayRun && !code.isEmpty() && row.repaymentTimes == 0)
        return AllowanceColour::Red;
    return row.nsp ? AllowanceColour::Lime : AllowanceColour::Default;
}

} // namespace velto::employee
