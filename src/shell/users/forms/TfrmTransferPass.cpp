#include "shell/users/forms/TfrmTransferPass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velto::shell {

TfrmTransferPass::TfrmTransferPass(db::Database& source, ui::Prompt& prompt, ui::Progress& progress,
                                   QList<QPair<QString, QString>> companies, UserProfileTransfer::Connector connector,
                                   const QString& userId, const QString& passwordMethod, QWidget* parent)
    : QDialog(parent), transfer_(source, prompt, progress, std::move(connector), passwordMethod),
      companies_(std::move(companies))
{
    setObjectName(QStringLiteral("frmTransferPass"));
    setWindowTitle(QStringLiteral("Transfer User ID and Password Setting Utility"));
    setModal(true);
    auto* form = new QFormLayout(this);
    auto* row = new QHBoxLayout;
    company_ = new QComboBox(this);
    company_->setObjectName(QStringLiteral("ComboTargetCompany"));
    company_->setEditable(true);
    for (const auto& c : companies_)
        company_->addItem(c.first);
    company_->setCurrentIndex(-1);
    companyName_ = new QLineEdit(this);
    companyName_->setObjectName(QStringLiteral("EditCompanyName"));
    companyName_->setReadOnly(true);
    row->addWidget(company_);
    row->addWidget(companyName_);
    form->addRow(QStringLiteral("Target Company :"), row);
    connectionString_ = new QCheckBox(QStringLiteral("Connection String ?"), this);
    connectionString_->setObjectName(QStringLiteral("ChkConnectionString"));
    form->addRow(connectionString_);
    userId_ = new QLineEdit(userId, this);
    userId_->setObjectName(QStringLiteral("EditUserID"));
    userId_->setReadOnly(true);
    form->addRow(QStringLiteral("User ID :"), userId_);
    masterPassword_ = new QLineEdit(this);
    masterPassword_->setObjectName(QStringLiteral("EditMasterPwd"));
    masterPassword_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Target Master Pwd :"), masterPassword_);
    auto* start = new QPushButton(QStringLiteral("Start &Transfer"), this);
    start->setObjectName(QStringLiteral("BtnStartTransfer"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start);
    buttons->addWidget(close);
    form->addRow(buttons);

    connect(company_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!connectionString_->isChecked() && i >= 0 && i < companies_.size())
            companyName_->setText(companies_[i].second);
    });
    connect(connectionString_, &QCheckBox::toggled, this, [this](bool on) { connectionStringToggled(on); });
    connect(start, &QPushButton::clicked, this, [this] { startTransfer(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTransferPass::connectionStringToggled(bool on)
{
    // A typed connect path replaces the company list.
    company_->clear();
    if (!on) {
        for (const auto& c : companies_)
            company_->addItem(c.first);
        company_->setCurrentIndex(-1);
    }
    companyName_->setVisible(!on);
}

bool TfrmTransferPass::startTransfer()
{
    UserProfileTransferParams p;
    p.targetCompany = company_->currentText();
    p.connectionString = connectionString_->isChecked();
    p.userId = userId_->text();
    p.masterPassword = masterPassword_->text();
    return transfer_.start(p);
}

} // namespace velto::shell
