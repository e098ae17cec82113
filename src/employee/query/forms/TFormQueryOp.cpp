/*
 * Builds a small modal question with two radio buttons and a close button; the caller runs it and
 * then asks useQuery() for the answer.
 */
#include "employee/query/forms/TFormQueryOp.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::employee {

TFormQueryOp::TFormQueryOp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormQueryOp"));
    setWindowTitle(QStringLiteral("Query"));
    auto* group = new QGroupBox(QStringLiteral("What to do with this query ?"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    UseQuery = new QRadioButton(QStringLiteral("Use Query"), group);
    UseQuery->setObjectName(QStringLiteral("RadioGroup1_0"));
    KeepCurrent = new QRadioButton(QStringLiteral("Current Query remain unchanged."), group);
    KeepCurrent->setObjectName(QStringLiteral("RadioGroup1_1"));
    // "Use Query" is preselected, so pressing Enter on the default button at once answers yes.
    UseQuery->setChecked(true);
    auto* g = new QVBoxLayout(group);
    g->addWidget(UseQuery);
    g->addWidget(KeepCurrent);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(close);
}

// Reads the radio button alone and not how the dialog ended, so a dialog dismissed with Escape
// still answers by the button that was checked.
bool TFormQueryOp::useQuery() const { return UseQuery->isChecked(); }

} // namespace velto::employee
