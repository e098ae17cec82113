/*
 * Runs the logon dialog and turns its four entries into a logged-on session. onLogin() lets the
 * policy judge the user and password and keeps the verdict in pending_; done() then calls
 * closeCheck(), which performs the logon through service_. Because every way of closing passes
 * through done(), loggedOn_ alone decides the dialog's result. leaving_ marks a close that is to
 * skip the logon, and closing_ one that has already been allowed. Callers use run(), which resets
 * leaving_ and writes the period and cycle back to the session.
 */
#include "shell/logon/forms/TFormLogin.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "shell/users/password_store.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/forms/TFormPassword.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::shell {

TFormLogin::TFormLogin(common::Session& session, QWidget* parent) : TFormLogin(session, ui::prompt(), parent) {}

TFormLogin::TFormLogin(common::Session& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), service_(session, prompt, common::settings())
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    editUser_ = new QLineEdit(this);
    editUser_->setObjectName(QStringLiteral("EditUser"));
    // Matches the eight-character ID column of the PASS table.
    editUser_->setMaxLength(8);
    editUser_->setText(QStringLiteral("MASTER"));
    // textEdited fires for typing only, not for setText(), so filling the field from code neither
    // looks up a last period nor calls the slot again when it writes back the upper-case text.
    connect(editUser_, &QLineEdit::textEdited, this, &TFormLogin::onUserTextEdited);

    editPwd_ = new QLineEdit(this);
    editPwd_->setObjectName(QStringLiteral("EditPwd"));
    editPwd_->setEchoMode(QLineEdit::Password);

    editPeriod_ = new QLineEdit(this);
    editPeriod_->setObjectName(QStringLiteral("EditPeriod"));
    editPeriod_->setMaxLength(6);
    // Accepts zero to six digits so that a period can be typed bit by bit; whether the result is a
    // real period is checked on leaving the field and on closing.
    editPeriod_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), editPeriod_));
    spinUp_ = new QToolButton(this);
    spinUp_->setObjectName(QStringLiteral("SpinPeriodUp"));
    spinUp_->setArrowType(Qt::UpArrow);
    spinDown_ = new QToolButton(this);
    spinDown_->setObjectName(QStringLiteral("SpinPeriodDown"));
    spinDown_->setArrowType(Qt::DownArrow);
    // The spin buttons are worked by the mouse; Tab and Enter pass them by.
    spinUp_->setFocusPolicy(Qt::NoFocus);
    spinDown_->setFocusPolicy(Qt::NoFocus);
    connect(spinUp_, &QToolButton::clicked, this, [this] { shiftPeriod(1); });
    connect(spinDown_, &QToolButton::clicked, this, [this] { shiftPeriod(-1); });

    editCycle_ = new QComboBox(this);
    editCycle_->setObjectName(QStringLiteral("EditCycle"));
    editCycle_->setEditable(true);
    // Keeps Enter from adding typed text to the list. onLogin() accepts exactly the codes in this
    // list, so an inserted entry would make itself valid.
    editCycle_->setInsertPolicy(QComboBox::NoInsert);
    fillCycles();
    editCycle_->setCurrentIndex(0);

    btnLogin_ = new QPushButton(QStringLiteral("&Login"), this);
    btnLogin_->setObjectName(QStringLiteral("BtnLogin"));
    btnLogin_->setDefault(true);
    btnLogout_ = new QPushButton(QStringLiteral("&Logout"), this);
    btnLogout_->setObjectName(QStringLiteral("BtnLogout"));
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("BtnCancel"));
    btnCancel_->setVisible(false);
    btnChangePassword_ = new QPushButton(QStringLiteral("Change Password"), this);
    btnChangePassword_->setObjectName(QStringLiteral("BtnChangePassword"));
    connect(btnLogin_, &QPushButton::clicked, this, &TFormLogin::onLogin);
    connect(btnLogout_, &QPushButton::clicked, this, &TFormLogin::onLogout);
    connect(btnCancel_, &QPushButton::clicked, this, &TFormLogin::onCancel);
    connect(btnChangePassword_, &QPushButton::clicked, this, &TFormLogin::changePassword);

    // eventFilter() sees the keys, clicks and focus changes of these four fields only because of
    // this registration.
    for (QWidget* w : {static_cast<QWidget*>(editUser_), static_cast<QWidget*>(editPwd_),
                       static_cast<QWidget*>(editPeriod_), static_cast<QWidget*>(editCycle_)})
        w->installEventFilter(this);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(editPeriod_);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(spinUp_);
    spin->addWidget(spinDown_);
    periodRow->addLayout(spin);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID"), editUser_);
    form->addRow(QStringLiteral("Password"), editPwd_);
    form->addRow(QStringLiteral("Period"), periodRow);
    form->addRow(QStringLiteral("Cycle"), editCycle_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLogin_);
    buttons->addWidget(btnLogout_);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnChangePassword_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// The dialog and service_ must work under the same policy, so both are set here. Null selects the
// main logon policy, so policy_ is not null after this call.
void TFormLogin::setPolicy(const LogonPolicy* policy)
{
    policy_ = policy ? policy : &MainLogonPolicy();
    service_.setPolicy(policy_);
}

// Built afresh by the callers, so each step takes the session's database and PasswordMethod as
// they stand at that moment.
LogonPolicyContext TFormLogin::policyContext() const
{
    return LogonPolicyContext{session_.database(), prompt_, common::settings(), session_.PasswordMethod};
}

void TFormLogin::fillCycles()
{
    // E comes first because setCurrentIndex(0) is used elsewhere to select the default cycle. With
    // weekly cycles enabled the list is E, M, 1, 2, 3, 4, 5; otherwise it is E, M.
    QStringList codes = {QStringLiteral("E"), QStringLiteral("M")};
    if (!session_.WeeklyDisabled)
        for (int i = 1; i <= 5; ++i)
            codes << QString::number(i);
    editCycle_->clear();
    editCycle_->addItems(codes);
}

// Call this before the dialog is shown: showEvent() skips its first-time clearing only when
// relogin_ is set, and would otherwise wipe the password filled in here. Switching the mode off
// enables the user field and hides Cancel but leaves the entries as they are.
void TFormLogin::setReloginMode(bool on)
{
    relogin_ = on;
    editUser_->setEnabled(!on);
    btnCancel_->setVisible(on);
    if (on) {
        editUser_->setText(session_.UserId);
        editPwd_->setText(session_.LogonPassword);
        if (rememberedUser_.isEmpty())
            rememberedUser_ = session_.UserId;
    }
}

QString TFormLogin::period() const
{
    return editPeriod_->text();
}

QString TFormLogin::cycle() const
{
    return editCycle_->currentText();
}

QString TFormLogin::userId() const
{
    return editUser_->text().trimmed();
}

// Prepares each showing. The one-time part runs on the first showing outside relogin mode, so a
// later showing keeps the user and password entries.
void TFormLogin::showEvent(QShowEvent* e)
{
    loggedOn_ = false;
    closing_ = false;
    if (!relogin_ && !firstShowDone_) {
        editCycle_->setCurrentIndex(0);
        editPwd_->clear();
        rememberedUser_ = userId();
        firstShowDone_ = true;
    }
    // A filled period gives way to the session's period and cycle when the session has them, and
    // stays as it is when it has none. An empty one becomes the current month, for example 202503
    // in March 2025, with cycle E.
    if (!editPeriod_->text().trimmed().isEmpty() && !session_.EditPeriod.isEmpty()) {
        editPeriod_->setText(session_.EditPeriod);
        editCycle_->setCurrentText(session_.EditCycle);
    } else if (editPeriod_->text().trimmed().isEmpty()) {
        editPeriod_->setText(QDate::currentDate().toString(QStringLiteral("yyyyMM")));
        editCycle_->setCurrentIndex(0);
    }
    if (editUser_->isEnabled())
        editUser_->setFocus();
    // Counts the try now under way, not those already refused, so it starts at one.
    attempts_ = 1;
    if (const int length = policy_->passwordEntryLength(); length > 0)
        editPwd_->setMaxLength(length);
    // If the policy raises an error here, attemptLimit_ keeps its earlier value and the window
    // still opens.
    ui::runAction(prompt_, [&] {
        LogonPolicyContext ctx = policyContext();
        attemptLimit_ = policy_->prepareLogonWindow(ctx);
    });
    // Taken after all the defaults above are in place, since onCancel() puts these two values
    // back.
    rememberedPeriod_ = period();
    rememberedCycle_ = cycle();
    QDialog::showEvent(e);
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == editPeriod_ && key->key() == Qt::Key_PageUp) {
            shiftPeriod(1);
            return true;
        }
        if (watched == editPeriod_ && key->key() == Qt::Key_PageDown) {
            shiftPeriod(-1);
            return true;
        }
        // Enter moves to the next field. Returning true keeps the key from the dialog, whose
        // default button would otherwise start the logon from a half-filled form.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && (watched == editUser_ || watched == editPwd_)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // Queued so that it runs after the line edit has handled the press; that handling places
        // the cursor and would drop a selection made now.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && watched == editPeriod_ && isVisible() && !closing_) {
        // Switching to another window or opening a popup also takes the focus, but the user has
        // not left the field, so no period error is due.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            periodLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLogin::onUserTextEdited(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText() moves the cursor to the end; without restoring it, typing in the middle of an
        // id would continue at its end.
        const int pos = editUser_->cursorPosition();
        editUser_->setText(upper);
        editUser_->setCursorPosition(pos);
    }
    ui::runAction(prompt_, [&] {
        // Looked up after each edit. An id without a recorded period leaves the period and cycle
        // as they are.
        if (const auto last = service_.logon().lastPeriodOf(upper.trimmed())) {
            editPeriod_->setText(last->period);
            editCycle_->setCurrentText(last->cycle);
        }
    });
}

// Warns without holding the focus; closeCheck() is what stops a logon. In 202513 the month part is
// 13 and is reported; 2025 has no month part, which converts to 0 and is reported too.
void TFormLogin::periodLeft()
{
    const int month = period().mid(4, 2).toInt();
    if (month < 1 || month > 12)
        prompt_.error(QStringLiteral("Invalid Period !"));
}

void TFormLogin::shiftPeriod(int months)
{
    editPeriod_->setText(ShiftPeriod(period(), months));
}

// leaving_ must be set before done(), or closeCheck() would try to log on with the current
// entries.
void TFormLogin::onLogout()
{
    leaving_ = true;
    done(QDialog::Rejected);
}

// The old period and cycle go back before closing because run() copies both fields to the session
// even when nobody logged on.
void TFormLogin::onCancel()
{
    leaving_ = true;
    editPeriod_->setText(rememberedPeriod_);
    editCycle_->setCurrentText(rememberedCycle_);
    done(QDialog::Rejected);
}

void TFormLogin::onLogin()
{
    ui::runAction(prompt_, [&] {
        const QString typedCycle = cycle();
        QStringList codes;
        for (int i = 0; i < editCycle_->count(); ++i)
            codes << editCycle_->itemText(i);
        // The comparison is exact: a typed lower-case m is refused, and so is 3 when weekly cycles
        // are disabled. This return comes before the attempt counter, so it costs no try.
        if (!codes.contains(typedCycle)) {
            prompt_.error(typedCycle + QStringLiteral(" cycle is not a valid value."));
            return;
        }

        const QString id = userId();
        // A policy's refusals before any password is looked at are errors:
        // the window stays open and the try is not counted.
        LogonPolicyContext ctx = policyContext();
        policy_->admitUser(ctx, id);
        if (policy_->passwordChangeFirst(ctx, id))
            changePassword();
        // A first logon, or one after the password expired, changes the
        // password before it is checked.
        if (service_.logon().passwordChangeDue(id))
            changePassword();
        // A company without a master password gets one from its master
        // user before anything is checked against it.
        if (service_.logon().masterPasswordToSet(id) && !setFirstMasterPassword())
            return;

        // Read only now because the password dialogs above replace the text of editPwd_; an
        // earlier copy would have the old password judged.
        const QString typed = editPwd_->text();
        try {
            // The verdict is kept with the password it was given for, so that closeCheck(), called
            // through done(), can tell whether it still applies.
            pending_ = policy_->judgeCredential(ctx, service_.logon().identify(id, typed), attemptLimit_);
            pendingPassword_ = typed;
            done(QDialog::Accepted);
            return;
        } catch (const LogonRefused& refused) {
            // Kept here rather than at the boundary: a refused credential
            // counts as an attempt and may end the logon; a silent refusal
            // (already answered) shows nothing.
            if (!refused.message().isEmpty())
                prompt_.error(refused.message());
        }
        // With a limit of 3, the first two refusals raise attempts_ to 2 and 3, and the third
        // finds 3 >= 3 and closes the dialog. leaving_ lets that close pass without another logon.
        if (attempts_ >= attemptLimit_) {
            leaving_ = true;
            editUser_->clear();
            done(QDialog::Rejected);
        }
        ++attempts_;
    });
}

// Returns nothing, so onLogin() goes on with whatever then stands in editPwd_. If the policy or
// the target lookup refuses the user, the password dialog does not open and the entry is
// unchanged.
void TFormLogin::changePassword()
{
    PasswordTarget target;
    if (!ui::runAction(prompt_, [&] {
        // Whoever "&Login" refuses before a password is looked at may not
        // try passwords here either.
        LogonPolicyContext ctx = policyContext();
        policy_->admitUser(ctx, userId());
        target = service_.logon().changePasswordTarget(userId());
    }))
        return;
    TFormPassword dlg(session_.database(), prompt_, this);
    dlg.setChangeMode(true);
    dlg.setUserFlag(target.kind != PasswordTarget::Kind::Master);
    dlg.setTarget(target);
    dlg.setPasswordMethod(session_.PasswordMethod);
    dlg.setSession(&session_);
    dlg.setPolicy(policy_);
    dlg.setLoginId(userId());
    dlg.exec();
    editPwd_->setText(dlg.newPassword());
}

// A false result makes onLogin() stop without counting a try. On success the new password is put
// in editPwd_, where onLogin() reads it next, so the user need not type it again.
bool TFormLogin::setFirstMasterPassword()
{
    db::Database& db = session_.database();
    TFormNewPassword dlg(QStringLiteral("Company Master Password"),
                         QStringLiteral("This company has no master password yet. Please set it now; user MASTER "
                                        "logs on with it from now on."),
                         [&db](const QString& password, const QString& confirm) {
                             // Run by the dialog with both entries, so storing the password
                             // happens while it is still open. db is captured by reference, which
                             // holds because exec() returns before this function does.
                             SetFirstMasterPassword(db, password, confirm, PasswordHasher(common::settings()));
                         },
                         prompt_, this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    editPwd_->setText(dlg.password());
    prompt_.info(QStringLiteral("Master password has been changed "));
    return true;
}

// Replaces QDialog::done(), which Escape and the window's close button also reach through
// reject(). The requested result is ignored: Accepted is reported only if closeCheck() logged the
// user on.
void TFormLogin::done(int r)
{
    Q_UNUSED(r);
    if (closing_) {
        QDialog::done(loggedOn_ ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    // Stays false if closeCheck() throws, so an error on the way keeps the dialog open and the
    // user logged off.
    bool allow = false;
    if (!ui::runAction(prompt_, [&] {
        allow = closeCheck();
    })) {
        loggedOn_ = false;
    }
    // Dropped after every check, passed or not, so a verdict cannot serve a later close.
    pending_.reset();
    pendingPassword_.clear();
    if (!allow)
        return;
    // Set before hiding the window: the period field loses focus as it goes, and eventFilter()
    // must not report a period then. A further done() call also skips the check.
    closing_ = true;
    btnCancel_->setVisible(false);
    QDialog::done(loggedOn_ ? QDialog::Accepted : QDialog::Rejected);
}

// Decides whether the dialog may close and, unless the user is leaving, carries out the logon.
// Refusals are handled inside; errors from the date format, the employee filter or the notices go
// up to done().
bool TFormLogin::closeCheck()
{
    printerFound_ = true;
    loggedOn_ = false;
    bool allow = false;

    // A blank cycle stops a logon here, but a user who is leaving sees the message and still gets
    // out.
    if (cycle().trimmed().isEmpty()) {
        prompt_.error(QStringLiteral("Invalid blank Login cycle!"));
        if (!leaving_) {
            showNotices();
            return false;
        }
    }

    if (leaving_) {
        allow = true;
    } else if (!IsLoginPeriod(period())) {
        // Every later step reads the period; an unreadable one stops here.
        prompt_.error(QStringLiteral("Invalid Period !"));
    } else {
        LogonRequest request;
        request.userId = userId();
        request.password = editPwd_->text();
        request.period = period();
        request.cycle = cycle();
        request.rememberedUser = rememberedUser_;
        // The verdict from onLogin() counts only while the user id and password are the ones it
        // was given for; if either differs, the policy judges again below.
        const bool samePending = pending_ && pending_->userId == request.userId && pendingPassword_ == request.password;
        // Any other error (a stored profile that cannot be used, say) is
        // shown and refuses the logon; the date format and the notices
        // still follow.
        ui::runAction(prompt_, [&] {
            try {
                // Closed without "&Login" having judged these entries: the
                // policy judges them now, as "&Login" would.
                if (!samePending) {
                    LogonPolicyContext ctx = policyContext();
                    pending_ = policy_->judgeAtClose(ctx, service_.logon(), request.userId, request.password, attemptLimit_);
                }
                const LogonResult result = service_.logOn(request, pending_ ? &*pending_ : nullptr);
                printerFound_ = result.printerFound;
                loggedOn_ = true;
                allow = true;
            } catch (const LogonRefused& refused) {
                // Kept here rather than at the boundary: a refusal puts the
                // user back on the field it names, and the dialog stays open
                // for another attempt.
                if (!refused.message().isEmpty())
                    prompt_.error(refused.message());
                if (refused.restoreUserId())
                    editUser_->setText(rememberedUser_);
                if (refused.focus() == LogonRefused::Focus::UserId)
                    editUser_->setFocus();
                else if (refused.focus() == LogonRefused::Focus::Password)
                    editPwd_->setFocus();
            }
        });
    }

    // Reached whether the logon succeeded, failed or was skipped; only the blank-cycle return
    // above bypasses it.
    service_.applyCompanyDateFormat(period());
    // A filter that fails ends the logon: done() takes it as not logged on.
    if (loggedOn_)
        ApplyLoginEmployeeFilter();
    else if (attempts_ > attemptLimit_)
        allow = true;
    showNotices();
    return allow;
}

void TFormLogin::showNotices()
{
    for (const QString& notice : service_.logon().printerNotices(printerFound_))
        prompt_.info(notice);
}

void TFormLogin::ApplyLoginEmployeeFilter()
{
    // The host is passed in relogin mode only; a first logon passes null.
    service_.applyLoginEmployeeFilter(period(), editPwd_->text(), relogin_ ? reloginHost_ : nullptr);
}

bool TFormLogin::run()
{
    // A logout or cancel leaves this flag set. Without the reset, the next run would close without
    // attempting a logon.
    leaving_ = false;
    exec();
    // An incomplete period, such as 2025 left in the field at logout, does not overwrite the
    // session's period. The cycle below is copied without such a test.
    if (IsLoginPeriod(period()))
        session_.setPeriod(period());
    session_.EditCycle = cycle();
    return loggedOn_;
}

bool RunLoginDialog(TFormLogin& dialog)
{
    return dialog.run();
}

} // namespace velto::shell
