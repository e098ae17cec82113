/*
 * Turns an edited record into audit rows: LogFieldChanges compares the old and new text of the
 * fields that are not calculated and hands each difference to AppendAuditRow, which opens
 * USERAUDIT and posts one row. Neither starts a transaction, so tying the audit to the record's
 * own save is up to the caller.
 */
#include "module/statutory/library_audit.h"

#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QDateTime>

namespace velto::module {

void AppendAuditRow(db::Database& db, const AuditLabels& l, const QString& fieldName, const QString& oldText,
                    const QString& newText, const QString& employeeName)
{
    // Through the cursor: values longer than a column are cut to its width
    // rather than refused by the server.
    const QDateTime now = QDateTime::currentDateTime();
    db::Table audit(db, QStringLiteral("USERAUDIT"));
    audit.open();
    audit.append();
    audit.setValue(QStringLiteral("SALARY_FIELD"), QStringLiteral("C"));
    audit.setValue(QStringLiteral("USERID"), l.userId);
    audit.setValue(QStringLiteral("OPERATION"), l.operation);
    audit.setValue(QStringLiteral("EMP_NAME"), employeeName);
    audit.setValue(QStringLiteral("EMP_NO"), l.employeeNo);
    audit.setValue(QStringLiteral("TABLE_NAME"), l.tableName == QLatin1String("FUND") ? QStringLiteral("C") : l.tableName);
    audit.setValue(QStringLiteral("FIELD_NAME"), fieldName);
    audit.setValue(QStringLiteral("OLD_VALUE"), oldText);
    audit.setValue(QStringLiteral("NEW_VALUE"), newText);
    // Date and time come from one clock reading; two readings around midnight could pair a date
    // with the other day's time.
    audit.setValue(QStringLiteral("CREATION_DATE"), now.date());
    audit.setValue(QStringLiteral("CREATION_TIMES"), now.time());
    audit.post();
}

void LogFieldChanges(db::Database& db, const common::EditedRecord& record, const AuditLabels& l)
{
    if (l.operation == QLatin1String("APPEND") || l.operation == QLatin1String("DELETE"))
        return;
    const bool fund = l.tableName == QLatin1String("FUND");
    for (const common::AuditField& f : record.fields) {
        if (f.calculated)
            continue;
        // Values are compared as text, so a change that leaves the text the same is not logged.
        const QString oldText = common::AuditValueText(f.oldValue);
        const QString newText = common::AuditValueText(f.newValue);
        if (oldText == newText)
            continue;
        // Tag "[SDL]" and a field X give the field name "[SDL] X" with an empty employee name; for
        // other tables nameOrTag is the employee name.
        if (fund)
            AppendAuditRow(db, l, l.nameOrTag + QLatin1Char(' ') + f.name, oldText, newText, QString());
        else
            AppendAuditRow(db, l, f.name, oldText, newText, l.nameOrTag);
    }
}

} // namespace velto::module
