#include "payrun/forms/TFormInit_spe.h"

#include "common/session/session.h"
#include "payrun/pay_run_start.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velto::payrun {

TFormInit_spe::TFormInit_spe(RunFormContext ctx, bool claimCycles, QWidget* parent)
    : RunFormBase(std::move(ctx), parent)
{
    common::Session& s = ctx_.session;
    setObjectName(QStringLiteral("FormInit_spe"));
    setWindowTitle(QStringLiteral("Process Special Run") + QStringLiteral(" for Period ") + s.EditPeriod);

    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("Code"));
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("BONUS_PAYMENT"));
    method_->addItem(QStringLiteral("By Old Base Salary Percentage"), 1);
    method_->addItem(QStringLiteral("By Current Base Salary Percentage"), 2);
    method_->addItem(QStringLiteral("By Fixed Amount"), 3);
    amountLabel_ = new QLabel(QStringLiteral("Percentage "), this);
    amount_ = new QLineEdit(QStringLiteral("0.00"), this);
    amount_->setObjectName(QStringLiteral("BONUS_AMT"));
    payPeriod_ = new QComboBox(this);
    payPeriod_->setObjectName(QStringLiteral("cboPayPeriod"));
    payPeriod_->addItems({QStringLiteral("Mid Month"), QStringLiteral("End Month"), QStringLiteral("Separately")});
    if (claimCycles)
        payPeriod_->addItems({QStringLiteral("1st Claim"), QStringLiteral("2nd Claim")});
    payPeriod_->setCurrentText(QStringLiteral("Separately"));
    funds_ = new QComboBox(this);
    funds_->setObjectName(QStringLiteral("cboFunds"));
    funds_->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    paymentMode_ = new QComboBox(this);
    paymentMode_->setObjectName(QStringLiteral("cboPaymentMode"));
    paymentMode_->addItem(QStringLiteral("DEFAULT"), QStringLiteral("D"));
    paymentMode_->addItem(QStringLiteral("CHEQUE"), QStringLiteral("CHEQ"));
    paymentMode_->addItem(QStringLiteral("CASH"), QStringLiteral("CASH"));
    removeZero_ = new QCheckBox(QStringLiteral("Remove Zero Value?"), this);
    removeZero_->setObjectName(QStringLiteral("chkRemoveZero"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), code_);
    form->addRow(QStringLiteral("Payment method"), method_);
    form->addRow(amountLabel_, amount_);
    form->addRow(QStringLiteral("Pay Period"), payPeriod_);
    form->addRow(QStringLiteral("Contribute Community Funds ?"), funds_);
    form->addRow(QStringLiteral("Salary Payment Mode?"), paymentMode_);
    form->addRow(removeZero_);

    process_ = new QPushButton(QStringLiteral("&Process"), this);
    process_->setObjectName(QStringLiteral("BitBtn1"));
    process_->setDefault(true);
    clear_ = new QPushButton(QStringLiteral("&Clear Record"), this);
    clear_->setObjectName(QStringLiteral("BitBtnClear"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    clear_->setVisible(ctx_.mayClear);

    bool year = true;
    ui::runAction(ctx_.prompt, [&] { year = HasYearParameters(s.TableCoSetup(), s.PeriodYear); });
    if (!year) {
        ctx_.prompt.info(QStringLiteral("Database Year not defined ! "));
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    SpecialFundsChoice funds;
    ui::runAction(ctx_.prompt, [&] { funds = SpecialFundsChoiceFor(s.database(), s.EditPeriod); });
    funds_->setCurrentIndex(funds.contribute ? 0 : 1);
    fundsLocked_ = funds.locked;
    payPeriodChanged();

    connect(method_, &QComboBox::currentIndexChanged, this, [this] {
        amountLabel_->setText(method_->currentData().toInt() == 3 ? QStringLiteral("Fixed Amount")
                                                                  : QStringLiteral("Percentage "));
    });
    connect(payPeriod_, &QComboBox::currentIndexChanged, this, &TFormInit_spe::payPeriodChanged);
    connect(process_, &QPushButton::clicked, this, &TFormInit_spe::BitBtn1Click);
    connect(clear_, &QPushButton::clicked, this, &TFormInit_spe::BitBtnClearClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormInit_spe::payPeriodChanged()
{
    funds_->setEnabled(!fundsLocked_ && payPeriod_->currentText() == QLatin1String("Separately"));
}

SpecialRunChoices TFormInit_spe::choices() const
{
    SpecialRunChoices c;
    c.code = code_->text().trimmed();
    c.paymentMethod = method_->currentData().toInt();
    c.amount = Money::parse(amount_->text()).value_or(Money());
    c.payPeriod = payPeriod_->currentText();
    c.contributeFunds = funds_->currentIndex() == 0;
    c.salaryPaymentMode = paymentMode_->currentData().toString();
    c.removeZeroValues = removeZero_->isChecked();
    return c;
}

void TFormInit_spe::BitBtn1Click()
{
    const SpecialRunChoices c = choices();
    ui::runAction(ctx_.prompt, [&] {
        RunStart r = runStart();
        lastResult_ = RunSpecial(r, c);
    });
    endRun();
    accept();
}

void TFormInit_spe::BitBtnClearClick()
{
    const SpecialRunChoices c = choices();
    common::Session& s = ctx_.session;
    if (!ui::runAction(ctx_.prompt, [&] { CheckSpecialClearCode(s.database(), s.PeriodYear, c.code); }))
        return;
    if (ctx_.prompt.ask(QStringLiteral("Are you sure to clear ") + c.code + QStringLiteral(" Record ?"),
                        {ui::Button::Yes, ui::Button::No}, ui::Button::Yes, ui::Icon::Information)
        != ui::Button::Yes) {
        reject();
        return;
    }
    SpecialClearOutcome out;
    ui::runAction(ctx_.prompt, [&] {
        RunStart r = runStart();
        out = ClearSpecial(r, c);
    });
    endRun();
    if (!out.notice.isEmpty())
        ctx_.prompt.info(out.notice);
    accept();
}

} // namespace velto::payrun
