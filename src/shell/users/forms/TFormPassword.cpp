#include "shell/users/forms/TFormPassword.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "shell/logon/logon_policy.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/password_store.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::shell {

TFormPassword::TFormPassword(db::Database& db, QWidget* parent) : TFormPassword(db, ui::prompt(), parent) {}

TFormPassword::TFormPassword(db::Database& db, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormPassword"));
    setModal(true);

    labelOld_ = new QLabel(QStringLiteral("Old Password "), this);
    labelOld_->setObjectName(QStringLiteral("LabelOld"));
    labelNew_ = new QLabel(QStringLiteral("New Password  (Min 6 Digits)"), this);
    labelNew_->setObjectName(QStringLiteral("LabelNew"));
    labelConfirm_ = new QLabel(QStringLiteral("Confirm Password ( Min 6 Digits)"), this);
    labelConfirm_->setObjectName(QStringLiteral("LabelConfirm"));

    editOld_ = MakePasswordEdit(this, "EditOldPassword");
    editNew_ = MakePasswordEdit(this, "EditNewPassword");
    editConfirm_ = MakePasswordEdit(this, "EditConfirmPassword");
    for (QLineEdit* e : {editOld_, editNew_, editConfirm_})
        e->installEventFilter(this);

    const PasswordDialogFrame frame = MakePasswordDialogFrame(this);
    btnOk_ = frame.ok;
    btnClose_ = frame.close;
    connect(btnOk_, &QPushButton::clicked, this, &TFormPassword::onOk);
    connect(btnClose_, &QPushButton::clicked, this, &TFormPassword::onClose);
    frame.grid->addWidget(labelOld_, 0, 0);
    frame.grid->addWidget(editOld_, 0, 1);
    frame.grid->addWidget(labelNew_, 1, 0);
    frame.grid->addWidget(editNew_, 1, 1);
    frame.grid->addWidget(labelConfirm_, 2, 0);
    frame.grid->addWidget(editConfirm_, 2, 1);
}

QString TFormPassword::newPassword() const
{
    return editNew_->text();
}

void TFormPassword::showEvent(QShowEvent* e)
{
    editOld_->setMaxLength(20);
    editNew_->setMaxLength(20);
    editConfirm_->setMaxLength(20);
    editOld_->clear();
    okPressed_ = false;
    attempts_ = 1;
    finishing_ = false;

    ui::runAction(prompt_, [&] {
        if (const auto n = PasswordChange(db_, method_, common::settings()).raiseMinimumLength()) {
            labelNew_->setText(QStringLiteral("New Password (Min %1 Digits)").arg(*n));
            labelConfirm_->setText(QStringLiteral("Confirm Password (Min %1 Digits)").arg(*n));
        }
    });

    if (change_) {
        setWindowTitle(QStringLiteral("Change Password"));
        labelOld_->setText(QStringLiteral("Old Password "));
    } else {
        setWindowTitle(QStringLiteral("Master Password Dialog"));
        labelOld_->setText(QStringLiteral("Master Password "));
    }
    labelNew_->setVisible(change_);
    editNew_->setVisible(change_);
    labelConfirm_->setVisible(change_);
    editConfirm_->setVisible(change_);
    editOld_->setFocus();
    QDialog::showEvent(e);
}

bool TFormPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isVisible() && !finishing_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving a box for another control of the dialog; not the dialog
        // losing the active window to a message.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::OtherFocusReason || reason == Qt::ShortcutFocusReason) {
            if (watched == editOld_)
                oldPasswordLeft();
            else if (watched == editConfirm_)
                confirmLeft();
        }
    }
    return QDialog::eventFilter(watched, event);
}

const LogonPolicy& TFormPassword::policy() const
{
    return policy_ ? *policy_ : MainLogonPolicy();
}

bool TFormPassword::checkTyped(const QString& typed, bool withAlternative) const
{
    PasswordChange change(db_, method_, common::settings());
    LogonPolicyContext ctx{db_, prompt_, common::settings(), method_};
    return policy().checkPassword(ctx, {change, target_, typed, withAlternative});
}

void TFormPassword::oldPasswordLeft()
{
    // A policy that counts every check verifies only at OK: a check each
    // time the box is left would be a guess that counts twice, or one
    // that counts nothing.
    if (!policy().checksPasswordOnLeave())
        return;
    ui::runAction(prompt_, [&] {
        if (!checkTyped(editOld_->text(), !userFlag_))
            prompt_.info(QStringLiteral("Invalid Password !"));
    });
}

void TFormPassword::confirmLeft()
{
    if (editNew_->text() != editConfirm_->text())
        prompt_.info(QStringLiteral("Password mismatch, please re-enter "));
}

void TFormPassword::onOk()
{
    const QString oldText = editOld_->text();
    const QString newText = editNew_->text();
    if (change_) {
        if (newText.size() < 6 || editConfirm_->text().size() < 6) {
            prompt_.error(QStringLiteral("Please input Password with Minimum 6 digits!"));
            return;
        }
        // A rule that fails is an error: the dialog stays open, nothing stored.
        bool refused = false;
        if (!ui::runAction(prompt_, [&] {
            PasswordChange change(db_, method_, common::settings());
            PasswordChangeRequest request{db_, prompt_, common::settings(), change, target_, userFlag_, loginId_,
                                          oldText, newText, editConfirm_->text(),
                                          session_ ? &session_->LogonPassword : nullptr,
                                          session_ ? &session_->customer : nullptr};
            policy().changePassword(request);
            refused = request.refused;
        }))
            return;
        // A password the policy refused leaves the logon window's entry empty.
        if (refused) {
            editNew_->clear();
            editConfirm_->clear();
        }
    }
    okPressed_ = true;
    done(QDialog::Rejected);
}

void TFormPassword::onClose()
{
    okPressed_ = false;
    done(QDialog::Rejected);
}

void TFormPassword::finish(int result)
{
    finishing_ = true;
    QDialog::done(result);
}

void TFormPassword::done(int r)
{
    Q_UNUSED(r);
    if (finishing_) {
        QDialog::done(r);
        return;
    }
    const QString typed = editOld_->text();
    if (typed.isEmpty()) {
        okPressed_ = false;
        finish(QDialog::Rejected);
        return;
    }
    if (change_) {
        okPressed_ = false;
        finish(QDialog::Rejected);
        return;
    }
    const bool okPressed = okPressed_;
    okPressed_ = false;
    if (!okPressed) {
        finish(QDialog::Rejected);
        return;
    }
    bool matches = false;
    // A refusal of the check itself (a locked-out owner) ends the dialog.
    if (!ui::runAction(prompt_, [&] { matches = checkTyped(typed, true); })) {
        finish(QDialog::Rejected);
        return;
    }
    if (matches) {
        finish(QDialog::Accepted);
        return;
    }
    prompt_.error(QStringLiteral("Invalid Password !"));
    if (attempts_++ >= 3)
        finish(QDialog::Rejected);
}

} // namespace velto::shell
