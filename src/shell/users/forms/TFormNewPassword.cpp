#include "shell/users/forms/TFormNewPassword.h"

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
    auto makeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
        return e;
    };
    editNew_ = makeEdit("EditNewPassword");
    editConfirm_ = makeEdit("EditConfirmPassword");
    btnOk_ = new QPushButton(QStringLiteral("OK"), this);
    btnOk_->setObjectName(QStringLiteral("BtnOK"));
    btnOk_->setDefault(true);
    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("BtnClose"));
    connect(btnOk_, &QPushButton::clicked, this, &TFormNewPassword::onOk);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("New Password  (Min 6 Digits)"), this), 0, 0);
    grid->addWidget(editNew_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password ( Min 6 Digits)"), this), 1, 0);
    grid->addWidget(editConfirm_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(grid);
    layout->addLayout(buttons);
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
