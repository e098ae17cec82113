#pragma once
// The dialog that takes a new password typed twice where there is no old
// one to check: the master password of a company being created, and the
// first master password of a company that has none. The caller's accept
// routine applies the rules (and stores, where it stores); its InputError
// is shown and the dialog stays open.

#include <QDialog>
#include <QString>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// The parts the password dialogs share: a masked password edit of the
// given name; and the dialog's frame, the heading (when given) over a grid
// for the labelled edits over the "OK" (default) and "&Close" buttons,
// which each dialog connects itself.
QLineEdit* MakePasswordEdit(QWidget* dialog, const char* name);
struct PasswordDialogFrame {
    QGridLayout* grid;
    QPushButton* ok;
    QPushButton* close;
};
PasswordDialogFrame MakePasswordDialogFrame(QDialog* dialog, QWidget* heading = nullptr);

class TFormNewPassword : public QDialog {
    Q_OBJECT
public:
    using Accept = std::function<void(const QString& password, const QString& confirm)>;
    TFormNewPassword(const QString& caption, const QString& heading, Accept accept, ui::Prompt& prompt,
                     QWidget* parent = nullptr);

    // The password accepted by OK ("" until then).
    QString password() const { return accepted_; }

    QLineEdit* newPasswordEdit() const { return editNew_; }
    QLineEdit* confirmPasswordEdit() const { return editConfirm_; }

private:
    void onOk();

    Accept accept_;
    ui::Prompt& prompt_;
    QString accepted_;
    QLineEdit* editNew_;
    QLineEdit* editConfirm_;
    QPushButton* btnOk_;
    QPushButton* btnClose_;
};

} // namespace velto::shell
