#pragma once
// The password dialog. In verification mode it asks for the company's
// master password before a dangerous operation; in change mode it changes
// the password of an ordinary user (PASS), of a system-control user
// (SYSCONT) or the company's master password (MASTER of every PAYPARA1 row).

#include "shell/users/password_change.h"

namespace velto::shell {
class LogonPolicy;
}

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}

namespace velto::shell {

class TFormPassword : public QDialog {
    Q_OBJECT
public:
    // Messages go through prompt.
    TFormPassword(db::Database& db, ui::Prompt& prompt, QWidget* parent = nullptr);
    // The program's prompt.
    explicit TFormPassword(db::Database& db, QWidget* parent = nullptr);

    // Settings given before the dialog is shown.
    void setChangeMode(bool change) { change_ = change; }
    // On: the target row holds a user password (PASSWORD); off: the master
    // password (MASTER).
    void setUserFlag(bool userFlag) { userFlag_ = userFlag; }
    void setTarget(const PasswordTarget& target) { target_ = target; }
    void setPasswordMethod(const QString& method) { method_ = method; }
    // The session whose LogonPassword follows a change (may be none).
    void setSession(common::Session* session) { session_ = session; }
    // The rules a changed password must meet (the main program's when none).
    void setPolicy(const LogonPolicy* policy) { policy_ = policy; }
    // The user id typed in the logon window.
    void setLoginId(const QString& id) { loginId_ = id; }

    // The new-password box, read by the caller after a change.
    QString newPassword() const;

    QLineEdit* oldPasswordEdit() const { return editOld_; }
    QLineEdit* newPasswordEdit() const { return editNew_; }
    QLineEdit* confirmPasswordEdit() const { return editConfirm_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onOk();
    void onClose();
    void oldPasswordLeft();
    void confirmLeft();
    const LogonPolicy& policy() const;
    // The typed text checked against the target through the policy.
    bool checkTyped(const QString& typed, bool withAlternative) const;
    void finish(int result);

    db::Database& db_;
    ui::Prompt& prompt_;
    common::Session* session_ = nullptr;
    const LogonPolicy* policy_ = nullptr;
    QString loginId_;
    bool change_ = false;
    bool userFlag_ = true;
    PasswordTarget target_;
    QString method_;
    bool okPressed_ = false;
    int attempts_ = 1;
    bool finishing_ = false;

    QLabel* labelOld_;
    QLabel* labelNew_;
    QLabel* labelConfirm_;
    QLineEdit* editOld_;
    QLineEdit* editNew_;
    QLineEdit* editConfirm_;
    QPushButton* btnOk_;
    QPushButton* btnClose_;
};

} // namespace velto::shell
