#pragma once
// The "System Update" window of the upgrade steps: a step text over a bar
// that moves on by a tenth per step. It is the Progress the steps receive.

#include "platform/ui/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velto::dbupgrade {

class TFormUpdate : public QDialog, public ui::Progress {
    Q_OBJECT
public:
    explicit TFormUpdate(QWidget* parent = nullptr);

    // The pause after each step text, so that it can be read (500 ms).
    void setStepPause(int milliseconds) { pause_ = milliseconds; }

    // start: the caption becomes "System Update" followed by the text (the
    // step's version, e.g. " Version 9.7.24"); the bar runs to 100.
    void start(int maximum, const QString& text) override;
    // Moves the bar on by 10 (it stays full from the tenth step on).
    bool step() override;
    void setText(const QString& text) override;
    void end() override;

private:
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    int pause_ = 500;
};

} // namespace velto::dbupgrade
