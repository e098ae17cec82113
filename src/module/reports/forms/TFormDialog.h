#pragma once
// "Print Dialog" of the employee matrix: the measure and whether terminated
// staff are left out.

#include "module/reports/employee_matrix.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace velto::module {

class TFormDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialog(QWidget* parent = nullptr);

    MatrixMode mode() const;
    bool excludeTerminated() const;

    QRadioButton* RadioGroup1[4] = {};   // the four modes, in order
    QCheckBox* CheckBox1 = nullptr;      // "Excluded Terminated staff ?"
    QPushButton* BitBtn1 = nullptr;      // "&Preview"
    QPushButton* btnClose = nullptr;
};

} // namespace velto::module
