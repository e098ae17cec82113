#pragma once
// Re-activation of a resigned employee: the termination and last payment
// dates cleared, the status back to active, the change in the audit trail,
// and the working calendar of the year (and of next year, when the pay
// group has one) generated again.

#include "employee/employee_calendar.h"
#include "employee/employee_form_context.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::employee {

struct TerminatedEmployee {
    QString status;
    QString empNo;
    QString name;
    QDate hired;
    QDate termination;
    QDate lastPayment;
};

class EmployeeReactivation {
public:
    // calendar may be null: no calendar is generated. calendarDisabled:
    // the company generates no calendars (next year's is then skipped).
    EmployeeReactivation(db::Database& db, const EmployeeFormContext& ctx, PayGroupCalendarSource* calendar,
                         bool calendarDisabled);

    db::Database& database() const { return db_; }
    // Employees whose termination date is set, by number.
    QList<TerminatedEmployee> terminatedEmployees() const;

    // Makes the employee active again; false when the employee is not
    // among the terminated ones. The years whose calendar could not be
    // made (the pay group has no weekly set-up) are named in `skipped`.
    bool activate(const QString& empNo, QStringList* skipped = nullptr);

private:
    bool regenerateYear(const QString& empNo, const QString& payGroup, const QString& state, int year,
                        bool generateCalendar);

    db::Database& db_;
    const EmployeeFormContext& ctx_;
    PayGroupCalendarSource* calendar_;
    bool calendarDisabled_;
};

} // namespace velto::employee
