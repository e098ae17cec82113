#include "dbupgrade/forms/TFormDataMaintenance.h"

#include "dbupgrade/forms/TFormZip2.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velto::dbupgrade {

TFormDataMaintenance::TFormDataMaintenance(DataMaintenance& service, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), service_(service), prompt_(prompt), zip_(std::make_unique<TFormZip2>())
{
    setObjectName(QStringLiteral("TFormDataMaintenance"));
    setWindowTitle(QStringLiteral("Database Maintenance"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("Optimize"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    BitBtnBackup = new QPushButton(QStringLiteral("&Backup"), this);
    BitBtnBackup->setObjectName(QStringLiteral("BitBtnBackup"));
    BitBtnRestore = new QPushButton(QStringLiteral("&Restore"), this);
    BitBtnRestore->setObjectName(QStringLiteral("BitBtnRestore"));
    ButtonUser = new QPushButton(QStringLiteral("Reuser"), this);
    ButtonUser->setObjectName(QStringLiteral("ButtonUser"));
    BitBtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    grid->addWidget(Edit2, 0, 0, 1, 3);
    grid->addWidget(Button1, 1, 0);
    grid->addWidget(Edit3, 1, 1, 1, 2);
    grid->addWidget(BitBtnBackup, 2, 0);
    grid->addWidget(BitBtnRestore, 2, 1);
    grid->addWidget(ButtonUser, 2, 2);
    grid->addWidget(BitBtnClose, 3, 2);
    connect(Button1, &QPushButton::clicked, this, &TFormDataMaintenance::Button1Click);
    connect(BitBtnBackup, &QPushButton::clicked, this, &TFormDataMaintenance::BitBtnBackupClick);
    connect(BitBtnRestore, &QPushButton::clicked, this, &TFormDataMaintenance::BitBtnBackupClick);
    connect(ButtonUser, &QPushButton::clicked, this, &TFormDataMaintenance::ButtonUserClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(sizeHint());
}

TFormDataMaintenance::~TFormDataMaintenance() = default;

void TFormDataMaintenance::showEvent(QShowEvent* e)
{
    const bool allowed = service_.backupRestoreAllowed();
    BitBtnBackup->setEnabled(allowed);
    BitBtnRestore->setEnabled(allowed);
    QDialog::showEvent(e);
}

void TFormDataMaintenance::Button1Click()
{
    ui::runAction(prompt_, [&] {
        Button1->setEnabled(false);
        service_.optimize([this](const QString& s) { Edit3->setText(s); },
                          [this](const QString& l) {
                              Edit2->setText(l);
                              QCoreApplication::processEvents();
                          });
    });
    Button1->setEnabled(true);
}

void TFormDataMaintenance::BitBtnBackupClick()
{
    const QString name = sender() ? sender()->objectName().toUpper() : QString();
    const bool restore = name == QLatin1String("BITBTNRESTORE");
    if (!restore && name != QLatin1String("BITBTNBACKUP")) return;
    zip_->mode = restore ? QStringLiteral("R") : QStringLiteral("B");
    ui::runAction(prompt_, [&] {
        service_.backupOrRestore(restore, [this](bool visible) { setVisible(visible); });
    });
}

void TFormDataMaintenance::ButtonUserClick()
{
    ui::runAction(prompt_, [&] {
        service_.releaseUsers();
    });
}

} // namespace velto::dbupgrade
