#pragma once
// The employee allowance detail report: each employee's recurring
// allowance and deduction entries (`EMP_ALW`) within an employee range and
// a code range, optionally grouped by department, cost centre or company.

#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::report {
struct PreparedReport;
}

namespace velto::reports {

struct ReportSession;

// "1st Group by" of the employee report dialog.
enum class EmployeeGroupBy { Department, CostCentre, Company, None };
// "2nd Group by".
enum class EmployeeOrderBy { Number, Name };

// The EMPLOYEE column of a grouping (empty for None).
QString GroupColumnOf(EmployeeGroupBy g);

struct AllowanceDetailParams {
    QString empFrom, empTo;
    QString codeFrom, codeTo;
    EmployeeGroupBy groupBy = EmployeeGroupBy::Department;
    EmployeeOrderBy orderBy = EmployeeOrderBy::Number;
    QDateTime printedAt;    // invalid: now
};

// "Mid" for "F", "End" for "T", "Err" for anything else.
QString PayMonthText(const QString& isPayMonthly);

// The entries of the user's employees (not terminated before the login
// year, without the employees hidden by the user's hide-wage mode) in the
// ranges.
report::PreparedReport AllowanceDetailReport(db::Database& db, const ReportSession& session,
                                             const AllowanceDetailParams& params);

} // namespace velto::reports
