/*
 * Builds the mid-month advance dialog and runs its two steps, processing and report. The
 * constructor fills the fields with starting percentages and codes, and choices() reads them back
 * as plain values. BitBtn1Click() passes one such set to both steps, and the report follows only
 * when processing went through.
 */
#include "payrun/forms/TFormAdvance.h"

#include "common/session/session.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/ui/boundary.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velto::payrun {

TFormAdvance::TFormAdvance(RunFormContext ctx, QWidget* parent)
    : RunFormBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("FormAdvance"));
    setWindowTitle(QStringLiteral("Mid Month Advance Dialog"));
    // The range keeps each percentage a whole number from 0 to 100, so choices() can pass the
    // values on without a check of its own.
    const auto spin = [this](const char* name, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setValue(value);
        return s;
    };
    // The members are plain pointers: each field is a child of the dialog, which deletes it.
    fwl_ = spin("spnFwl", 50);
    cpf_ = spin("spnCpf", 40);
    ep_ = spin("spnEp", 50);
    allowance_ = new QLineEdit(QStringLiteral("ADVS"), this);
    allowance_->setObjectName(QStringLiteral("edtAllowanceCode"));
    deduction_ = new QLineEdit(this);
    deduction_->setObjectName(QStringLiteral("edtDeductionCode"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mid Month Advance Percentage\r\nFor FWL worker"), fwl_);
    form->addRow(QStringLiteral("Mid Month Advance Percentage\r\nFor  worker with CPF contribution"), cpf_);
    form->addRow(QStringLiteral("Mid Month Advance Percentage\r\nFor  Employment Pass worker"), ep_);
    form->addRow(QStringLiteral("Allowance Code"), allowance_);
    form->addRow(QStringLiteral("Deduction Code"), deduction_);
    auto* process = new QPushButton(QStringLiteral("&Process"), this);
    process->setObjectName(QStringLiteral("BitBtn1"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(process);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(process, &QPushButton::clicked, this, &TFormAdvance::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Codes lose only their outer blanks. An empty field goes on as an empty code, which the service
// has to deal with.
MidMonthAdvanceChoices TFormAdvance::choices() const
{
    MidMonthAdvanceChoices c;
    c.fwlPercent = fwl_->value();
    c.cpfPercent = cpf_->value();
    c.employmentPassPercent = ep_->value();
    c.allowanceCode = allowance_->text().trimmed();
    c.deductionCode = deduction_->text().trimmed();
    return c;
}

void TFormAdvance::BitBtn1Click()
{
    // Taken once, so that the report is made with the very values the processing used, even if a
    // field changes in between.
    const MidMonthAdvanceChoices c = choices();
    // An employee that fails ends the processing and no report prints.
    const bool done = ui::runAction(ctx_.prompt, [&] { ProcessMidMonthAdvance(RunLogonOf(ctx_.session), c, progress()); });
    if (done)
        ui::runAction(ctx_.prompt, [&] { showPrepared(MidMonthAdvanceReport(RunLogonOf(ctx_.session), c)); });
}

} // namespace velto::payrun
