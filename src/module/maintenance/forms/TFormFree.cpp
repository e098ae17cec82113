#include "module/maintenance/forms/TFormFree.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

TFormFree::TFormFree(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, mayWrite)
{
    setObjectName(QStringLiteral("TFormFree"));
    setWindowTitle(QStringLiteral("Free Field Dialog"));
    auto* top = new QVBoxLayout(this);
    wwDBGrid1 = new QTableWidget(0, 2, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("DESCRIPTION"), QStringLiteral("CAPTION")});
    const int ch = fontMetrics().averageCharWidth();
    wwDBGrid1->setColumnWidth(0, 40 * ch + 16);
    wwDBGrid1->setColumnWidth(1, 40 * ch + 16);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->installEventFilter(this);
    top->addWidget(wwDBGrid1, 1);
    btnClose = AddCloseButton(*this, *top);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormFree::cellEdited);
    resize(40 * 2 * ch + 120, 480);
    if (!mayWrite)
        SetFormReadOnly(*this, false);
    FormShow();
}

void TFormFree::FormShow()
{
    filling_ = true;
    rows_.clear();
    ui::runAction(ctx_.prompt, [&] {
        service_.ensureEmployeeFields();
        rows_ = service_.rows();
    });
    wwDBGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        wwDBGrid1->setVerticalHeaderItem(r, new QTableWidgetItem(rows_.at(r).control));
        wwDBGrid1->setItem(r, 0, new QTableWidgetItem(rows_.at(r).description));
        wwDBGrid1->setItem(r, 1, new QTableWidgetItem(rows_.at(r).caption));
    }
    filling_ = false;
}

void TFormFree::cellEdited(int row, int)
{
    if (filling_ || row < 0 || row >= rows_.size())
        return;
    FreeFieldRow r = rows_.at(row);
    r.description = wwDBGrid1->item(row, 0)->text();
    r.caption = wwDBGrid1->item(row, 1)->text();
    if (ui::runAction(ctx_.prompt, [&] { service_.save(r); })) {
        rows_[row] = r;
        return;
    }
    filling_ = true;
    wwDBGrid1->item(row, 0)->setText(rows_.at(row).description);
    wwDBGrid1->item(row, 1)->setText(rows_.at(row).caption);
    filling_ = false;
}

bool TFormFree::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on to the next cell.
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveToNextCell(*wwDBGrid1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormFree::done(int result)
{
    // A row still being edited is saved without asking.
    wwDBGrid1->setCurrentIndex(QModelIndex());
    QDialog::done(result);
}

} // namespace velto::module
