#include "employee/change_audit.h"

#include "common/audit/audit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::employee {

namespace {

const db::Value kBlank{QString()};

db::Value valueOf(const EmployeeFields& f, const char* column)
{
    return f.value(QLatin1String(column));
}

// A date, or a number standing for one, that has never been set.
bool isUnset(const db::Value& v)
{
    if (v.isNull())
        return true;
    const QString s = v.asString().trimmed();
    return s.isEmpty() || s == QLatin1String("0");
}

} // namespace

EmployeeChangeAudit::EmployeeChangeAudit(db::Database& db, ChangeAuditContext ctx) : db_(db), ctx_(std::move(ctx)) {}

void EmployeeChangeAudit::line(const QString& empNo, const QString& operation, const QString& table,
                               const QString& field, const db::Value& oldValue, const db::Value& newValue)
{
    db::Query emp(db_, QStringLiteral("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    emp.bind(QStringLiteral("E"), empNo);
    emp.open();
    db::Table audit(db_, QStringLiteral("USERAUDIT"));
    common::WriteUserAudit(ctx_.userId, operation, table, field, oldValue, newValue, audit, emp.eof() ? nullptr : &emp);
}

void EmployeeChangeAudit::fundChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                                      const EmployeeFields& current)
{
    const db::Value now = valueOf(current, "FUND_AC_NO");
    switch (change) {
    case RowChange::Add:
        line(empNo, QStringLiteral("NEW"), QStringLiteral("EMPLOYEE"), QStringLiteral("FUND_AC_NO"), kBlank, now);
        return;
    case RowChange::Edit:
        line(empNo, QStringLiteral("CHANGE"), QStringLiteral("EMPLOYEE"), QStringLiteral("FUND_AC_NO"),
             valueOf(stored, "FUND_AC_NO"), now);
        break;
    case RowChange::Delete:
        // A removal records what was removed: the stored value, nothing new.
        line(empNo, QStringLiteral("DELETE"), QStringLiteral("EMPLOYEE"), QStringLiteral("FUND_AC_NO"),
             valueOf(stored, "FUND_AC_NO"), kBlank);
        return;
    }
    if (!ctx_.auditMode)
        return;
    for (const char* c : {"FUND_LEVY", "PR_APPROVE_DATE", "TERMINATION_DATE", "LAST_PAYMENT_DATE"}) {
        const db::Value before = valueOf(stored, c);
        const db::Value after = valueOf(current, c);
        if (common::AuditValueText(before).trimmed() != common::AuditValueText(after).trimmed())
            line(empNo, QStringLiteral("CHANGE"), QStringLiteral("SALARY"), QLatin1String(c), before, after);
    }
}

void EmployeeChangeAudit::bankChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                                      const EmployeeFields& current)
{
    const QString op = change == RowChange::Add    ? QStringLiteral("NEW")
                       : change == RowChange::Edit ? QStringLiteral("CHANGE")
                                                   : QStringLiteral("DELETE");
    QStringList tables{QStringLiteral("EMPLOYEE")};
    if (ctx_.auditMode)
        tables << QStringLiteral("BANK");
    for (const QString& table : tables)
        for (const char* c : {"BANK_ID", "BANK_BRANCH", "BANK_AC_NO"}) {
            const db::Value before = change == RowChange::Add ? kBlank : valueOf(stored, c);
            const db::Value after = change == RowChange::Delete ? kBlank : valueOf(current, c);
            line(empNo, op, table, QLatin1String(c), before, after);
        }
}

void EmployeeChangeAudit::allowanceChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                                           const EmployeeFields& current)
{
    if (!ctx_.auditMode)
        return;
    const QString op = change == RowChange::Add    ? QStringLiteral("NEW")
                       : change == RowChange::Edit ? QStringLiteral("EDIT")
                                                   : QStringLiteral("DELETE");
    for (const char* c : {"ALLOW_CODE", "DESC", "AMT", "STARTDATE", "EFFDATE", "ENDDATE"}) {
        const QString field = QLatin1String(c);
        // Every edit line names the allowance: code and description go out
        // with blank old values so that they are always written.
        const bool oldShown = change == RowChange::Edit && field != QLatin1String("ALLOW_CODE")
                              && field != QLatin1String("DESC");
        line(empNo, op, QStringLiteral("SALARY"), field, oldShown ? valueOf(stored, c) : kBlank, valueOf(current, c));
    }
}

void EmployeeChangeAudit::careerChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                                        const EmployeeFields& current)
{
    QStringList tables{QStringLiteral("CAREER")};
    if (ctx_.auditMode)
        tables << QStringLiteral("SALARY");
    for (const QString& table : tables) {
        switch (change) {
        case RowChange::Add:
            line(empNo, QStringLiteral("NEW"), table, QStringLiteral("NEW_SALARY"), db::Value(QStringLiteral("0.00")),
                 valueOf(current, "NEW_SALARY"));
            if (table == QLatin1String("CAREER"))
                line(empNo, QStringLiteral("NEW"), table, QStringLiteral("PERCENT"), valueOf(stored, "PERCENT"),
                     valueOf(current, "PERCENT"));
            if (ctx_.careerDates || table != QLatin1String("CAREER"))
                line(empNo, QStringLiteral("NEW"), table, QStringLiteral("PAY_EFFECTIVE_DATE"), kBlank,
                     valueOf(current, "PAY_EFFECTIVE_DATE"));
            if (ctx_.careerDates)
                line(empNo, QStringLiteral("NEW"), table, QStringLiteral("PROGRESSION_DATE"), kBlank,
                     valueOf(current, "PROGRESSION_DATE"));
            break;
        case RowChange::Edit:
            for (const char* c : {"NEW_SALARY", "PERCENT"})
                line(empNo, QStringLiteral("CHANGE"), table, QLatin1String(c), valueOf(stored, c), valueOf(current, c));
            for (const char* c : {"PAY_EFFECTIVE_DATE", "PROGRESSION_DATE"}) {
                if (!ctx_.careerDates && QLatin1String(c) == QLatin1String("PROGRESSION_DATE"))
                    continue;
                const db::Value before = valueOf(stored, c);
                line(empNo, QStringLiteral("CHANGE"), table, QLatin1String(c), isUnset(before) ? kBlank : before,
                     valueOf(current, c));
            }
            break;
        case RowChange::Delete:
            for (const char* c : {"NEW_SALARY", "PAY_EFFECTIVE_DATE", "PROGRESSION_DATE"})
                if (ctx_.careerDates || QLatin1String(c) != QLatin1String("PROGRESSION_DATE"))
                    line(empNo, QStringLiteral("DELETE"), table, QLatin1String(c), valueOf(stored, c), kBlank);
            break;
        }
    }
}

} // namespace velto::employee
