#include "cpf/forms/TFormCPFlineDlg.h"

#include "cpf/cpf_edi_line_file.h"
#include "cpf/cpf_return_data.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

QLineEdit* cpfLineEdit(QWidget* parent, const char* name, const char* pattern, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
    return e;
}

Money cpfLineAmount(const QLineEdit* e)
{
    return Money::parse(e->text()).value_or(Money());
}

} // namespace

TFormCPFlineDlg::TFormCPFlineDlg(db::Database& company, ui::Prompt& prompt, const QString& kind, QWidget* parent)
    : QDialog(parent)
    , db_(company)
    , prompt_(prompt)
    , kind_(kind)
{
    setObjectName(QStringLiteral("FormCPFlineDlg"));
    setWindowTitle(CpfEdiDialogCaption(kind));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    interest_ = cpfLineEdit(this, "wwDBEditInterest", R"(^\d{0,6}(\.\d{0,2})?$)", QStringLiteral("0.00"));
    fwlInterest_ = cpfLineEdit(this, "wwDBEditFWL", R"(^\d{0,6}(\.\d{0,2})?$)", QStringLiteral("0.00"));
    additionalFwl_ = cpfLineEdit(this, "EditAFWL", R"(^-?\d{0,5}(\.\d{0,2})?$)", QStringLiteral("0.00"));
    adviceCode_ = cpfLineEdit(this, "wwDBEditAdvCode", R"(^\d{0,2}$)", QString());
    dateId_ = new QComboBox(this);
    dateId_->setObjectName(QStringLiteral("ComboBoxdateID"));
    dateId_->setEditable(true);
    dateId_->addItems({QStringLiteral("137"), QStringLiteral("335")});
    dateId_->setCurrentText(QStringLiteral("137"));
    factor_ = cpfLineEdit(this, "Edit1", R"(^\d{0,3}(\.\d{0,2})?$)", QStringLiteral("1.00"));
    excludeFwl_ = new QCheckBox(QStringLiteral("Excludes FWL payment?"), this);
    excludeFwl_->setObjectName(QStringLiteral("CheckBoxFWL"));
    excludeFwl_->setChecked(ExcludeFwlChoice(db_));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("FilenameEdit1"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("SpeedButton1"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(this, QString(), fileName_->text(), QStringLiteral("TXT (*.TXT)"));
        if (!chosen.isEmpty())
            fileName_->setText(chosen);
    });

    const bool ordinary = kind.isEmpty();
    fwlInterest_->setEnabled(ordinary);
    additionalFwl_->setEnabled(ordinary);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, &TFormCPFlineDlg::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CPF-Late Payment Interest rate"), interest_);
    form->addRow(QStringLiteral("FWL Late Payment Interest Rate"), fwlInterest_);
    form->addRow(QStringLiteral("Additional FWL"), additionalFwl_);
    form->addRow(QStringLiteral("Advice Code( Company Code )"), adviceCode_);
    form->addRow(QStringLiteral("Date Identifier"), dateId_);
    form->addRow(QStringLiteral(" Community Chest Factor         :"), factor_);
    form->addRow(QString(), excludeFwl_);
    auto* file = new QHBoxLayout;
    file->addWidget(fileName_);
    file->addWidget(browse);
    form->addRow(QStringLiteral("Output to :"), file);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TFormCPFlineDlg::setOutputPath(const QString& path)
{
    fileName_->setText(path);
}

bool TFormCPFlineDlg::checkFilled(QLineEdit* edit, const char* message)
{
    if (!edit->text().trimmed().isEmpty())
        return true;
    prompt_.error(QString::fromLatin1(message));
    edit->setFocus();
    return false;
}

void TFormCPFlineDlg::confirm()
{
    if (!checkFilled(interest_, "CPF interest cannot be blank ! ") ||
        !checkFilled(fwlInterest_, "FWL interest cannot be blank ! ") ||
        !checkFilled(additionalFwl_, "Additional FWL cannot be blank ! "))
        return;
    QString name = fileName_->text();
    name.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    fileName_->setText(name);
    StoreExcludeFwlChoice(db_, excludeFwl_->isChecked());
    accept();
}

CpfSubmissionParams TFormCPFlineDlg::params(const QString& period, const QDate& today) const
{
    CpfSubmissionParams p;
    p.kind = kind_;
    p.period = period;
    p.today = today;
    p.cpfInterest = cpfLineAmount(interest_);
    p.fwlInterest = cpfLineAmount(fwlInterest_);
    p.additionalFwl = cpfLineAmount(additionalFwl_);
    p.communityChestFactor = cpfLineAmount(factor_);
    p.adviceCode = adviceCode_->text();
    p.excludeFwl = excludeFwl_->isChecked();
    p.dateIdentifier = dateId_->currentText();
    p.outputPath = fileName_->text().remove(QLatin1Char('"'));
    return p;
}

} // namespace velto::cpf
