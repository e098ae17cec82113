#pragma once
// "Process Advance Run": the advance setup, the employee choice by
// department, cost centre and exclusions, the run and its clear. The rules
// are in payrun/advance_run_service.h.

#include "payrun/advance_run_service.h"
#include "payrun/forms/run_form_base.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace velto::payrun {

class TFormInit_Advance : public RunFormBase {
    Q_OBJECT
public:
    explicit TFormInit_Advance(RunFormContext ctx, QWidget* parent = nullptr);

    AdvanceSetup setup() const;
    AdvanceSelection selection() const;

    void BitBtn2Click();      // "&Query"
    void BitBtn1Click();      // "&Process"
    void BitBtnClearClick();  // "&Clear Record"

private:
    QTabWidget* pages_ = nullptr;
    QListWidget* departments_ = nullptr;
    QListWidget* costCentres_ = nullptr;
    QListWidget* exclusions_ = nullptr;
    QLineEdit* advanceCode_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QList<QLineEdit*> deductionCodes_;
    QPushButton* clear_ = nullptr;
    QPushButton* process_ = nullptr;
};

} // namespace velto::payrun
