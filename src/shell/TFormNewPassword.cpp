#include "shell/TFormNewPassword.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::shell {

QLineEdit* MakePasswordEdit(QWidget* dialog, const char* name)
{
    auto* e = new QLineEdit(dialog);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

PasswordDialogFrame MakePasswordDialogFrame(QDialog* dialog, QWidget* heading)
{
    PasswordDialogFrame f;
    f.ok = new QPushButton(QStringLiteral("OK"), dialog);
    f.ok->setObjectName(QStringLiteral("BtnOK"));
    f.ok->setDefault(true);
    f.close = new QPushButton(QStringLiteral("&Close"), dialog);
    f.close->setObjectName(QStringLiteral("BtnClose"));
    f.grid = new QGridLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(f.ok);
    buttons->addWidget(f.close);
    auto* layout = new QVBoxLayout(dialog);
    if (heading)
        layout->addWidget(heading);
    layout->addLayout(f.grid);
    layout->addLayout(buttons);
    return f;
}

TFormNewPassword::TFormNewPassword(const QString& caption, const QString& heading, Accept accept, ui::Prompt& prompt,
                                   QWidget* parent)
    : QDialog(parent), accept_(std::move(accept)), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormNewPassword"));
    setWindowTitle(caption);
    setModal(true);

    auto* text = new QLabel(heading, this);
    text->setObjectName(QStringLiteral("LabelHeading"));
    text->setWordWrap(true);
    editNew_ = MakePasswordEdit(this, "EditNewPassword");
    editConfirm_ = MakePasswordEdit(this, "EditConfirmPassword");
    for (QLineEdit* e : {editNew_, editConfirm_})
        e->setMaxLength(20);
    const PasswordDialogFrame frame = MakePasswordDialogFrame(this, text);
    btnOk_ = frame.ok;
    btnClose_ = frame.close;
    connect(btnOk_, &QPushButton::clicked, this, &TFormNewPassword::onOk);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    frame.grid->addWidget(new QLabel(QStringLiteral("New Password  (Min 6 Digits)"), this), 0, 0);
    frame.grid->addWidget(editNew_, 0, 1);
    frame.grid->addWidget(new QLabel(QStringLiteral("Confirm Password ( Min 6 Digits)"), this), 1, 0);
    frame.grid->addWidget(editConfirm_, 1, 1);
    editNew_->setFocus();
}

void TFormNewPassword::onOk()
{
    const QString typed = editNew_->text();
    if (!ui::runAction(prompt_, [&] {
        accept_(typed, editConfirm_->text());
    })) {
        editNew_->setFocus();
        return;
    }
    accepted_ = typed;
    accept();
}

} // namespace velto::shell
