#include "cpf/forms/TRptParamPeriod.h"

#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

QLineEdit* periodParamEdit(QWidget* parent, const char* name, const char* pattern, const char* text)
{
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
    return e;
}

} // namespace

TRptParamPeriod::TRptParamPeriod(const QString& period, bool excludeFwl, QString& restrictedCycleCode,
                                 bool maintenanceUser, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , restrictedCycleCode_(restrictedCycleCode)
    , maintenanceUser_(maintenanceUser)
    , prompt_(prompt)
{
    setObjectName(QStringLiteral("RptParamPeriod"));
    setWindowTitle(QStringLiteral("CPF RETURN FOR PERIOD ") + period);

    auto* amounts = new QGroupBox(this);
    amounts->setObjectName(QStringLiteral("GroupBox1"));
    cpfInterest_ = periodParamEdit(amounts, "EditCPFInterest", R"(^\d{0,4}(\.\d{0,2})?$)", "0.00");
    fwlInterest_ = periodParamEdit(amounts, "EditFWLInterest", R"(^\d{0,4}(\.\d{0,2})?$)", "0.00");
    additionalFwl_ = periodParamEdit(amounts, "EditFWL", R"(^-?\d{0,5}(\.\d{0,2})?$)", "0.00");
    auto* amountForm = new QFormLayout(amounts);
    amountForm->addRow(QStringLiteral("Interest on CPF Contribution   "), cpfInterest_);
    amountForm->addRow(QStringLiteral("Interest on Foreign Worker Levy"), fwlInterest_);
    amountForm->addRow(QStringLiteral("Additional FWL"), additionalFwl_);

    // Always 1.00 in this mode, hidden.
    factor_ = periodParamEdit(this, "Edit1", R"(^\d{0,5}(\.\d{0,2})?$)", "1.00");
    factor_->hide();
    advice_ = periodParamEdit(this, "wwDBEditAdvice", R"(^\d{0,2}$)", "01");

    sort_ = new QComboBox(this);
    sort_->setObjectName(QStringLiteral("wwDBComboBoxCPFSort"));
    sort_->setEditable(true);
    sort_->addItems({QStringLiteral("CPF Account No"), QStringLiteral("Employee Name")});
    sort_->setCurrentIndex(1);

    excludeFwl_ = new QCheckBox(QStringLiteral("Exclude FWL payment ?"), this);
    excludeFwl_->setObjectName(QStringLiteral("CheckBox3"));
    excludeFwl_->setChecked(excludeFwl);
    duplex_ = new QCheckBox(QStringLiteral("Print Double Sized page?"), this);
    duplex_->setObjectName(QStringLiteral("chkDuplex"));
    special_ = new QCheckBox(QStringLiteral("Print Special Run only?"), this);
    special_->setObjectName(QStringLiteral("chkSpecial"));
    special_->hide();

    auto* generate = new QPushButton(QStringLiteral("&Generate"), this);
    generate->setObjectName(QStringLiteral("BitBtn2"));
    generate->setDefault(true);
    auto* printButton = new QPushButton(QStringLiteral("&Print"), this);
    printButton->setObjectName(QStringLiteral("BitBtn3"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    connect(generate, &QPushButton::clicked, this, &TRptParamPeriod::generate);
    connect(printButton, &QPushButton::clicked, this, &TRptParamPeriod::print);
    connect(close, &QPushButton::clicked, this, &TRptParamPeriod::cancel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Advice Code"), advice_);
    form->addRow(QStringLiteral("Sorted By"), sort_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(generate);
    buttons->addWidget(printButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(amounts);
    layout->addLayout(form);
    layout->addWidget(excludeFwl_);
    layout->addWidget(duplex_);
    layout->addWidget(special_);
    layout->addWidget(factor_);
    layout->addLayout(buttons);
}

bool TRptParamPeriod::amountsFilled()
{
    const std::pair<QLineEdit*, const char*> fields[] = {{cpfInterest_, "CPF interest cannot be blank ! "},
                                                         {fwlInterest_, "FWL interest cannot be blank ! "},
                                                         {additionalFwl_, "Additional FWL cannot be blank ! "}};
    for (const auto& [edit, message] : fields) {
        if (edit->text().trimmed().isEmpty()) {
            prompt_.error(QString::fromLatin1(message));
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void TRptParamPeriod::takeValues()
{
    choice_.cpfInterest = Money::parse(cpfInterest_->text()).value_or(Money());
    choice_.fwlInterest = Money::parse(fwlInterest_->text()).value_or(Money());
    choice_.additionalFwl = Money::parse(additionalFwl_->text()).value_or(Money());
    choice_.excludeFwl = excludeFwl_->isChecked();
    const int item = sort_->findText(sort_->currentText(), Qt::MatchExactly);
    choice_.sortItem = item;
    choice_.doubleSizePage = duplex_->isChecked();
    choice_.adviceCode = advice_->text();
}

void TRptParamPeriod::generate()
{
    if (!amountsFilled())
        return;
    restrictedCycleCode_.clear();
    if (special_->isVisible() && special_->isChecked())
        restrictedCycleCode_ = QStringLiteral("C");
    const Money factor = Money::parse(factor_->text()).value_or(Money());
    if (factor.isNegative() || factor > Money::fromUnits(2)) {
        prompt_.error(QStringLiteral("Please enter Community Chest Factor range from zero to two "));
        return;
    }
    takeValues();
    choice_.result = QStringLiteral("V");
    accept();
}

void TRptParamPeriod::print()
{
    if (!amountsFilled())
        return;
    const Money factor = Money::parse(factor_->text()).value_or(Money());
    if (!factor.isZero() && factor != Money::fromUnits(1)) {
        prompt_.error(QStringLiteral("Please enter Community Chest Factor zero or one only "));
        return;
    }
    takeValues();
    choice_.result = QStringLiteral("P");
    accept();
}

void TRptParamPeriod::cancel()
{
    choice_.result = QStringLiteral("C");
    reject();
}

void TRptParamPeriod::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && maintenanceUser_) {
        special_->show();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRptParamPeriod::closeEvent(QCloseEvent* event)
{
    // Closed by its border: nothing is printed.
    if (result() != QDialog::Accepted)
        choice_.result = QStringLiteral("C");
    QDialog::closeEvent(event);
}

} // namespace velto::cpf
