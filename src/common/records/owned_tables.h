#pragma once
// Tables whose rows belong to one employee or to one user, by their role
// in the catalogue: each subsystem declares its own tables of these kinds
// where it declares the tables, so that code that must reach all of an
// employee's rows (his removal, his renumbering) or all of a user's work
// rows asks the catalogue instead of keeping a list the next table is
// missing from.

#include <QList>
#include <QString>

namespace velto::common {

// An employee's own rows, found by the role's key column (EMP_NO, EMPCODE,
// EMP_CODE or ID, as the table names him). The pay record's tables have
// their own kinds and are an employee's too (EmployeeOwnedTables).
inline const QString kEmployeeOwnedKind = QStringLiteral("EMPLOYEE_OWNED");
// A user's work rows, found by the role's key column (USERID): emptied for
// that user by the run or report that fills them, never another user's.
inline const QString kUserWorkTableKind = QStringLiteral("USER_WORK_TABLE");

// The working order of the employee-owned kind: the tables that hold an
// employee's history (pay, leave, claims, loans, HR records), then the
// companions of his master record.
inline constexpr int kEmployeeHistoryOrder = 0;
inline constexpr int kEmployeeCompanionOrder = 1000;

struct KeyedTable {
    QString table;
    QString column;
    int order = 0;   // the kind's working order
    bool operator==(const KeyedTable&) const = default;
};

// Every table of an employee's rows: the pay record's tables (by EMPCODE,
// before the kind's order 0) in the record's order, then the
// employee-owned tables in their order.
QList<KeyedTable> EmployeeOwnedTables();
// The users' work tables, by name.
QList<KeyedTable> UserWorkTables();

} // namespace velto::common
