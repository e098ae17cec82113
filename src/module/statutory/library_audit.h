#pragma once
// The module library's change audit: one `USERAUDIT` row (kind "C") per
// column of a statutory table row whose value changed, written before the
// row is saved. The field-level writer of one value (`WriteUserAudit`) and
// the last-update register (`RecordLastUpdate`) are the program's own, in
// common/audit/audit.h.

#include "common/audit/audit.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct AuditLabels {
    QString userId;
    QString operation;      // "EDIT", "CHANGE"; "APPEND" and "DELETE" write nothing
    QString nameOrTag;      // employee name, or the fund tag ("[SDL]") of table "FUND"
    QString employeeNo;
    QString tableName;      // "FUND": rows get table "C" and field "<tag> <column>"
};

// One row per column of the record whose old and new texts (as
// common::AuditValueText gives them) differ.
void LogFieldChanges(db::Database& db, const common::EditedRecord& record, const AuditLabels& labels);

// The row itself (SALARY_FIELD "C", the current date and time).
void AppendAuditRow(db::Database& db, const AuditLabels& labels, const QString& fieldName, const QString& oldText,
                    const QString& newText, const QString& employeeName);

} // namespace velto::module
