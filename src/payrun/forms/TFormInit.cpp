/*
 * Shows a run's log in a read-only memo, which the run fills through the RunWindow calls and
 * lines() gives back as a list. Since addLine() lets Qt handle waiting events, clicks and keys can
 * arrive in the middle of a run, and the caller must cope with that.
 */
#include "payrun/forms/TFormInit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

TFormInit::TFormInit(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInit"));
    setWindowTitle(QStringLiteral("Payroll Initialization"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = memo_->font();
    f.setBold(true);
    memo_->setFont(f);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("bbtnCls"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addLayout(buttons);
    resize(508, 322);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormInit::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TFormInit::addLine(const QString& line)
{
    memo_->appendPlainText(line);
    // The window stays alive between employees.
    QCoreApplication::processEvents();
}

void TFormInit::clear()
{
    memo_->clear();
}

QStringList TFormInit::lines() const
{
    const QString text = memo_->toPlainText();
    // Splitting an empty text would give one empty entry, so an empty log is answered with an
    // empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFormInit::keyPressEvent(QKeyEvent* e)
{
    // Esc asks the run to stop (through the progress), not to close the log.
    if (e->key() == Qt::Key_Escape) {
        // Without this return QDialog would take Esc as reject() and close the window.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace velto::payrun
