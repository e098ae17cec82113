#pragma once
// "Period Initialize" (headed "Process Pay Transaction"): starts or clears
// the pay run of one period and run code. The form fills PayRunOptions
// from its choices and the session and hands the run to runPayroll; the
// rules are in payrun/pay_run_start.h.

#include "payrun/pay_run.h"
#include "payrun/pay_run_clear.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class TFormInit;

struct PayRunFormContext {
    common::Session& session;
    ui::Prompt& prompt;
    PayRunSteps steps;
    QString maintenanceUserId;   // the user who may ask for the group rates only
    bool mayClear = false;       // delete right on "Payrecord1"
    RunClearing* clearing = nullptr; // none: the clear path is not offered
    ui::Progress* progress = nullptr; // none: a progress dialog
};

class TFormPrdInit : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrdInit(PayRunFormContext ctx, QWidget* parent = nullptr);
    ~TFormPrdInit() override;

    // Filled by the creator before the form runs.
    QString ProcessPeriod;
    QString ProcessCycle;
    QString ProcessKind;

    // The voluntary CPF run: kind "VOLCPF", run code "E", no options.
    void setVoluntaryCpf();

    void FormShow();
    void BitBtn2Click();      // the notice's "&Process"
    void BitBtn1Click();      // "&Process": the run
    void BitBtnClearClick();  // "Clear record"

    // Whether the run window is shown modally at the end (tests read it
    // instead).
    bool runLogModal = true;
    TFormInit* runWindow() const { return runWindow_; }
    // What the last run reported (empty before a run).
    const PayRunResult& lastResult() const { return lastResult_; }
    const PayRunOptions& lastOptions() const { return lastOptions_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    ui::Progress& progress();
    void finish();

    PayRunFormContext ctx_;
    bool shown_ = false;
    PayRunResult lastResult_;
    PayRunOptions lastOptions_;
    TFormInit* runWindow_ = nullptr;
    std::unique_ptr<ui::Progress> ownProgress_;

    QWidget* pnlPrePInit_ = nullptr;
    QWidget* pnlPInit_ = nullptr;
    QLabel* panel1_ = nullptr;
    QGroupBox* groupBox1_ = nullptr;
    QLabel* label1_ = nullptr;
    QRadioButton* radio1_ = nullptr;
    QRadioButton* radio2_ = nullptr;
    QRadioButton* radio3_ = nullptr;
    QPushButton* clear_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QPushButton* process_ = nullptr;
    QPushButton* preProcess_ = nullptr;
};

} // namespace velto::payrun
