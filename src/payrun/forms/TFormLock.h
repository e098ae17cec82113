#pragma once
// "Lock Period ": the company's period lock. Rules in payrun/pay_locks.h.

#include "payrun/pay_locks.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class TFormLock : public QDialog {
    Q_OBJECT
public:
    TFormLock(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);

    // The values on screen.
    PeriodLock current() const;
    // Whether the user changed either value since the window opened.
    bool edited() const { return edited_; }
    // "&Close": audits a change, then closes like the title-bar box.
    void BitBtn1Click();
    // Saves an edited lock; refuses to close on a blank lock period.
    void done(int r) override;

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    PeriodLock before_;
    bool edited_ = false;
    bool loading_ = false;
    QComboBox* period_ = nullptr;
    QCheckBox* lock_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velto::payrun
