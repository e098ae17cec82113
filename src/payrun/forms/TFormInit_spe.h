#pragma once
// "Process Special Run": one item paid as a special payment and its clear.
// The rules are in payrun/special_run_service.h.

#include "payrun/forms/run_form_base.h"
#include "payrun/special_run_service.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::payrun {

class TFormInit_spe : public RunFormBase {
    Q_OBJECT
public:
    // claimCycles: the main window's "Claim Processing" command is visible,
    // so the claim cycles are offered.
    TFormInit_spe(RunFormContext ctx, bool claimCycles, QWidget* parent = nullptr);

    SpecialRunChoices choices() const;

    void BitBtn1Click();      // "&Process"
    void BitBtnClearClick();  // "&Clear Record"

private:
    void payPeriodChanged();

    QLineEdit* code_ = nullptr;
    QComboBox* method_ = nullptr;
    QLabel* amountLabel_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QComboBox* payPeriod_ = nullptr;
    QComboBox* funds_ = nullptr;
    QComboBox* paymentMode_ = nullptr;
    QCheckBox* removeZero_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* process_ = nullptr;
    bool fundsLocked_ = false;
};

} // namespace velto::payrun
