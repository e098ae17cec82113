#pragma once
// The personal part of the "Misc" page: the EMPMISC marks.

#include "employee/forms/employee_field_page.h"

namespace velto::employee {

class EmployeeMiscPage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeMiscPage(EmployeePageHost& host, QWidget* parent = nullptr);
    QString tabName() const override { return QStringLiteral("TabSheet10"); }
};

} // namespace velto::employee
