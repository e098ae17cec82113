#pragma once
// "Activate Employee Record": a resigned employee made active again. A
// thin view over EmployeeReactivation.

#include "employee/employee_reactivation.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace velto::ui {
class Prompt;
}

namespace velto::employee {

class TFormActivate : public QDialog {
    Q_OBJECT
public:
    TFormActivate(EmployeeReactivation& service, ui::Prompt& prompt, QWidget* parent = nullptr);

    QComboBox* employeeLookup() const { return wwDBLookupCombo1; }
    QCheckBox* activateBox() const { return CheckBox1; }
    // The activation, as a click on the check box runs it.
    void activateChosen();

private:
    void reload();
    void search();

    EmployeeReactivation& service_;
    ui::Prompt& prompt_;
    QComboBox* wwDBLookupCombo1;
    QToolButton* btn1;
    QCheckBox* CheckBox1;
    QLabel* lblWarning;
};

} // namespace velto::employee
