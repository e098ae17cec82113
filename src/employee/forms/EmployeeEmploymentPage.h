#pragma once
// The "Employment" page: the employee's EMPLOYMT row (substantive
// designation, job level, service grade, unit, tenure, qualifications,
// dates and marks) and the currency.

#include "employee/forms/employee_field_page.h"

namespace velto::employee {

class EmployeeEmploymentPage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeEmploymentPage(EmployeePageHost& host, QWidget* parent = nullptr);
    QString tabName() const override { return QStringLiteral("Employment"); }
    void startNew(EmployeeFields& defaults) override;

    // The values a new employment row starts with.
    static EmployeeFields newEmploymentDefaults();
};

} // namespace velto::employee
