#pragma once
// The service data of one employee as leave entitlement and the MSO
// listing read it (pay group, fund class, service dates, category, grade,
// leave scheme), the employees with a pay record in a period, the
// family-care leave ("FCL") entitlement of table FCL_SCHEME, and the date
// tests these callers share.

#include "common/sql/sql_filter.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
class Record;
}

namespace velto::payrules {

bool DateWithinRange(QDate date, QDate low, QDate high);
bool DateIsLater(QDate first, QDate second);
bool DateIsEarlier(QDate first, QDate second);
// text not empty and first before second.
bool DateIsEarlierWhen(const QString& text, QDate first, QDate second);

class EmployeeServiceData {
public:
    explicit EmployeeServiceData(db::Database& db);

    // Set by the caller before LoadEmployee.
    QString cutOffMode;              // "CUTOFFJULY" splits leave years at July
    bool useOriginalHireDate = false;

    // Fills the fields below; false when the employee does not exist.
    bool LoadEmployee(const QString& employeeCode);
    // The change date when no old leave scheme is recorded and a change
    // date is; otherwise the service base date.
    QDate ServiceStartDate() const;
    // The scheme, with "_2" in the July cut-off mode for a date after June.
    QString LeaveSchemeForDate(const QString& scheme, QDate date) const;

    // The employees with a pay record of the period among the user's
    // visible employees (EMPSERV rows of the user), narrowed by the two
    // filters, in code order.
    QStringList PayEmployees(const QString& period, const QString& userId, const common::SqlFilter& filter1,
                             const common::SqlFilter& filter2);

    QDate terminationDate;
    QDate serviceBaseDate;   // ORIGINAL_HIRED_DATE when asked for, else HIRED_DATE
    QDate changeDate;
    QString leaveScheme;
    QString categoryCode;
    QString jobGradeCode;
    QString oldLeaveScheme;
    QString payGroup;
    QString fundClass;
    QString employeeCode;
    QString employeeName;

private:
    db::Database& db_;
};

// The family-care leave entitlement.
class FclScheme {
public:
    explicit FclScheme(db::Database& db);
    static bool IsFclCode(const QString& leaveCode) { return leaveCode == QLatin1String("FCL"); }
    // The FCL_SCHEME value of the employee's company and section when the
    // row is eligible and the employee's service (ORIGINAL_HIRED_DATE, else
    // HIRED_DATE) began on or after 1 January 2007; otherwise 0.
    double FclValue(const db::Record& employee);

private:
    db::Database& db_;
};

} // namespace velto::payrules
