#pragma once
// "Time Clock Interface": the user picks the time-clock file and the run it
// belongs to; the pay-run form then runs it without being shown, and the
// file name is kept for the next time, also when the run fails.

#include "payrun/forms/TFormPrdInit.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::payrun {

class TFormClk : public QDialog {
    Q_OBJECT
public:
    // ctx: what the pay-run form needs, the time-clock readers included.
    explicit TFormClk(PayRunFormContext ctx, QWidget* parent = nullptr);

    void FormShow();
    void SpeedButton1Click();
    void BitBtn2Click();   // "Process"

    // The run code of the chosen "Pay Period" item.
    QString selectedRunCode() const;
    // Whether the pay-run form shows its run window modally at the end
    // (tests read the lines instead).
    bool runLogModal = true;
    // The run window's lines of the last run.
    const QStringList& lastRunLines() const { return lastRunLines_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    PayRunFormContext ctx_;
    bool shown_ = false;
    QStringList lastRunLines_;
    QLineEdit* editFile_ = nullptr;
    QToolButton* browse_ = nullptr;
    QGroupBox* radioGroup1_ = nullptr;
    QButtonGroup* periods_ = nullptr;
    QPushButton* process_ = nullptr;
};

} // namespace velto::payrun
