/*
 * Drives one window-modal progress dialog, created by the first start() and kept for later runs;
 * step() returns false once the user has cancelled.
 */
#include "platform/ui/dialog_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace velto::ui {

DialogProgress::DialogProgress(QWidget* parent) : parent_(parent) {}
DialogProgress::~DialogProgress() = default;

void DialogProgress::start(int maximum, const QString& text)
{
    if (!dlg_) {
        dlg_ = std::make_unique<QProgressDialog>(parent_ ? parent_ : QApplication::activeWindow());
        dlg_->setWindowModality(Qt::WindowModal);
        dlg_->setMinimumDuration(0);
        dlg_->setAutoClose(false);
        dlg_->setAutoReset(false);
    }
    pos_ = 0;
    dlg_->setLabelText(text);
    // A maximum of 0 or less gives the range 0 to 0, Qt's busy indicator, and step() then leaves
    // the value alone.
    dlg_->setRange(0, maximum > 0 ? maximum : 0);
    dlg_->setValue(0);
    dlg_->show();
    QApplication::processEvents();
}

bool DialogProgress::step()
{
    if (!dlg_) return true;
    ++pos_;
    if (dlg_->maximum() > 0) dlg_->setValue(qMin(pos_, dlg_->maximum()));
    QApplication::processEvents();
    return !dlg_->wasCanceled();
}

void DialogProgress::setText(const QString& text)
{
    if (dlg_) dlg_->setLabelText(text);
}

void DialogProgress::end()
{
    if (dlg_) {
        dlg_->hide();
        // Clears the cancelled state as well, so the next run does not begin as cancelled.
        dlg_->reset();
    }
}

} // namespace velto::ui
