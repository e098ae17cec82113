#include "reports/udr/forms/TFormDesigner.h"

#include "platform/ui/boundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::reports::udr {

namespace {
QString S(const char* s) { return QString::fromLatin1(s); }
enum Col { No, Column, FromCol, ToCol, Description, Width, Formula };

// Enter in a cell being edited keeps the text and goes on to the next
// cell, as Tab does.
class EnterMovesOn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = qobject_cast<QWidget*>(editor);
                emit commitData(w);
                emit closeEditor(w, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }
};
} // namespace

TFormDesigner::TFormDesigner(db::Database& db, const QString& userId, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), userId_(userId), prompt_(prompt)
{
    setObjectName(S("FormDesigner"));
    setWindowTitle(S("Report Designer"));
    ClearLayoutRows(db_, userId_);
    grid_ = new QTableWidget(0, 7, this);
    grid_->setObjectName(S("wwDBGrid1"));
    grid_->setHorizontalHeaderLabels({S("NO"), S("COLUMN"), S("FROMCOL"), S("TOCOL"), S("DESCRIPTION"), S("WIDTH"), S("FORMULA")});
    grid_->verticalHeader()->hide();
    grid_->setItemDelegate(new EnterMovesOn(grid_));
    grid_->installEventFilter(this);
    const int widths[] = {10, 10, 10, 7, 30, 6, 50};
    for (int c = 0; c < 7; ++c) grid_->setColumnWidth(c, widths[c] * 8);
    auto* close = new QPushButton(S("&Close"), this);
    close->setObjectName(S("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(grid_);
    top->addLayout(buttons);
    resize(900, 500);
}

void TFormDesigner::load()
{
    rows_ = LoadLayoutRows(db_, userId_);
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const LayoutRow& row = rows_[r];
        const QString values[] = {QString::number(row.no), QString::number(row.column), QString::number(row.fromCol),
                                  QString::number(row.toCol), row.description, QString::number(row.width), row.formula};
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(values[c]);
            // The numbers and operands are the design's; they change there.
            if (c <= ToCol) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
}

bool TFormDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a cell moves to the next one: along the row, then to the next
    // row's first column after the fixed one.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->rowCount() > 0) {
            int row = qMax(0, grid_->currentRow()), col = grid_->currentColumn() + 1;
            if (col >= grid_->columnCount()) {
                col = Column;
                row = qMin(row + 1, grid_->rowCount() - 1);
            }
            grid_->setCurrentCell(row, col);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDesigner::done(int r)
{
    for (int i = 0; i < rows_.size() && i < grid_->rowCount(); ++i) {
        rows_[i].description = grid_->item(i, Description)->text();
        rows_[i].width = grid_->item(i, Width)->text().trimmed().toInt();
        rows_[i].formula = grid_->item(i, Formula)->text();
    }
    ui::runAction(prompt_, [&] { SaveLayoutRows(db_, userId_, rows_); });
    QDialog::done(r);
}

} // namespace velto::reports::udr
