#include "shell/users/forms/TFormPassParameters.h"

#include "platform/error.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velto::shell {

namespace {

QSpinBox* policySpinBox(QWidget* parent, const char* name, int max)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, max);
    return s;
}

QWidget* policyRowWithNotes(QWidget* parent, QWidget* box, const QString& before, const QString& after)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    if (!before.isEmpty())
        h->addWidget(new QLabel(before, row));
    h->addWidget(box);
    if (!after.isEmpty())
        h->addWidget(new QLabel(after, row));
    h->addStretch(1);
    return row;
}

} // namespace

PasswordParameterPage::PasswordParameterPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PagePasswordParameter"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    editAttempt_ = new QLineEdit(this);
    editAttempt_->setObjectName(QStringLiteral("EditAttempt"));
    editAttempt_->setMaxLength(8);
    editAttempt_->setValidator(new QIntValidator(0, 99999999, editAttempt_));
    form->addRow(QStringLiteral("No of tries "), editAttempt_);
    spinMinPassword_ = policySpinBox(this, "SpinMinPassword", MaxMinPassword);
    form->addRow(QStringLiteral("Minimum Password Characters"),
                 policyRowWithNotes(this, spinMinPassword_, QString(), QStringLiteral("(Min 6  to Max 16  Characters)")));
    spinRenew_ = policySpinBox(this, "SpinRenewMaster", MaxRenewMonths);
    form->addRow(QStringLiteral("Renew Password every "),
                 policyRowWithNotes(this, spinRenew_, QStringLiteral("(Master Userid)"), QStringLiteral("Months")));
    editExpired_ = new QLineEdit(this);
    editExpired_->setObjectName(QStringLiteral("EditExpiredDate"));
    editExpired_->setReadOnly(true);
    form->addRow(QStringLiteral("Password Expired Date"), editExpired_);
    spinReuse_ = policySpinBox(this, "SpinReuse", MaxReuseCycles);
    form->addRow(QStringLiteral("Re use of password after  "),
                 policyRowWithNotes(this, spinReuse_, QString(), QStringLiteral("specified no of cycle")));
    spinReuseDays_ = policySpinBox(this, "SpinReuseDays", 9999);
    form->addRow(QString(), policyRowWithNotes(this, spinReuseDays_, QString(), QStringLiteral("specified no of Days")));

    groupSetting_ = new QGroupBox(QStringLiteral("Password Setting"), this);
    groupSetting_->setObjectName(QStringLiteral("GroupPasswordSetting"));
    auto* g = new QVBoxLayout(groupSetting_);
    auto check = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), groupSetting_);
        c->setObjectName(QLatin1String(name));
        g->addWidget(c);
        return c;
    };
    chkUpper_ = check("ChkUpperCase", "at least 1 digit upper case character?");
    chkLower_ = check("ChkLowerCase", "at least 1 digit lowercase character?");
    chkNumeric_ = check("ChkNumeric", "at least 1 digit numeric?");
    chkSpecial_ = check("ChkSpecialChar", "at least 1 digit special character?");
    editValidChars_ = new QLineEdit(groupSetting_);
    editValidChars_->setObjectName(QStringLiteral("EditValidChars"));
    editValidChars_->setMaxLength(40);
    editValidChars_->setToolTip(QStringLiteral("Password must contains at least one Special characters"));
    g->addWidget(editValidChars_);
    chkPersonal_ = check("ChkPersonalInfo", "Password cannot based on personal info?");
    chkSequential_ = check("ChkSequential", "Password cannot be numeric sequential as last password?.");
    outer->addWidget(groupSetting_);
    outer->addStretch(1);

    connect(spinRenew_, &QSpinBox::editingFinished, this, &PasswordParameterPage::renewLeft);
    connect(spinMinPassword_, &QSpinBox::valueChanged, this, &PasswordParameterPage::minPasswordChanged);
}

void PasswordParameterPage::load(const PasswordParameters& p)
{
    loaded_ = p;
    const QSignalBlocker block(spinMinPassword_);
    editAttempt_->setText(QString::number(p.attempts));
    spinMinPassword_->setValue(p.minPassword);
    spinRenew_->setValue(p.renewMonths);
    editExpired_->setText(p.masterExpires.isValid() ? p.masterExpires.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    spinReuse_->setValue(p.reuseCycles);
    spinReuseDays_->parentWidget()->setVisible(p.reuseDays.has_value());
    spinReuseDays_->setValue(p.reuseDays.value_or(0));
    groupSetting_->setVisible(p.hasCharacterRules);
    chkUpper_->setChecked(p.upperCase);
    chkLower_->setChecked(p.lowerCase);
    chkNumeric_->setChecked(p.numeric);
    chkSpecial_->setChecked(p.specialChar);
    editValidChars_->setText(p.validChars);
    chkPersonal_->setChecked(p.notPersonalInfo);
    chkSequential_->setChecked(p.notSequential);
}

void PasswordParameterPage::renewLeft()
{
    loaded_.masterExpires = MasterPasswordExpiry(QDate::currentDate(), spinRenew_->value(), loaded_.masterExpires);
    editExpired_->setText(loaded_.masterExpires.isValid() ? loaded_.masterExpires.toString(QStringLiteral("dd/MM/yyyy"))
                                                          : QString());
}

PasswordParameters PasswordParameterPage::values() const
{
    PasswordParameters p = loaded_;
    bool ok = true;
    p.attempts = editAttempt_->text().trimmed().isEmpty() ? 0 : editAttempt_->text().trimmed().toInt(&ok);
    if (!ok)
        throw InputError(QStringLiteral("No of tries must be a whole number."));
    p.minPassword = spinMinPassword_->value();
    p.renewMonths = spinRenew_->value();
    p.reuseCycles = spinReuse_->value();
    if (p.reuseDays)
        p.reuseDays = spinReuseDays_->value();
    p.upperCase = chkUpper_->isChecked();
    p.lowerCase = chkLower_->isChecked();
    p.numeric = chkNumeric_->isChecked();
    p.specialChar = chkSpecial_->isChecked();
    p.validChars = editValidChars_->text();
    p.notPersonalInfo = chkPersonal_->isChecked();
    p.notSequential = chkSequential_->isChecked();
    return p;
}

} // namespace velto::shell
