#include "employee/forms/TFrmNewHSBC.h"

#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::employee {

TFrmNewHSBC::TFrmNewHSBC(common::Session& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , service_(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(),
               session.filterContext())
    , prompt_(prompt)
{
    setWindowTitle(QStringLiteral("Update Bank Code Master Dialog"));
    SetupCitibank = new QCheckBox(QStringLiteral("Setup Citibank new bank code - 9201"), this);
    MoveCitibank = new QCheckBox(QStringLiteral("Change Employee bank code from 7214 to 9201"), this);
    SetupScb = new QCheckBox(QStringLiteral("Setup SCB bank new bank code - 9496"), this);
    MoveScb = new QCheckBox(QStringLiteral("Change Employee bank code from 7144 to 9496"), this);
    btnProcess = new QPushButton(QStringLiteral("Process"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {SetupCitibank, MoveCitibank, SetupScb, MoveScb})
        layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnProcess);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(btnProcess, &QPushButton::clicked, this, [this] { btnProcessClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

BankCodeConversionChoice TFrmNewHSBC::choice() const
{
    BankCodeConversionChoice c;
    c.setupCitibank = SetupCitibank->isChecked();
    c.moveCitibank = MoveCitibank->isChecked();
    c.setupScb = SetupScb->isChecked();
    c.moveScb = MoveScb->isChecked();
    return c;
}

bool TFrmNewHSBC::btnProcessClick()
{
    return ui::runActionAnswer(prompt_, [&] {
        ui::DialogProgress progress(this);
        return service_.process(choice(), prompt_, progress);
    });
}

} // namespace velto::employee
