/*
 * Asks which measure the matrix report should show and whether terminated staff are excluded. The
 * constructor builds the widgets and wires Preview to accept and Close to reject. The caller runs
 * the dialog and then reads mode and excludeTerminated from the widgets, so it has to do that
 * while the dialog object still exists.
 */
#include "module/reports/forms/TFormDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::module {

TFormDialog::TFormDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormDialog"));
    setWindowTitle(QStringLiteral("Print Dialog"));
    auto* top = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* modes = new QVBoxLayout(box);
    const QStringList texts = MatrixModeTexts();
    for (int i = 0; i < 4; ++i) {
        RadioGroup1[i] = new QRadioButton(texts.at(i), box);
        RadioGroup1[i]->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        modes->addWidget(RadioGroup1[i]);
    }
    RadioGroup1[0]->setChecked(true);
    top->addWidget(box);
    CheckBox1 = new QCheckBox(QStringLiteral("Excluded Terminated staff ?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    top->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Preview"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The button's position is the result: the third button, index 2, gives MatrixMode(2), so the
// texts from MatrixModeTexts must stay in the order of the enum's values. HeadCount is returned if
// no button is checked.
MatrixMode TFormDialog::mode() const
{
    for (int i = 0; i < 4; ++i)
        if (RadioGroup1[i]->isChecked())
            return MatrixMode(i);
    return MatrixMode::HeadCount;
}

bool TFormDialog::excludeTerminated() const { return CheckBox1->isChecked(); }

} // namespace velto::module
