#pragma once
// "Period Initialize" (headed "Process Pay Transaction"): starts or clears
// the pay run of one period and run code. The form fills PayRunOptions
// from its choices and the session and hands the run to runPayroll; the
// rules are in payrun/pay_run_start.h.

#include "payrun/pay_run.h"
#include "payrun/pay_run_clear.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace velto::common {
class Session;
}
namespace velto::report {
struct Document;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class TFormInit;
class TimeClockFiles;

struct PayRunFormContext {
    common::Session& session;
    ui::Prompt& prompt;
    PayRunSteps steps;
    QString maintenanceUserId;   // the user who may ask for the group rates only
    bool mayClear = false;       // delete right on "Payrecord1"
    RunClearing* clearing = nullptr; // none: the clear path is not offered
    ui::Progress* progress = nullptr; // none: a progress dialog
    // The time-clock file readers; none: the time-clock run kinds are
    // refused.
    TimeClockFiles* timeClock = nullptr;
    // Shows the error listing when the form closes; none: the preview.
    std::function<void(const report::Document&)> showReport;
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
    // The time-clock file of the time-clock kinds, as the time-clock
    // interface names it.
    QString TimeClockFileName;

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

    // Closing the form prints the error listing when its runs logged
    // anything.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ui::Progress& progress();
    void finish();
    bool timeClockUnavailable() const;
    void showErrorListing();

    PayRunFormContext ctx_;
    bool shown_ = false;
    bool listingShown_ = false;
    bool tablesMissing_ = false;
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
