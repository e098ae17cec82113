#include "common/forms/TFormGlobalUtil.h"

#include "common/records/retirement_age.h"
#include "common/session/session.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::common {

TFormGlobalUtil::TFormGlobalUtil(Session& session, ui::Prompt& prompt, QWidget* parent, QDate asOf)
    : QDialog(parent), session_(session), prompt_(prompt), asOf_(asOf)
{
    setObjectName(QStringLiteral("FormGlobalUtil"));
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    confirm_ = new QCheckBox(QStringLiteral("Confirm to update the retired age of %1?").arg(StatutoryRetirementOn(asOf_).age),
                             this);
    confirm_->setObjectName(QStringLiteral("CheckBox1"));
    auto* proceed = new QPushButton(QStringLiteral("Proceed"), this);
    proceed->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(confirm_);
    buttons->addStretch();
    buttons->addWidget(proceed);
    buttons->addWidget(close);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
    connect(proceed, &QPushButton::clicked, this, &TFormGlobalUtil::proceed);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGlobalUtil::proceed()
{
    if (!confirm_->isChecked())
        return;
    memo_->clear();
    ui::runAction(prompt_, [&] {
        UpdateRetirementAge(session_.database(), session_.auditTablesSource(), session_.userContext(),
                            session_.periodContext(), asOf_,
                            [this](const QString& line) { memo_->appendPlainText(line); });
    });
}

} // namespace velto::common
