#pragma once
// The one-purpose screen that sets the retirement age of all current
// employees to the statutory age of the day.
#include <QDate>
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace velto::ui {
class Prompt;
}

namespace velto::common {

class Session;

class TFormGlobalUtil : public QDialog {
    Q_OBJECT
public:
    TFormGlobalUtil(Session& session, ui::Prompt& prompt, QWidget* parent = nullptr,
                    QDate asOf = QDate::currentDate());

    QPlainTextEdit* memo() const { return memo_; }
    QCheckBox* confirmBox() const { return confirm_; }
    void proceed();

private:
    Session& session_;
    ui::Prompt& prompt_;
    QPlainTextEdit* memo_;
    QCheckBox* confirm_;
    QDate asOf_;
};

} // namespace velto::common
