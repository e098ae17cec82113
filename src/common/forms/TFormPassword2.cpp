#include "common/forms/TFormPassword2.h"

#include "common/session/settings_file.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sodium.h>

namespace velto::common {

bool VerifySuperUserPassword(const QString& typed)
{
    const QByteArray hash = settings().value(QStringLiteral("SECURITY"), QStringLiteral("SUPER_USER_PASSWORD")).toUtf8();
    const QByteArray pw = typed.toUtf8();
    if (hash.isEmpty() || pw.isEmpty() || sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), (unsigned long long)pw.size()) == 0;
}

TFormPassword2::TFormPassword2(ui::Prompt& prompt, QWidget* parent) : QDialog(parent), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormPassword2"));
    setWindowTitle(QStringLiteral("Enter Super User Password"));
    auto* layout = new QVBoxLayout(this);
    warning_ = new QLabel(QStringLiteral("Warning. The records will be permanently deleted \r\nif you decide to proceed it."),
                          this);
    warning_->setObjectName(QStringLiteral("Label1"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("MaskEdit1"));
    edit_->setMaxLength(12);
    edit_->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addWidget(warning_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
    connect(ok, &QPushButton::clicked, this, &TFormPassword2::onOk);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPassword2::setWarning(const QString& text) { warning_->setText(text); }

void TFormPassword2::onOk()
{
    if (VerifySuperUserPassword(edit_->text())) {
        result_ = QStringLiteral("T");
    } else {
        result_ = QStringLiteral("F");
        prompt_.info(QStringLiteral("Invalid Password!"));
    }
    edit_->clear();
    accept();
}

bool ConfirmSuperUserPassword(ui::Prompt& prompt, const QString& warning, QWidget* parent)
{
    TFormPassword2 dialog(prompt, parent);
    if (!warning.isEmpty())
        dialog.setWarning(warning);
    dialog.exec();
    return dialog.result() == QLatin1String("T");
}

} // namespace velto::common
