#pragma once
// "Lock Records Dialog": the record locks of the login period and one
// cycle, one tick per employee. Rules in payrun/pay_locks.h.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

class TFormLockCYCLE : public QDialog {
    Q_OBJECT
public:
    TFormLockCYCLE(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);

    QString cycle() const;
    // The employees listed, and those ticked, in grid order.
    QStringList listed() const;
    QStringList ticked() const;
    void setTicked(int row, bool ticked);

    void OpenQuery();
    void btn1Click();   // "&Save Changes"
    void btn2Click();   // "Select All"
    void btn3Click();   // "Unselect All"

private:
    void search(const QString& text);

    common::Session& session_;
    ui::Prompt& prompt_;
    QComboBox* cbb1_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

} // namespace velto::payrun
