#include "setup/TFormCopyTables.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "setup/copy_tables.h"
#include "setup/supervisor_setup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velto::setup {

TFormCopyTables::TFormCopyTables(common::Session& session, CompanyDirectory& companies, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), companies_(companies), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormCopyTables"));
    setWindowTitle(QStringLiteral("Copy Table Utility"));
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("ComboSourceDB"));
    ui::runAction(prompt_, [&] {
        for (const CompanyDirectory::Company& c : companies_.companies())
            if (c.code != session_.CompanyCode) source_->addItem(c.code + QStringLiteral(" - ") + c.name, c.code);
    });
    auto* tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("TreeTables"));
    tree->setHeaderHidden(true);
    allowances_ = new QTreeWidgetItem(tree, {QStringLiteral("Allowance Table")});
    codes_ = new QTreeWidgetItem(tree, {QStringLiteral("Code Table")});
    for (QTreeWidgetItem* i : {allowances_, codes_}) {
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(0, Qt::Unchecked);
    }
    auto* copyButton = new QPushButton(QStringLiteral("&Copy"), this);
    copyButton->setObjectName(QStringLiteral("BtnCopy"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Source DB "), source_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton);
    buttons->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(tree, 1);
    lay->addLayout(buttons);
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

bool TFormCopyTables::copy()
{
    CopyTablesChoice choice;
    choice.allowances = allowances_->checkState(0) == Qt::Checked;
    choice.codes = codes_->checkState(0) == Qt::Checked;
    if (!prompt_.confirm(QStringLiteral("Perform this function will refresh all the data?"))) return false;
    if (!prompt_.confirm(QStringLiteral("Confirm to perform this function?"))) return false;
    if (!ui::runAction(prompt_, [&] {
        if (source_->currentIndex() < 0) throw velto::Error(QStringLiteral("Please select the source company!"));
        std::unique_ptr<db::Database> source = companies_.openCompany(source_->currentData().toString());
        CopySetupTables(*source, session_.database(), session_.auditTables().TableAuditHD, session_.userContext(),
                        session_.periodContext(), choice);
    }))
        return false;
    prompt_.info(QStringLiteral(" Copy Tables completed!"));
    return true;
}

void ShowCopyTables(common::Session& session, CompanyDirectory& companies, ui::Prompt& prompt, QWidget* parent)
{
    TFormCopyTables form(session, companies, prompt, parent);
    form.exec();
}

} // namespace velto::setup
