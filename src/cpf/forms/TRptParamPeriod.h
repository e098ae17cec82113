#pragma once
// "Report Period Parameter" in its CPF mode: the interest and levy amounts,
// the sort order and the page size of the CPF return, and whether to
// preview, print or cancel.

#include "platform/money.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velto::ui {
class Prompt;
}

namespace velto::cpf {

// What the dialog answers.
struct CpfReturnPeriodChoice {
    // "V" preview, "P" print, "C" cancelled (also when closed by its border).
    QString result = QStringLiteral("C");
    Money cpfInterest, fwlInterest, additionalFwl;
    bool excludeFwl = true;
    // 0 by CPF account number, 1 by employee name, -1 (a typed text that is
    // neither) by employee number.
    int sortItem = 1;
    bool doubleSizePage = false;
    QString adviceCode;
};

class TRptParamPeriod : public QDialog {
    Q_OBJECT
public:
    // restrictedCycleCode: the logon's cycle restriction of the CPF files,
    // which "&Generate" sets ("C": the CPF adjustment records only) or
    // clears. maintenanceUser: F10 offers "Print Special Run only?".
    TRptParamPeriod(const QString& period, bool excludeFwl, QString& restrictedCycleCode, bool maintenanceUser,
                    ui::Prompt& prompt, QWidget* parent = nullptr);

    const CpfReturnPeriodChoice& choice() const { return choice_; }

    void generate();   // "&Generate"
    void print();      // "&Print"
    void cancel();     // "&Close"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool amountsFilled();
    void takeValues();

    QString& restrictedCycleCode_;
    bool maintenanceUser_;
    ui::Prompt& prompt_;
    CpfReturnPeriodChoice choice_;
    QLineEdit* cpfInterest_ = nullptr;
    QLineEdit* fwlInterest_ = nullptr;
    QLineEdit* additionalFwl_ = nullptr;
    QLineEdit* factor_ = nullptr;
    QLineEdit* advice_ = nullptr;
    QComboBox* sort_ = nullptr;
    QCheckBox* excludeFwl_ = nullptr;
    QCheckBox* duplex_ = nullptr;
    QCheckBox* special_ = nullptr;
};

} // namespace velto::cpf
