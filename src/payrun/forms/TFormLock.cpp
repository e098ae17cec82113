#include "payrun/forms/TFormLock.h"

#include "common/session/session.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

TFormLock::TFormLock(common::Session& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , prompt_(prompt)
{
    setObjectName(QStringLiteral("FormLock"));
    setWindowTitle(QStringLiteral("Lock Period "));

    period_ = new QComboBox(this);
    period_->setObjectName(QStringLiteral("cbbPeriod"));
    period_->setEditable(true);
    period_->lineEdit()->setInputMask(QStringLiteral("000000;_"));
    for (const QString& choice : LockPeriodChoices(session_.EditPeriod))
        period_->addItem(choice.section(QLatin1Char('\t'), 0, 0));

    lock_ = new QCheckBox(QStringLiteral("Lock Period  ?"), this);
    lock_->setObjectName(QStringLiteral("chkLock"));
    lock_->setToolTip(QStringLiteral("Please ensure the LOCK Period is always turn on. Change the Period only\r\nto set the "
                                     "LOCK Period. UNLOCK Period will cause the system release\r\nthe LOCKING function for "
                                     "entire pay Period."));

    auto* note = new QLabel(QStringLiteral("Please ensure the LOCK Period is always turn on. Always edit the Period only\n"
                                           "to configure the LOCK Period. UNLOCK Period will causes the system release\n"
                                           "the LOCKING function for entire pay Period."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));

    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("BitBtn1"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Period"), period_);
    form->addRow(QString(), lock_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);

    before_ = ReadPeriodLock(session_.TableCoSetup());
    loading_ = true;
    period_->setCurrentIndex(-1);
    period_->setEditText(before_.lockPeriod);
    lock_->setChecked(before_.lock == QLatin1String("T"));
    loading_ = false;

    connect(period_, &QComboBox::editTextChanged, this, [this] {
        if (!loading_)
            edited_ = true;
    });
    connect(lock_, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            edited_ = true;
    });
    connect(close_, &QPushButton::clicked, this, &TFormLock::BitBtn1Click);
}

PeriodLock TFormLock::current() const
{
    return {lock_->isChecked() ? QStringLiteral("T") : QStringLiteral("F"), period_->currentText().trimmed()};
}

void TFormLock::BitBtn1Click()
{
    const PeriodLock now = edited_ ? current() : before_;
    const auto audit = [&] {
        AuditPeriodLockChange(session_.auditTablesSource(), session_.userContext(), session_.periodContext(), before_, now);
    };
    if (!ui::runAction(prompt_, audit))
        return;
    close();
}

void TFormLock::done(int r)
{
    const PeriodLock now = edited_ ? current() : before_;
    const bool ok = ui::runAction(prompt_, [&] {
        CheckPeriodLock(now);
        if (edited_)
            SavePeriodLock(session_.database(), session_.TableCoSetup(), now);
    });
    if (!ok)
        return;
    edited_ = false;
    before_ = now;
    QDialog::done(r);
}

} // namespace velto::payrun
