#include "employee/forms/TFormActivate.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::employee {

TFormActivate::TFormActivate(EmployeeReactivation& service, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), service_(service), prompt_(prompt)
{
    setObjectName(QStringLiteral("FormActivate"));
    setWindowTitle(QStringLiteral("Activate Employee Record"));
    auto* v = new QVBoxLayout(this);
    lblWarning = new QLabel(QStringLiteral("Warning. Click the activate employee's profile would results in salary payment."),
                            this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    v->addWidget(lblWarning);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Employee#"), this));
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo1->setEditable(true);
    wwDBLookupCombo1->setInsertPolicy(QComboBox::NoInsert);
    h->addWidget(wwDBLookupCombo1, 1);
    btn1 = new QToolButton(this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setText(QStringLiteral("..."));
    h->addWidget(btn1);
    v->addLayout(h);
    CheckBox1 = new QCheckBox(QStringLiteral("Activate the employee's profile?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    v->addWidget(CheckBox1);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { activateChosen(); });
    connect(btn1, &QToolButton::clicked, this, [this] { search(); });
    reload();
}

void TFormActivate::reload()
{
    const QString keep = wwDBLookupCombo1->currentText();
    const QSignalBlocker block(wwDBLookupCombo1);
    wwDBLookupCombo1->clear();
    for (const TerminatedEmployee& e : service_.terminatedEmployees())
        wwDBLookupCombo1->addItem(QStringLiteral("%1  %2").arg(e.empNo, e.name), e.empNo);
    const int i = wwDBLookupCombo1->findData(keep);
    wwDBLookupCombo1->setCurrentIndex(i);
    if (i < 0)
        wwDBLookupCombo1->setEditText(QString());
}

void TFormActivate::search()
{
    // Only terminated employees can be chosen: the search lists all, and a
    // choice that is not terminated leaves the lookup as it is.
    ui::LookupSource source(service_.database(), ui::LookupDef::employees());
    const auto chosen = ui::LookupDialog::pick(source, this, QStringLiteral("Employee Search"), true);
    if (!chosen)
        return;
    const int i = wwDBLookupCombo1->findData(chosen->code);
    if (i >= 0)
        wwDBLookupCombo1->setCurrentIndex(i);
}

void TFormActivate::activateChosen()
{
    ui::runAction(prompt_, [&] {
        if (prompt_.ask(QStringLiteral("Confirm to activate the resignee record?"), {ui::Button::Yes, ui::Button::No},
                        ui::Button::No, ui::Icon::Warning)
            == ui::Button::Yes) {
            const int i = wwDBLookupCombo1->currentIndex();
            QString empNo = i >= 0 ? wwDBLookupCombo1->itemData(i).toString() : QString();
            if (empNo.isEmpty())
                empNo = wwDBLookupCombo1->currentText().trimmed();
            if (!empNo.isEmpty()) {
                QStringList skipped;
                if (service_.activate(empNo, &skipped))
                    for (const QString& year : skipped)
                        prompt_.warning(QStringLiteral("Employee#") + empNo + QStringLiteral(" [Year] ") + year
                                        + QStringLiteral(" Weekly Setup in Misc Parameter not defined yet !"));
            }
            reload();
        }
    });
    const QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(false);
}

} // namespace velto::employee
