#pragma once
// Removing an employee from the company: its rows in every table the
// catalogue gives an employee's history (pay, year-to-date, leave, medical,
// loan, cost, calendar, allowance, transfer and HR history), the outside
// modules' tables the program does not declare and the self-service
// approval row, then the companions of its record (career, miscellaneous,
// employment, bank, every user's service row, weekly pattern, self-service
// log-on and e-payslip passwords) and last the EMPLOYEE row, audited before
// it goes. One employee is one transaction: a failure leaves the employee
// whole.

#include "common/audit/audit.h"
#include "common/sql/sql_filter.h"

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::employee {

// A table that holds an employee's rows and the column that names it.
struct EmployeeKeyedTable {
    EmployeeKeyedTable(const char* t, const char* c) : table(QLatin1String(t)), column(QLatin1String(c)) {}
    EmployeeKeyedTable(QString t, QString c) : table(std::move(t)), column(std::move(c)) {}
    QString table;
    QString column;
};

// The pay record's tables, each keyed by EMPCODE.
QList<EmployeeKeyedTable> EmployeePayRecordTables();
// Tables of the outside HR, claim and training modules that hold an
// employee's rows and that this program does not declare (a company that
// has the modules has them).
QList<EmployeeKeyedTable> EmployeeOutsideModuleTables();
// The dependent tables, in the order they are emptied of an employee: the
// pay record's, the catalogue's employee history tables, the outside
// modules' and the self-service approval row (SETUP by EMPID).
QList<EmployeeKeyedTable> EmployeeDependentTables();
// The companions of the employee's record, emptied after the dependent
// tables; EMPLOYEE itself comes last and is not listed.
QList<EmployeeKeyedTable> EmployeeCompanionTables();

class EmployeeDeletion {
public:
    // audit: the user, period and customer the deletion is recorded under.
    explicit EmployeeDeletion(const common::AuditContext& audit);

    // Deletes the employee as described above; tables the company does not
    // have are passed over. Raises velto::Error when the employee does not
    // exist; any failure rolls the whole employee back. The progress, when
    // given, shows "Delete Employee Record in progress ! File Name : " and
    // the table, one step per table.
    void remove(const QString& empNo, ui::Progress* progress = nullptr);

    // The purge: every employee of the user (EMPSERV) that the filter
    // keeps, by name. Each is removed in its own transaction; the progress
    // window's Esc stops between employees. Returns the employees removed.
    QStringList purge(const QString& userId, const common::SqlFilter& employeeFilter, ui::Progress& progress);
    // The employees purge() walks, in its order.
    QStringList purgeList(const QString& userId, const common::SqlFilter& employeeFilter) const;
    // The SQL text of that list, as shown to the maintenance user.
    static QString purgeListSql(const common::SqlFilter& employeeFilter);

private:
    void deleteRows(const EmployeeKeyedTable& t, const QString& empNo, ui::Progress* progress);

    common::AuditContext audit_;
};

} // namespace velto::employee
