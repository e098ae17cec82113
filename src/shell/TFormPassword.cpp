#include "shell/TFormPassword.h"

#include "common/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"
#include "shell/password_store.h"

#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::shell {

QString StoredMasterPassword(db::Database& db, qint64 payPara1Rid)
{
    if (payPara1Rid > 0)
        return db::Query::scalar(db, QStringLiteral("SELECT MASTER FROM PAYPARA1 WHERE RID = :RID"),
                                 {{QStringLiteral("RID"), payPara1Rid}})
            .asString();
    db::Query q(db, QStringLiteral("SELECT MASTER FROM PAYPARA1 ORDER BY YEAR DESC"));
    for (q.open(); !q.eof(); q.next()) {
        const QString m = q.text(QStringLiteral("MASTER"));
        if (!m.trimmed().isEmpty())
            return m;
    }
    return QString();
}

bool MatchesMasterPassword(db::Database& db, const QString& typed, const QString& passwordMethod, qint64 payPara1Rid)
{
    // An empty master password opens nothing.
    if (typed.isEmpty())
        return false;
    return VerifyStoredPassword(StoredMasterPassword(db, payPara1Rid), typed, passwordMethod);
}

void StoreMasterPassword(db::Database& db, const QString& plain)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET MASTER = :M"), {{QStringLiteral("M"), HashPassword(plain)}});
}

TFormPassword::TFormPassword(db::Database& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("FormPassword"));
    setModal(true);

    labelOld_ = new QLabel(QStringLiteral("Old Password "), this);
    labelOld_->setObjectName(QStringLiteral("LabelOld"));
    labelNew_ = new QLabel(QStringLiteral("New Password  (Min 6 Digits)"), this);
    labelNew_->setObjectName(QStringLiteral("LabelNew"));
    labelConfirm_ = new QLabel(QStringLiteral("Confirm Password ( Min 6 Digits)"), this);
    labelConfirm_->setObjectName(QStringLiteral("LabelConfirm"));

    auto makeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    editOld_ = makeEdit("EditOldPassword");
    editNew_ = makeEdit("EditNewPassword");
    editConfirm_ = makeEdit("EditConfirmPassword");

    btnOk_ = new QPushButton(QStringLiteral("OK"), this);
    btnOk_->setObjectName(QStringLiteral("BtnOK"));
    btnOk_->setDefault(true);
    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("BtnClose"));
    connect(btnOk_, &QPushButton::clicked, this, &TFormPassword::onOk);
    connect(btnClose_, &QPushButton::clicked, this, &TFormPassword::onClose);

    auto* grid = new QGridLayout;
    grid->addWidget(labelOld_, 0, 0);
    grid->addWidget(editOld_, 0, 1);
    grid->addWidget(labelNew_, 1, 0);
    grid->addWidget(editNew_, 1, 1);
    grid->addWidget(labelConfirm_, 2, 0);
    grid->addWidget(editConfirm_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QString TFormPassword::newPassword() const
{
    return editNew_->text();
}

QString TFormPassword::targetTable() const
{
    switch (target_.kind) {
    case PasswordTarget::Kind::User: return QStringLiteral("PASS");
    case PasswordTarget::Kind::SystemControl: return QStringLiteral("SYSCONT");
    case PasswordTarget::Kind::Master: break;
    }
    return QStringLiteral("PAYPARA1");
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

    const db::Value minimum = db::Query::scalar(db_, QStringLiteral("SELECT MIN_PASSWORD FROM PAYPARA"));
    if (!minimum.isNull()) {
        qint64 n = minimum.asInt();
        if (n < 8) {
            n = 8;
            db::Query::run(db_, QStringLiteral("UPDATE PAYPARA SET MIN_PASSWORD = :N"), {{QStringLiteral("N"), n}});
        }
        labelNew_->setText(QStringLiteral("New Password (Min %1 Digits)").arg(n));
        labelConfirm_->setText(QStringLiteral("Confirm Password (Min %1 Digits)").arg(n));
    }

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

bool TFormPassword::oldMatchesTarget(const QString& typed) const
{
    if (target_.kind == PasswordTarget::Kind::Master)
        return MatchesMasterPassword(db_, typed, method_, target_.rid);
    const QString stored =
        db::Query::scalar(db_, QStringLiteral("SELECT PASSWORD FROM %1 WHERE RID = :RID").arg(targetTable()),
                          {{QStringLiteral("RID"), target_.rid}})
            .asString();
    return !typed.isEmpty() && VerifyStoredPassword(stored, typed, method_);
}

bool TFormPassword::oldMatchesMaster(const QString& typed, bool withAlternative) const
{
    return MatchesMasterPassword(db_, typed, method_, target_.kind == PasswordTarget::Kind::Master ? target_.rid : 0) ||
           MatchesSecret(typed, MaintenancePassword()) ||
           (withAlternative && MatchesSecret(typed, MasterPasswordAlternative()));
}

void TFormPassword::oldPasswordLeft()
{
    const QString typed = editOld_->text();
    const bool ok = userFlag_ ? oldMatchesTarget(typed) : oldMatchesMaster(typed, true);
    if (!ok)
        ui::prompt().info(QStringLiteral("Invalid Password !"));
}

void TFormPassword::confirmLeft()
{
    if (editNew_->text() != editConfirm_->text())
        ui::prompt().info(QStringLiteral("Password mismatch, please re-enter "));
}

void TFormPassword::onOk()
{
    const QString oldText = editOld_->text();
    const QString newText = editNew_->text();
    if (change_) {
        if (newText.size() < 6 || editConfirm_->text().size() < 6) {
            ui::prompt().error(QStringLiteral("Please input Password with Minimum 6 digits!"));
            return;
        }
        if (userFlag_) {
            if (oldMatchesTarget(oldText) && newText == editConfirm_->text()) {
                db::Transaction tx(db_);
                const bool isPass = target_.kind == PasswordTarget::Kind::User;
                db::Query::run(db_,
                               isPass ? QStringLiteral("UPDATE PASS SET PASSWORD = :P, APPLYPWD = 'T' WHERE RID = :RID")
                                      : QStringLiteral("UPDATE SYSCONT SET PASSWORD = :P WHERE RID = :RID"),
                               {{QStringLiteral("P"), HashPassword(newText)}, {QStringLiteral("RID"), target_.rid}});
                if (isPass) {
                    if (session_)
                        session_->LogonPassword = newText;
                    const qint64 renew =
                        db::Query::scalar(db_, QStringLiteral("SELECT RENEW_PERIOD FROM PASS WHERE RID = :RID"),
                                          {{QStringLiteral("RID"), target_.rid}})
                            .asInt();
                    if (renew > 0) {
                        const QDate today = QDate::currentDate();
                        db::Query::run(db_,
                                       QStringLiteral("UPDATE PASS SET EFF_DATE = :E, EXPIRED_DATE = :X, [LOCK] = 'F' "
                                                      "WHERE RID = :RID"),
                                       {{QStringLiteral("E"), today},
                                        {QStringLiteral("X"), today.addMonths(int(renew))},
                                        {QStringLiteral("RID"), target_.rid}});
                    }
                }
                tx.commit();
                ui::prompt().info(QStringLiteral("User password has been changed "));
            }
        } else if (oldMatchesMaster(oldText, false) && newText == editConfirm_->text()) {
            db::Transaction tx(db_);
            StoreMasterPassword(db_, newText);
            tx.commit();
            if (session_)
                session_->LogonPassword = newText;
            ui::prompt().info(QStringLiteral("Master password has been changed "));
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
    if (oldMatchesMaster(typed, true)) {
        finish(QDialog::Accepted);
        return;
    }
    ui::prompt().error(QStringLiteral("Invalid Password !"));
    if (attempts_++ >= 3)
        finish(QDialog::Rejected);
}

} // namespace velto::shell
