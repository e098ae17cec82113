#pragma once
// "Mid Month Advance Dialog": the percentages and codes of the mid-month
// advance, its processing and report. The rules are in
// payrun/advance_run_service.h.

#include "payrun/advance_run_service.h"
#include "payrun/forms/run_form_base.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velto::payrun {

class TFormAdvance : public RunFormBase {
    Q_OBJECT
public:
    explicit TFormAdvance(RunFormContext ctx, QWidget* parent = nullptr);

    MidMonthAdvanceChoices choices() const;
    void BitBtn1Click(); // "&Process"

private:
    QSpinBox* fwl_ = nullptr;
    QSpinBox* cpf_ = nullptr;
    QSpinBox* ep_ = nullptr;
    QLineEdit* allowance_ = nullptr;
    QLineEdit* deduction_ = nullptr;
};

} // namespace velto::payrun
