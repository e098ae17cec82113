#pragma once
// The "Other" page: location, title, branch, classification, education,
// religion, marital status, passport, languages and hobbies.

#include "employee/forms/employee_field_page.h"

namespace velto::employee {

class EmployeeOtherPage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeOtherPage(EmployeePageHost& host, QWidget* parent = nullptr);
    QString tabName() const override { return QStringLiteral("TabSheet2"); }
};

} // namespace velto::employee
