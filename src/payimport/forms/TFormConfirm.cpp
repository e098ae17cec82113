#include "payimport/forms/TFormConfirm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

TFormConfirm::TFormConfirm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConfirm"));
    setWindowTitle(QStringLiteral("Confirmation Dialog"));
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("CheckBox1"));
    note_ = new QLabel(QStringLiteral("Please make sure the employee's record has been requested by IRAS for resubmission."),
                       this);
    note_->setObjectName(QStringLiteral("LabelNote"));
    note_->setWordWrap(true);
    import_ = new QPushButton(QStringLiteral("Import"), this);
    import_->setObjectName(QStringLiteral("BtnImport"));
    import_->setDefault(true);
    import_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(import_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(check_);
    layout->addWidget(note_);
    layout->addLayout(buttons);

    connect(check_, &QCheckBox::toggled, import_, &QPushButton::setEnabled);
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormConfirm::prepare(const QString& cycleText)
{
    check_->setChecked(false);
    setResult(QDialog::Rejected);
    check_->setText(cycleText + QStringLiteral(" is selected. Please check the confirm box to proceed with the import data"));
}

void TFormConfirm::hideNote() { note_->hide(); }

} // namespace velto::payrun
