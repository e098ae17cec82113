#pragma once
// The "Address" page: home and overseas address, contacts, the emergency
// contact with its address, and the two address copies.

#include "employee/forms/employee_field_page.h"

class QCheckBox;

namespace velto::employee {

class EmployeeAddressPage : public EmployeeFieldPage {
    Q_OBJECT
public:
    explicit EmployeeAddressPage(EmployeePageHost& host, QWidget* parent = nullptr);
    QString tabName() const override { return QStringLiteral("TabSheet8"); }
    void loadEmployee() override;

    // EMG_SAME_ADDR_IND changed: "T" copies the home address into the
    // emergency contact's, anything else clears it.
    void sameAddressChanged();
    // The spouse takes the emergency contact when that contact is the
    // spouse (relationship "SPOUSE", "WIFE" or "HUSBAND").
    void spouseFromEmergencyContact();

private:
    QCheckBox* chkSameAddr = nullptr;
    QCheckBox* CheckBoxAddress = nullptr;
};

} // namespace velto::employee
