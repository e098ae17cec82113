#include "employee/forms/TFormSupervisor.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::employee {

TFormSupervisor::TFormSupervisor(common::Session& session, db::Database& supervisors, ui::Prompt& prompt,
                                 QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , service_(session.database(), session.auditTablesSource(), session.userContext(), session.periodContext(),
               supervisors)
    , prompt_(prompt)
{
    setWindowTitle(QStringLiteral("Update Approval Flows"));
    auto* form = new QFormLayout;
    CurrentSupervisor = new QComboBox(this);
    ReplaceBy = new QComboBox(this);
    for (QComboBox* box : {CurrentSupervisor, ReplaceBy}) {
        box->setEditable(true);
        box->addItem(QString(), QString());
    }
    for (const auto& [no, name] : service_.supervisorList())
        for (QComboBox* box : {CurrentSupervisor, ReplaceBy})
            box->addItem(no + QStringLiteral(" - ") + name, no);
    form->addRow(QStringLiteral("Current Supervisor"), CurrentSupervisor);
    form->addRow(QStringLiteral("Replace by"), ReplaceBy);

    GlobalButton = new QPushButton(QStringLiteral("Global Update "), this);
    QueryButton = new QPushButton(QStringLiteral("Query Update"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    Status = new QLabel(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(GlobalButton);
    buttons->addWidget(QueryButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Status);
    layout->addLayout(buttons);

    connect(GlobalButton, &QPushButton::clicked, this, [this] {
        if (globalUpdate())
            accept();
    });
    connect(QueryButton, &QPushButton::clicked, this, [this] { queryUpdate(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// The number of the chosen row, or the typed text when none was chosen.
QString supervisorNoOf(QComboBox* box)
{
    const QString data = box->currentData().toString();
    if (!data.isEmpty() && box->currentText() == box->itemText(box->currentIndex()))
        return data;
    return box->currentText().section(QStringLiteral(" - "), 0, 0).trimmed().toUpper();
}

} // namespace

bool TFormSupervisor::globalUpdate()
{
    if (prompt_.ask(QStringLiteral("Confirm to proceed the Global update?"), {ui::Button::Yes, ui::Button::No},
                    ui::Button::No, ui::Icon::Warning)
        != ui::Button::Yes)
        return false;
    const QString oldNo = supervisorNoOf(CurrentSupervisor);
    const QString newNo = supervisorNoOf(ReplaceBy);
    // Unknown numbers are refused before anything is written; a database
    // failure later is reported as the update's own failure.
    try {
        service_.checkSupervisors(oldNo, newNo);
    } catch (const Error& e) {
        prompt_.error(e.message());
        return false;
    }
    try {
        ui::DialogProgress progress(this);
        service_.replaceSupervisorGlobally(oldNo, newNo, progress);
    } catch (const Error& e) {
        prompt_.error(QStringLiteral("Error updating. Message:\r\n") + e.message());
        Status->setText(QStringLiteral("Update Failed"));
        return false;
    }
    prompt_.info(QStringLiteral("Update completed"));
    return true;
}

bool TFormSupervisor::queryUpdate()
{
    if (prompt_.ask(QStringLiteral("Confirm to proceed the Query update?"), {ui::Button::Yes, ui::Button::No},
                    ui::Button::No, ui::Icon::Warning)
        != ui::Button::Yes)
        return false;
    return ui::runActionAnswer(prompt_, [&] {
        ui::DialogProgress progress(this);
        const ApprovalFlows::QueryUpdate r =
            service_.replaceSupervisorForQuery(session_.filterContext(), supervisorNoOf(CurrentSupervisor), supervisorNoOf(ReplaceBy), progress);
        for (const QString& error : r.errors)
            prompt_.error(error);
        prompt_.info(QStringLiteral("- Opearation completed -"));
        return true;
    });
}

} // namespace velto::employee
