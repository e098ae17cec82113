#pragma once
// The "Confirm & Termination" page: probation and confirmation, the
// termination with its status and reason, the old leave scheme and the
// retirement.

#include "employee/forms/employee_field_page.h"

class QComboBox;

namespace velto::employee {

class EmployeeConfirmPage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeConfirmPage(EmployeePageHost& host, QWidget* parent = nullptr);
    QString tabName() const override { return QStringLiteral("TabSheet4"); }
    void prepare() override;
    void loadEmployee() override;

    // The status box closed on a choice: a terminated or resigned employee
    // may have the salary payment mode changed on the bank page.
    void statusChosen();

private:
    QComboBox* wwDBComboBox23 = nullptr;
    CodeLookup* oldLeaveScheme_ = nullptr;
    QString statusOnEntry_;
};

} // namespace velto::employee
