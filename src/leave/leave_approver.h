#pragma once
// Who approves an employee's leave applications, from the approval-flow
// rows (`CFG_APPROVAL`, module "Leave").
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::common {

// kind:  "STINNAME..."  the alternate approver's name (level "" -> "1")
//        "STIN..."      the alternate approver's employee number (level "" -> "1")
//        "EMP_NAME"     the approver's name
//        anything else  the approver's employee number
// A name is the approver's EMP_NAME, or the number when the approver is not
// an employee. No approver: "". Only rows without a category count.
QString GetLeaveApprover(db::Database& company, const QString& empNo, const QString& kind, QString level);

} // namespace velto::common
