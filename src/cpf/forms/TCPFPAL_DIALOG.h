#pragma once
// "Report Period Parameter": the parameters of the layout-driven CPF
// submission file and of the CPF payment advice. The rules are in
// cpf/cpf_pal_run.h; the dialog only gathers the values.

#include "cpf/cpf_pal_params.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::ui {
class Prompt;
}

namespace velto::cpf {

struct CpfPalDialogSetup {
    QString kind;                // "", "VOL", "MSO", "D"
    QString period;              // the login period
    QDateTime now;
    QString employerAccount;     // of the kind, as stored
    QString folder;              // of the default file name, ending in a separator
    bool storedExcludeFwl = false;
    bool adviceOnly = false;     // the payment-advice command: no file name, no format
};

class TCPFPAL_DIALOG : public QDialog {
    Q_OBJECT
public:
    TCPFPAL_DIALOG(CpfPalDialogSetup setup, ui::Prompt& prompt, QWidget* parent = nullptr);

    // The values on screen.
    CpfPalParams params() const;
    // The "&Generate" button: checks, then accepts.
    void BitBtn2Click();
    // The file name from the folder of the current one.
    void recomputeFileName();

private:
    CpfPalDialogSetup setup_;
    ui::Prompt& prompt_;
    QString csnAccount_;
    QLineEdit* EditCPFInterest = nullptr;
    QLineEdit* EditFWLInterest = nullptr;
    QLineEdit* EditFWL = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* wwDBEditAdvice = nullptr;
    QComboBox* wwDBComboBoxFORMAT = nullptr;
    QCheckBox* CheckBoxFWL = nullptr;
    QCheckBox* CheckBoxNONCPF = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* LabelOUTPUT = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

} // namespace velto::cpf
