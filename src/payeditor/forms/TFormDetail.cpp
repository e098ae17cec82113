#include "payeditor/forms/TFormDetail.h"

#include "payeditor/forms/pay_trx_grids.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

TFormDetail::TFormDetail(PayRecordEditor& editor, ui::Prompt& prompt, DetailKind kind, bool editable, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDetail"));
    const PayTrxDetailColumns& columns = PayTrxDetailWindowOf(kind);
    setWindowTitle(QString::fromLatin1(columns.caption));
    grid_ = new PayTrxDetailGrid(editor, prompt, kind, this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    QStringList titles;
    const int charWidth = QFontMetrics(font()).averageCharWidth();
    for (int i = 0; i < 4; ++i) {
        titles << QString::fromLatin1(columns.titles[i]);
        grid_->setColumnWidth(i, columns.widths[i] * charWidth + 8);
    }
    grid_->setHorizontalHeaderLabels(titles);
    // Enter moves to the next column, as in the small grids of overtime.
    grid_->keyHook = [](PayTrxDetailGrid* g, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        if (g->currentColumn() + 1 < g->columnCount())
            g->setCurrentCell(g->currentRow(), g->currentColumn() + 1);
        return true;
    };
    grid_->changed = [this, editable] { grid_->fill(editable); };
    grid_->setEditTriggers(grid_->editTriggers() | QAbstractItemView::DoubleClicked);
    grid_->fill(editable);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(560, 320);
}

} // namespace velto::payrun
