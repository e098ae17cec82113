#pragma once
// The shared builders of the employee selections: every list, run and
// report works on the employees the logged-on user may see, that is those
// with an EMPSERV row for the pair (employee, user). The builders return
// the SQL with its values bound (the user id and the dates are parameters);
// the caller appends its own conditions, as a rule the session's
// QueryProfileFilter, EmployeeFilter and HideWageFilter(), then an ORDER BY,
// and opens the query with SqlFilter::applyTo().

#include "common/sql/sql_filter.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::common {

class CustomerProfile;

// What the builders take from the logon.
struct EmployeeSqlContext {
    QString userId;       // the logged-on user
    QString periodYear;   // "YYYY" of the current period
    // The dates come from the user's service row (a customer's variant).
    bool datesFromServiceRow = false;
    static EmployeeSqlContext of(const QString& userId, const QString& periodYear, const CustomerProfile& customer);
};

// The standard employee selection: EMPLOYEE joined with the user's EMPSERV
// rows, without employees whose last payment lies before 1 June of the
// year before the session's year (a year other than "YYYY" raises
// InputError). With originalHireDate the HIRED_DATE
// column holds ORIGINAL_HIRED_DATE; with datesFromServiceRow the user's
// service row supplies the dates instead.
SqlFilter BuildEmployeeSql(const EmployeeSqlContext& ctx, bool originalHireDate);
// The same selection joined with EMPLOYMT, without the last-payment cut.
SqlFilter BuildEmployeeWithEmploymentSql(const EmployeeSqlContext& ctx);
// The identification columns from which payslip passwords are made.
SqlFilter BuildEmployeePasswordSql(const EmployeeSqlContext& ctx);
// Employees with leave applications decided through the mobile channel.
SqlFilter BuildMobileLeaveEmployeeSql();

// The session's base employee query of a user (UserEmployeeSql).
SqlFilter UserEmployeeSql(const QString& userId);

// The condition that hides protected wages, for the session's hide-wage
// mode: "T" hides employees marked HIDE_WAGE "T"; "Q" returns the session's
// hide-wage condition; any other mode nothing.
SqlFilter HideWageFilter(const QString& hideWageMode, const SqlFilter& sessionCondition = SqlFilter());

// The negation of a query condition " and (...)" as " AND NOT (...)".
// An employee for whom the condition is unknown (a NULL column) counts as
// not selected by it, so the negation selects that employee: the two sides
// always split the employees exactly.
SqlFilter NegatedFilterClause(const SqlFilter& condition);

// The employees whose wages a user in hide-wage mode "Q" may not see: the
// user's visible employees that satisfy the hide-wage profile condition.
// Read from the database once, at the first test, then only searched.
class HiddenWageCheck {
public:
    HiddenWageCheck(db::Database& db, SqlFilter hideCondition);
    // The check query's SQL (parameter USERID).
    SqlFilter checkSql() const;
    // True when the employee's wage must be masked for the user: mode "T"
    // and the employee's flag "T"; or mode "Q" and the employee among those
    // the check query lists for the user (numbers compared without regard
    // to case). Mode "Q" with an empty employee number is false without a
    // database read.
    bool WageHiddenFromUser(const QString& empNo, const QString& userId, const QString& hideWageMode,
                            const QString& employeeHideFlag);
    bool isLoaded() const { return loaded_; }

private:
    db::Database& db_;
    SqlFilter condition_;
    bool loaded_ = false;
    QString loadedFor_;
    QSet<QString> hidden_;
};

// "ORDER BY " + the keys that are not "NA", each after its prefix
// (DEPARTMENT, COST_CENTRE and COMPANY are sorted by the user's EMPSERV
// row), then the trailing text, joined by commas. Keys and prefixes must be
// plain names; the trailing text a comma-separated list of [TABLE.]COLUMN
// or [TABLE.]"COLUMN", each with an optional ASC/DESC. Anything else raises
// InputError. Departs on purpose from the plain concatenation: no trailing
// comma when the last key is "NA", and an empty text (not a bare
// "ORDER BY ") when there is nothing to sort by.
QString BuildSortOrderClause(const QString& prefix1, const QString& prefix2, const QString& prefix3,
                             const QString& key1, const QString& key2, const QString& key3,
                             const QString& trailing);

// connective + " " + the category's column + " in (" + the selected codes
// (bound) + ") ". An unknown category raises InputError; no selected code
// gives a condition that selects nothing.
SqlFilter AppendSelectedCodesFilter(const QStringList& selectedCodes, const QString& codeCategory,
                                    const QString& connective);
// The value column of the code grid's rows for a category ("CODE", "EMP_NO"
// or "EMP_NAME").
QString SelectedCodesValueColumn(const QString& codeCategory);

// Employee column of an organisation code category ("DEP" -> "DEPARTMENT_CODE");
// any other text comes back unchanged.
QString CodeCategoryField(const QString& category);
// Code table of an employee code column ("DEPARTMENT_CODE" -> "DEPARTMENT");
// empty for any other column.
QString CodeFieldTable(const QString& field);

} // namespace velto::common
