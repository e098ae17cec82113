#pragma once
// The field-change lines (USERAUDIT) written just before an employee's pay
// data is saved or deleted: the CPF account and, in the audit mode, the
// levy class and key dates of the employee record; the three account fields
// of a bank row; the allowance rows (audit mode only); and the salary and
// dates of a career row.

#include "employee/employee_rules.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::employee {

// What is happening to the row being audited.
enum class RowChange { Add, Edit, Delete };

struct ChangeAuditContext {
    QString userId;
    // The customer mode word CUSTOMID6 "AUDIT": extra lines, several under
    // the table word "SALARY".
    bool auditMode = false;
    // Career rows: the progression date on every operation, and the
    // effective date of a new row under "CAREER".
    bool careerDates = true;
};

// Writes through WriteUserAudit on the company's USERAUDIT table; the
// employee's number and name on each line come from its EMPLOYEE row.
class EmployeeChangeAudit {
public:
    EmployeeChangeAudit(db::Database& db, ChangeAuditContext ctx);

    // stored: the row as it is on disk (empty for a row being added);
    // current: the row as it is about to be stored.
    void fundChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                     const EmployeeFields& current);
    void bankChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                     const EmployeeFields& current);
    // current carries DESC, the code's description (not a stored column).
    void allowanceChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                          const EmployeeFields& current);
    void careerChanges(const QString& empNo, RowChange change, const EmployeeFields& stored,
                       const EmployeeFields& current);

private:
    void line(const QString& empNo, const QString& operation, const QString& table, const QString& field,
              const db::Value& oldValue, const db::Value& newValue);

    db::Database& db_;
    ChangeAuditContext ctx_;
};

} // namespace velto::employee
