#pragma once
// "Update Bank Code Master Dialog": the new Citibank and Standard Chartered
// bank codes and the move of the employees' accounts to them.

#include "employee/bank_code_conversion.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace velto::common {
class Session;
}

namespace velto::employee {

class TFrmNewHSBC : public QDialog {
    Q_OBJECT
public:
    TFrmNewHSBC(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);

    BankCodeConversionChoice choice() const;
    // "Process": true when it ran.
    bool btnProcessClick();

    QCheckBox* SetupCitibank = nullptr;
    QCheckBox* MoveCitibank = nullptr;
    QCheckBox* SetupScb = nullptr;
    QCheckBox* MoveScb = nullptr;
    QPushButton* btnProcess = nullptr;

private:
    BankCodeConversion service_;
    ui::Prompt& prompt_;
};

} // namespace velto::employee
