/*
 * Shows lines of text in a read-only window with a close button; the caller hands them over with
 * setLines before showing it.
 */
#include "module/career/forms/TFormInit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::module {

TFormInit::TFormInit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormInit"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(600, 400);
}

// Replaces the whole text, so a second call does not add to the first; an empty list clears it.
void TFormInit::setLines(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace velto::module
