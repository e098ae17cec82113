#pragma once
// What the supplementary run forms share: the context the main window
// hands them, the run window, the progress window, and how a report is
// shown (the preview, or the test's collector).

#include "payrun/pay_run.h"
#include "payrun/run_form_support.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace velto::common {
class Session;
}
namespace velto::report {
struct Document;
struct PreparedReport;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class TFormInit;

struct RunFormContext {
    common::Session& session;
    ui::Prompt& prompt;
    PayRunSteps steps;
    bool mayClear = false;            // the delete right on the form's menu item
    ui::Progress* progress = nullptr; // none: a progress dialog
    // Shows a report; none: the preview.
    std::function<void(const report::Document&)> showReport{};
};

class RunFormBase : public QDialog {
    Q_OBJECT
public:
    RunFormBase(RunFormContext ctx, QWidget* parent);
    ~RunFormBase() override;

    // Whether the run window is shown modally after a run (tests read it
    // instead).
    bool runLogModal = true;
    TFormInit* runWindow() const { return runWindow_; }
    const PayRunResult& lastResult() const { return lastResult_; }

protected:
    ui::Progress& progress();
    // The run's start values with the run window shown and cleared.
    RunStart runStart();
    // After a run or a clear: the run window to read, then closed.
    void endRun();
    void showPrepared(const report::PreparedReport& prepared);

    RunFormContext ctx_;
    PayRunResult lastResult_;

private:
    TFormInit* runWindow_ = nullptr;
    std::unique_ptr<ui::Progress> ownProgress_;
};

} // namespace velto::payrun
