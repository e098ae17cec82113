#pragma once
// The "Spouse " page: the spouse's details and the copy of the employee's
// address.

#include "employee/forms/employee_field_page.h"

class QCheckBox;

namespace velto::employee {

class EmployeeSpousePage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeSpousePage(EmployeePageHost& host, QWidget* parent = nullptr);
    QString tabName() const override { return QStringLiteral("TabSheet9"); }
    void loadEmployee() override;
    // The spouse's address and phone taken from the employee's.
    void spouseAddressFromEmployee();

private:
    QCheckBox* CheckBoxSpouseAddr = nullptr;
};

} // namespace velto::employee
