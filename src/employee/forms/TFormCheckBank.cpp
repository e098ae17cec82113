#include "employee/forms/TFormCheckBank.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::employee {

TFormCheckBank::TFormCheckBank(db::Database& db, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt)
{
    setObjectName(QStringLiteral("TFormCheckBank"));
    setWindowTitle(QStringLiteral("Bank Account & NRIC "));
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    EditNric = edit("EditNric", 0);
    EditAccount = edit("EditAccount", 0);
    EditBank = edit("EditBank", 4);
    EditBranch = edit("EditBranch", 3);
    BtnBank = new QPushButton(QStringLiteral("..."), this);
    BtnBank->setObjectName(QStringLiteral("BtnBank"));
    BtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("NRIC"), EditNric);
    form->addRow(QStringLiteral("BANK ACCOUNT"), EditAccount);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(EditBank);
    bankRow->addWidget(BtnBank);
    form->addRow(QStringLiteral("BANK"), bankRow);
    form->addRow(QStringLiteral("BRANCH"), EditBranch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnClose);
    buttons->addWidget(BtnSave);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);

    show_ = [this](const IdentityDuplicates& d) { ShowDuplicatedRecords(d, this); };
    connect(BtnSave, &QPushButton::clicked, this, &TFormCheckBank::saveClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnBank, &QPushButton::clicked, this, &TFormCheckBank::bankClick);
}

BankIdentityEntry TFormCheckBank::entry() const
{
    return {EditNric->text().trimmed(), EditAccount->text().trimmed(), EditBank->text().trimmed().toUpper(),
            EditBranch->text().trimmed()};
}

void TFormCheckBank::bankClick()
{
    if (!lookup_)
        return;
    QString bank = EditBank->text().trimmed();
    QString branch = EditBranch->text().trimmed();
    if (lookup_(bank, branch)) {
        EditBank->setText(bank);
        EditBranch->setText(branch);
    }
}

void TFormCheckBank::saveClick()
{
    if (!ui::runAction(prompt_, [&] {
        const bool proceed = CheckBankAndNric(db_, entry(), prompt_, show_);
        result_ = proceed ? Result::Proceed : Result::Duplicate;
    })) {
        result_ = Result::Undecided;
    }
    accept();
}

void ShowDuplicatedRecords(const IdentityDuplicates& d, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("DuplicatedRecordDialog"));
    dlg.setWindowTitle(QStringLiteral("Duplicated Record Dialog"));
    auto* grid = new QTableWidget(int(d.rows.size()), 3, &dlg);
    grid->setHorizontalHeaderLabels({QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), d.column});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < d.rows.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(d.rows[r].empNo));
        grid->setItem(r, 1, new QTableWidgetItem(d.rows[r].empName));
        grid->setItem(r, 2, new QTableWidgetItem(d.rows[r].value));
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(grid);
    lay->addWidget(box);
    dlg.exec();
}

} // namespace velto::employee
