#include "payeditor/forms/TFormPayRemark.h"

#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

TFormPayRemark::TFormPayRemark(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , prompt_(prompt)
{
    setObjectName(QStringLiteral("FormPayRemark"));
    setWindowTitle(QStringLiteral("Message"));
    editor_.EnsureRemarkRow();
    remark_ = new QLineEdit(editor_.remark(), this);
    remark_->setObjectName(QStringLiteral("wwDBEdit1"));
    remark_->setMaxLength(60);
    amount_ = new QLineEdit(editor_.remarkAmount().toString(2), this);
    amount_->setObjectName(QStringLiteral("wwDBEdit2"));
    amount_->setAlignment(Qt::AlignRight);
    amountLabel_ = new QLabel(QStringLiteral("Amount"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Remark"), remark_);
    form->addRow(amountLabel_, amount_);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    remark_->setFocus();
}

void TFormPayRemark::hideAmount()
{
    amountLabel_->hide();
    amount_->hide();
}

void TFormPayRemark::done(int result)
{
    bool written = false;
    ui::runAction(prompt_, [&] {
        const Money amount = amount_->text().trimmed().isEmpty() ? Money() : Money::parseOrThrow(amount_->text().trimmed());
        editor_.WriteRemark(remark_->text(), amount);
        written = true;
    });
    // A mistyped amount keeps the window open to be mended.
    if (written)
        QDialog::done(result);
}

} // namespace velto::payrun
