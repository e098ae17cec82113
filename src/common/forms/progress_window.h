#pragma once
// The shared progress window: a text line and a bar that long runs step,
// and through which the user may stop a run with Esc.
//
// A form creates its own window and hands it, as a velto::ui::Progress, to
// the service that runs the work; the service never reaches for a window
// itself. The program-wide window (TFormMsg::instance() and the free
// routines below) stays for forms that share one; the usual pattern is
// ProgressStart(count, text); a loop that leaves when ProgressStep()
// returns false; ProgressEnd().

#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velto::common {

class TFormMsg : public QDialog, public velto::ui::Progress {
    Q_OBJECT
public:
    // The Esc question goes through the given prompt (not owned); without
    // one, through the program's prompt.
    explicit TFormMsg(QWidget* parent = nullptr, velto::ui::Prompt* prompt = nullptr);
    ~TFormMsg() override;

    // The program-wide window, created on first use.
    static TFormMsg& instance();
    static bool exists();
    // Frees the program-wide window (the upgrade run frees its own).
    static void release();

    // Caption "Progress Bar", stores the maximum, sets the message and
    // shows the window modelessly.
    void ProgressStart(int maximum, const QString& text);
    // Processes pending window messages (repaints, Esc), then advances the
    // bar by one; false once the user confirmed termination.
    bool ProgressStep();
    // Clears the cancel flag and hides the window.
    void ProgressEnd();

    // The stored maximum; applied to the bar each time the window is shown.
    void setMaximum(int maximum) { maximum_ = maximum; }
    int maximum() const { return maximum_; }
    bool cancelled() const { return cancel_; }
    QLabel* Label1() const { return label_; }
    QProgressBar* ProgressBar1() const { return bar_; }
    // Advances the bar by one step; past the maximum it wraps to the minimum.
    void stepBar();

    // velto::ui::Progress
    void start(int maximum, const QString& text) override { ProgressStart(maximum, text); }
    bool step() override { return ProgressStep(); }
    void setText(const QString& text) override;
    void end() override { ProgressEnd(); }

protected:
    void showEvent(QShowEvent* e) override;        // FormShow
    void keyPressEvent(QKeyEvent* e) override;     // FormKeyDown
    void reject() override;

private:
    QLabel* label_;
    QProgressBar* bar_;
    velto::ui::Prompt* prompt_;
    int maximum_ = 0;
    bool cancel_ = false;
};

// The routines over the program-wide window.
void ProgressStart(int maximum, const QString& text);
bool ProgressStep();
void ProgressEnd();

} // namespace velto::common
