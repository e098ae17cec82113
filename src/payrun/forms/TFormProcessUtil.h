#pragma once
// "Utility - CPF OW/AW Distribution": a maintenance screen that splits
// again, for the session's employees, the login period's CPF between
// ordinary and additional wages (payrun/cpf_redistribution_run.h).

#include <QDialog>

class QPushButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::payrun {

class TFormInit;

class TFormProcessUtil : public QDialog {
    Q_OBJECT
public:
    TFormProcessUtil(common::Session& session, ui::Prompt& prompt, ui::Progress* progress = nullptr,
                     QWidget* parent = nullptr);

    // "&Process": the user's error log emptied, the split redone.
    void btn1Click();
    // The employees the utility works on: the session's selection and query
    // profile (no hide-wage condition), by employee number.
    QStringList PrepareDistributionRun();
    TFormInit* runWindow() const { return window_; }

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    ui::Progress* progress_;
    TFormInit* window_ = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn3 = nullptr;
};

} // namespace velto::payrun
