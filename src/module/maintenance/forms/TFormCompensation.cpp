/*
 * Edits the service's rows directly in a grid, one cell at a time. FormShow fills the grid and
 * keeps each row's RID in its first cell, where 0 marks a row that is not stored yet. A changed
 * cell goes through cellEdited to the service, and a failure there refills the grid from the
 * table. Adding a row, generating and closing call commitEditor first, so that a cell still being
 * typed takes the same path. filling_ mutes cellEdited while code writes to the grid.
 */
#include "module/maintenance/forms/TFormCompensation.h"

#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {
constexpr int kRid = Qt::UserRole + 1;
}

TFormCompensation::TFormCompensation(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, ctx.periodText(), mayWrite)
{
    setObjectName(QStringLiteral("TFormCompensation"));
    setWindowTitle(QStringLiteral("Compensation & Benefit Table"));
    auto* top = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Non - Permanent Resident Foreign Worker Levy Scheme"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    const QList<CompensationColumn>& cols = CompensationColumns();
    wwdbGrid1 = new QTableWidget(0, int(cols.size()), this);
    wwdbGrid1->setObjectName(QStringLiteral("wwdbGrid1"));
    QStringList heads;
    for (const CompensationColumn& c : cols)
        heads << QString::fromLatin1(c.caption).replace(QLatin1Char('~'), QLatin1Char('\n'));
    wwdbGrid1->setHorizontalHeaderLabels(heads);
    wwdbGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbGrid1->installEventFilter(this);
    // Keys arrive at the grid but mouse presses at its viewport, so eventFilter must watch both.
    wwdbGrid1->viewport()->installEventFilter(this);
    if (!mayWrite)
        wwdbGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(wwdbGrid1, 1);
    auto* bar = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto* hint = new QLabel(QStringLiteral("F4 or Right Click to delete code, Double Click or Insert to add code"), this);
    hint->setObjectName(QStringLiteral("Label2"));
    BitBtn1 = new QPushButton(QStringLiteral("Generate New Social Contribution Table"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn1->setEnabled(mayWrite);
    bar->addWidget(btnClose);
    bar->addWidget(hint, 1);
    bar->addWidget(BitBtn1);
    top->addLayout(bar);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCompensation::BitBtn1Click);
    connect(wwdbGrid1, &QTableWidget::cellChanged, this, &TFormCompensation::cellEdited);
    connect(wwdbGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (service_.mayWrite())
            appendRow();
    });
    FormShow();
}

void TFormCompensation::FormShow()
{
    // The rows are read before the grid is touched; if the read fails, the list stays empty and so
    // does the grid.
    QList<CompensationRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.rows(); });
    const QList<CompensationColumn>& cols = CompensationColumns();
    filling_ = true;
    wwdbGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols.size(); ++c) {
            auto* item = new QTableWidgetItem(rows.at(r).values.value(c));
            if (c == 0)
                item->setData(kRid, rows.at(r).rid);
            if (cols.at(c).money)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbGrid1->setItem(r, c, item);
        }
    filling_ = false;
}

// Gives 0 for a row without a first cell as well as for one not stored yet.
qint64 TFormCompensation::ridOf(int row) const
{
    const QTableWidgetItem* item = wwdbGrid1->item(row, 0);
    return item ? item->data(kRid).toLongLong() : 0;
}

void TFormCompensation::appendRow()
{
    // The right is tested first, so a refused user gets the message and no empty row.
    if (!ui::runAction(ctx_.prompt, [&] { service_.requireWrite(); }))
        return;
    // This may store a cell and, on failure, refill the grid, so it comes before the row count is
    // read.
    commitEditor();
    filling_ = true;
    const int r = wwdbGrid1->rowCount();
    wwdbGrid1->insertRow(r);
    for (int c = 0; c < wwdbGrid1->columnCount(); ++c)
        wwdbGrid1->setItem(r, c, new QTableWidgetItem);
    // Nothing is stored yet; the first cell typed makes cellEdited call addRow.
    wwdbGrid1->item(r, 0)->setData(kRid, qint64(0));
    filling_ = false;
    wwdbGrid1->setCurrentCell(r, 0);
}

void TFormCompensation::cellEdited(int row, int column)
{
    if (filling_)
        return;
    const QString text = wwdbGrid1->item(row, column) ? wwdbGrid1->item(row, column)->text() : QString();
    qint64 rid = ridOf(row);
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        // A new row gets its record before the value, since setValue needs a RID. rid is changed
        // through the reference and kept below for the row's later cells.
        if (rid == 0)
            rid = service_.addRow();
        service_.setValue(rid, column, text);
    });
    if (!ok) {
        FormShow();
        return;
    }
    filling_ = true;
    // Writing a new RID into the item raises cellChanged again; unmuted, this would store column 0
    // a second time.
    wwdbGrid1->item(row, 0)->setData(kRid, rid);
    filling_ = false;
}

void TFormCompensation::deleteCurrentRow()
{
    const int r = wwdbGrid1->currentRow();
    if (r < 0 || !wwdbGrid1->item(r, 0))
        return;
    if (!ui::runAction(ctx_.prompt, [&] { service_.requireWrite(); }))
        return;
    const QString benefit = wwdbGrid1->item(r, 1) ? wwdbGrid1->item(r, 1)->text() : QString();
    if (!ctx_.prompt.confirm(QStringLiteral("Delete Benefit Code : ") + benefit))
        return;
    const qint64 rid = ridOf(r);
    // A row that was never stored is only taken out of the grid.
    if (rid == 0) {
        wwdbGrid1->removeRow(r);
        return;
    }
    if (ui::runAction(ctx_.prompt, [&] { service_.removeRow(rid); }))
        FormShow();
}

void TFormCompensation::BitBtn1Click()
{
    if (!ctx_.prompt.confirm(QStringLiteral("Generate New Social Contribution Table?")))
        return;
    commitEditor();
    const int r = wwdbGrid1->currentRow() >= 0 ? wwdbGrid1->currentRow() : 0;
    const qint64 rid = wwdbGrid1->rowCount() > 0 ? ridOf(r) : 0;
    GenerateResult result;
    // A failure ends here, so the completion message and the refill follow only a finished run.
    if (!ui::runAction(ctx_.prompt, [&] { result = service_.generateNext(rid, ctx_.progress); }))
        return;
    // A stopped generation wrote nothing and is not reported as done.
    if (result.cancelled)
        return;
    ctx_.prompt.info(QStringLiteral("- COMPLETED -"));
    FormShow();
}

void TFormCompensation::commitEditor()
{
    // Leaving the current cell makes the grid commit its open editor, which raises cellChanged and
    // runs cellEdited when the text differs.
    if (wwdbGrid1)
        wwdbGrid1->setCurrentIndex(QModelIndex());
}

bool TFormCompensation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwdbGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F4) {
            deleteCurrentRow();
            return true;
        }
        if (key == Qt::Key_Insert) {
            appendRow();
            return true;
        }
    }
    if (watched == wwdbGrid1->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QModelIndex at = wwdbGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The clicked row is made current first, because deleteCurrentRow works on the current row
        // and the grid itself does not get to handle this press.
        if (at.isValid())
            wwdbGrid1->setCurrentCell(at.row(), at.column());
        deleteCurrentRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Both accept and reject end here, so every way of closing the dialog treats the open cell alike.
void TFormCompensation::done(int result)
{
    // The cell being typed is stored; a new row with nothing typed goes.
    commitEditor();
    QDialog::done(result);
}

} // namespace velto::module
