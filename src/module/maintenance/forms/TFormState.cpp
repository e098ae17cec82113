/*
 * Edits a table of working-day codes by state and date, saving a row each time one of its cells
 * changes. rows_ mirrors the grid line by line and holds the last accepted values: cellEdited
 * changes a copy, has the service save it, and on failure redraws the line from rows_. The
 * drop-down delegate keeps a cell's stored value apart from the text it shows, and cellEdited
 * reads that value. Whatever writes cells from the program sets filling_ around it, so that
 * cellEdited reacts to the user alone.
 */
#include "module/maintenance/forms/TFormState.h"

#include "module/forms/library_form_tools.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/grid_column.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Holds the stored code of a state or work cell, which can differ from the text on display.
constexpr int kStateValueRole = Qt::UserRole + 1;
// Used both to show and to parse dates, so a date on display can be entered again unchanged.
const QString kStateDatePattern = QStringLiteral("dd/MM/yyyy");

// A code that is not among the choices is shown as it is, so an unexpected value stays visible.
QString stateWorkCaption(const QString& code)
{
    for (const auto& [value, caption] : WorkingDays::WorkCodeChoices())
        if (value == code)
            return caption;
    return code;
}

// A drop-down cell: the items' captions shown, their values stored in the
// item's value role.
class StateChoiceDelegate : public QStyledItemDelegate {
public:
    using Items = std::function<QList<std::pair<QString, QString>>()>;   // (value, caption)
    // The choices come as a function, called each time an editor opens, so the list is as current
    // as its source.
    StateChoiceDelegate(Items items, QObject* parent, bool twoColumns = false)
        : QStyledItemDelegate(parent), items_(std::move(items)), twoColumns_(twoColumns)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        if (twoColumns_) {
            // Code and description side by side in the list.
            auto* model = new QStandardItemModel(0, 2, box);
            for (const auto& [value, caption] : items_()) {
                auto* code = new QStandardItem(value);
                // addItem below puts its value in the same role, which lets setEditorData and
                // setModelData treat both kinds of list alike.
                code->setData(value, Qt::UserRole);
                model->appendRow({code, new QStandardItem(caption)});
            }
            auto* view = new QTableView(box);
            view->horizontalHeader()->setVisible(false);
            view->verticalHeader()->setVisible(false);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            box->setModel(model);
            box->setView(view);
            view->setColumnWidth(0, 8 * box->fontMetrics().averageCharWidth() + 12);
            view->setColumnWidth(1, 60 * box->fontMetrics().averageCharWidth() / 2);
        } else {
            for (const auto& [value, caption] : items_())
                box->addItem(caption, value);
        }
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A value missing from the list gives position -1 and no selection; setModelData then
        // leaves the cell alone, so opening and closing the editor does not wipe the value.
        box->setCurrentIndex(box->findData(index.data(kStateValueRole), Qt::UserRole));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() < 0)
            return;
        const QString value = box->currentData(Qt::UserRole).toString();
        // The value has to go first. Each changed role raises cellChanged, and cellEdited reads
        // the value role; with the text first, the row would be saved with its old value.
        model->setData(index, value, kStateValueRole);
        // The two-column list leaves the code in the cell, the simple one the caption.
        model->setData(index, twoColumns_ ? value : box->currentText(), Qt::DisplayRole);
    }

private:
    Items items_;
    bool twoColumns_;
};

} // namespace

TFormState::TFormState(ModuleContext& ctx, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, mayWrite)
{
    setObjectName(QStringLiteral("TFormState"));
    setWindowTitle(QStringLiteral("Working Day Setting by State Code"));
    auto* top = new QVBoxLayout(this);
    wwDBGrid1 = new QTableWidget(0, 3, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("STATE_CODE"), QStringLiteral("DATE"), QStringLiteral("WORKCODE")});
    const int ch = fontMetrics().averageCharWidth();
    wwDBGrid1->setColumnWidth(0, 14 * ch + 16);
    wwDBGrid1->setColumnWidth(1, 14 * ch + 16);
    wwDBGrid1->setColumnWidth(2, 15 * ch + 16);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->setToolTip(QStringLiteral("Press Insert or double click below the rows to add a record"));
    wwDBGrid1->setItemDelegateForColumn(0, new StateChoiceDelegate(
                                               [this] {
                                                   QList<std::pair<QString, QString>> out;
                                                   ui::runAction(ctx_.prompt, [&] {
                                                       for (const LibraryCode& c : service_.stateCodes())
                                                           out.append({c.code, c.description});
                                                   });
                                                   return out;
                                               },
                                               wwDBGrid1, true));
    wwDBGrid1->setItemDelegateForColumn(2, new StateChoiceDelegate([] { return WorkingDays::WorkCodeChoices(); }, wwDBGrid1));
    // Key presses arrive at the grid and mouse events at its viewport, so both are watched.
    wwDBGrid1->installEventFilter(this);
    wwDBGrid1->viewport()->installEventFilter(this);
    top->addWidget(wwDBGrid1, 1);
    btnClose = AddCloseButton(*this, *top);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormState::cellEdited);
    resize(43 * ch + 160, 420);
    if (!mayWrite)
        SetFormReadOnly(*this, false);
    FormShow();
}

// Replaces all three items of a line. Callers set filling_ first, and item pointers taken earlier
// for that line are no longer valid. The date cell carries text only, since cellEdited parses it
// again.
void TFormState::showRow(int row, const WorkingDayRow& r)
{
    auto* state = new QTableWidgetItem(r.stateCode);
    state->setData(kStateValueRole, r.stateCode);
    wwDBGrid1->setItem(row, 0, state);
    wwDBGrid1->setItem(row, 1, new QTableWidgetItem(r.date.toString(kStateDatePattern)));
    auto* work = new QTableWidgetItem(stateWorkCaption(r.workCode));
    work->setData(kStateValueRole, r.workCode);
    wwDBGrid1->setItem(row, 2, work);
}

void TFormState::FormShow()
{
    filling_ = true;
    // Emptied before the read, so a failed read leaves an empty grid and not lines from an earlier
    // load.
    rows_.clear();
    ui::runAction(ctx_.prompt, [&] { rows_ = service_.rows(); });
    wwDBGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r)
        showRow(r, rows_.at(r));
    filling_ = false;
}

// Adds a blank line to the grid and to rows_ in the same step; if only one of them grew, edits
// would land on the wrong record. Without the write right it does nothing.
void TFormState::appendRow()
{
    if (!service_.mayWrite())
        return;
    filling_ = true;
    const int r = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(r);
    rows_.append(WorkingDayRow());
    showRow(r, rows_.last());
    filling_ = false;
    // Comes after filling_ is cleared, because leaving the old cell commits its open editor and
    // that edit must reach cellEdited.
    wwDBGrid1->setCurrentCell(r, 0);
}

// Takes over one edited cell. In a new row (rid 0) a date typed first is only kept in rows_;
// choosing the state afterwards saves both together. In a row that is already stored, each change
// is saved at once.
void TFormState::cellEdited(int row, int column)
{
    if (filling_ || row < 0 || row >= rows_.size())
        return;
    // A copy, so that rows_ still has the accepted values if parsing or saving fails.
    WorkingDayRow r = rows_.at(row);
    if (column == 0)
        r.stateCode = wwDBGrid1->item(row, 0)->data(kStateValueRole).toString();
    if (column == 1) {
        const QString text = wwDBGrid1->item(row, 1)->text().trimmed();
        ui::CellFormat format;
        format.datePattern = kStateDatePattern;
        // Text that does not parse is replaced by the last accepted date, and nothing is saved.
        if (!ui::runAction(ctx_.prompt, [&] { r.date = format.parse(text, ui::CellKind::Date).asDate(); })) {
            filling_ = true;
            wwDBGrid1->item(row, 1)->setText(rows_.at(row).date.toString(kStateDatePattern));
            filling_ = false;
            return;
        }
    }
    if (column == 2)
        r.workCode = wwDBGrid1->item(row, 2)->data(kStateValueRole).toString();
    // A new row is stored once it names its state.
    if (r.rid == 0 && r.stateCode.isEmpty()) {
        // Kept in memory so that the next edit of this line starts from it.
        rows_[row] = r;
        return;
    }
    if (ui::runAction(ctx_.prompt, [&] { service_.save(r); })) {
        rows_[row] = r;
        // Redrawn from the record, so a date typed in another accepted form appears in the grid's
        // own pattern.
        filling_ = true;
        showRow(row, r);
        filling_ = false;
        return;
    }
    // The save failed, so the line goes back to the last accepted values.
    filling_ = true;
    showRow(row, rows_.at(row));
    filling_ = false;
}

bool TFormState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            appendRow();
            return true;
        }
        // Enter moves on to the next cell.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveToNextCell(*wwDBGrid1);
            return true;
        }
    }
    // Only a double click outside the cells adds a row; on a cell it passes through, and the grid
    // can open the editor.
    if (watched == wwDBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick
        && !wwDBGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
        appendRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Clearing the current cell closes its editor and runs cellEdited before the dialog ends. A new
// row still without a state is not stored and goes with the form.
void TFormState::done(int result)
{
    // A row still being edited is saved without asking.
    wwDBGrid1->setCurrentIndex(QModelIndex());
    QDialog::done(result);
}

} // namespace velto::module
