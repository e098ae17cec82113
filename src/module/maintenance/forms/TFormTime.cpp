/*
 * Fills two grids from service_ and sends every accepted cell edit, append or deletion straight
 * back to it, so there is no save button. A grid signal or filtered event reaches a handler, which
 * takes the row's rid from column 0, calls service_ inside ui::runAction and then runs reload(),
 * so the grids show stored values again. filling_ is true while reload() writes cells and keeps
 * those writes from being taken for edits. done() commits an editor that is still open before the
 * dialog closes.
 */
#include "module/maintenance/forms/TFormTime.h"

#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/code_list_delegate.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Item data role of a row's rid. reload() sets it on the column 0 item alone, so handlers have to
// read it there and not from the edited cell.
constexpr int kRid = Qt::UserRole + 1;

// Items are editable by default, so only the read-only case touches the flags. The caller hands
// the item to a grid with setItem(), which then owns it.
QTableWidgetItem* timeCell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}


} // namespace

TFormTime::TFormTime(ModuleContext& ctx, const QString& year, bool mayWrite, QWidget* parent)
    : QDialog(parent), ctx_(ctx), service_(ctx.db, year, mayWrite)
{
    setObjectName(QStringLiteral("TFormTime"));
    setWindowTitle(QStringLiteral("Timeclock Interface Program"));
    auto* top = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;

    wwDBGrid1 = new QTableWidget(0, 3, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Width")});
    wwDBGrid1->verticalHeader()->setVisible(false);
    grids->addWidget(wwDBGrid1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Allowance/Deduction Field"), this));
    wwDBGrid2 = new QTableWidget(0, 4, this);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setHorizontalHeaderLabels(
        {QStringLiteral("Seqno"), QStringLiteral("Code"), QStringLiteral("Desciption"), QStringLiteral("Width")});
    wwDBGrid2->verticalHeader()->setVisible(false);
    // The pay-code column: the year's allowance codes ("Code", "Description").
    wwDBGrid2->setItemDelegateForColumn(1, new ui::CodeListDelegate(
                                               [this] {
                                                   QList<ui::CodeListDelegate::Code> codes;
                                                   // The codes are read when the delegate asks for
                                                   // them, not once at construction. If the read fails
                                                   // inside runAction, the delegate gets the codes
                                                   // collected so far, normally an empty list.
                                                   ui::runAction(ctx_.prompt, [&] {
                                                       for (const LibraryCode& c : service_.allowanceCodes())
                                                           codes.append({c.code, c.description});
                                                   });
                                                   return codes;
                                               },
                                               {QStringLiteral("wwDBLookupCombo1"), 0, false}, wwDBGrid2));
    // Key presses arrive at the table and mouse events at its viewport, so eventFilter() has to be
    // installed on both.
    wwDBGrid2->installEventFilter(this);
    wwDBGrid2->viewport()->installEventFilter(this);
    right->addWidget(wwDBGrid2);
    grids->addLayout(right, 1);
    top->addLayout(grids, 1);

    auto* buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Without this, Enter in the dialog could press Close, as QDialog makes its buttons
    // auto-default.
    btnClose->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    // This stops cell editing only. Appending and deleting start in eventFilter(), not in a cell
    // editor, so those methods test service_.mayWrite() themselves.
    if (!mayWrite) {
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        wwDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormTime::fixedEdited);
    connect(wwDBGrid2, &QTableWidget::cellChanged, this, &TFormTime::payCodeEdited);
    FormShow();
}

void TFormTime::FormShow()
{
    // Runs before reload() so that the rows are read with the refreshed descriptions. The rows are
    // loaded even when the refresh fails.
    ui::runAction(ctx_.prompt, [&] { service_.refreshDescriptions(); });
    reload();
}

void TFormTime::reload()
{
    // setItem() emits cellChanged, which would call the edit handlers for each cell written here.
    // The flag is cleared after runAction, outside the lambda, so that a failed read does not
    // leave later edits ignored.
    filling_ = true;
    ui::runAction(ctx_.prompt, [&] {
        const QList<TimeClockField> fixed = service_.fixedFields();
        wwDBGrid1->setRowCount(int(fixed.size()));
        for (int i = 0; i < fixed.size(); ++i) {
            auto* id = timeCell(QString::number(fixed[i].id2), false);
            id->setData(kRid, fixed[i].rid);
            // setItem() deletes the item it replaces. A pointer to a cell's item is therefore no
            // longer valid after reload(), and the handlers take the rid and texts before calling
            // it.
            wwDBGrid1->setItem(i, 0, id);
            wwDBGrid1->setItem(i, 1, timeCell(fixed[i].description, false));
            wwDBGrid1->setItem(i, 2, timeCell(QString::number(fixed[i].width), true));
        }
        const QList<TimeClockField> codes = service_.payCodeFields();
        wwDBGrid2->setRowCount(int(codes.size()));
        for (int i = 0; i < codes.size(); ++i) {
            auto* id = timeCell(QString::number(codes[i].id2), false);
            id->setData(kRid, codes[i].rid);
            wwDBGrid2->setItem(i, 0, id);
            wwDBGrid2->setItem(i, 1, timeCell(codes[i].code, true));
            wwDBGrid2->setItem(i, 2, timeCell(codes[i].description, true));
            wwDBGrid2->setItem(i, 3, timeCell(QString::number(codes[i].width), true));
        }
    });
    filling_ = false;
}

void TFormTime::fixedEdited(int row, int column)
{
    // Width, column 2, is the one editable column of this grid.
    if (filling_ || column != 2)
        return;
    const qint64 rid = wwDBGrid1->item(row, 0)->data(kRid).toLongLong();
    // toInt() gives 0 for text that is not a whole number: " 12 " becomes 12 and "abc" becomes 0.
    // Judging the value is left to the service.
    ui::runAction(ctx_.prompt, [&] { service_.setFixedWidth(rid, wwDBGrid1->item(row, 2)->text().trimmed().toInt()); });
    // Runs after a failure too, which replaces a refused text by the stored width.
    reload();
}

void TFormTime::payCodeEdited(int row, int column)
{
    if (filling_ || column == 0)
        return;
    const qint64 rid = wwDBGrid2->item(row, 0)->data(kRid).toLongLong();
    // An absent item reads as empty text, so a partly filled row can still be passed on.
    const auto text = [&](int c) { return wwDBGrid2->item(row, c) ? wwDBGrid2->item(row, c)->text() : QString(); };
    // The service takes the code, description and width together, so the two unchanged cells are
    // sent along with the edited one.
    ui::runAction(ctx_.prompt, [&] { service_.setPayCodeField(rid, text(1), text(2), text(3).trimmed().toInt()); });
    reload();
}

void TFormTime::appendPayCodeField()
{
    if (!service_.mayWrite())
        return;
    ui::runAction(ctx_.prompt, [&] { service_.appendPayCodeField(); });
    reload();
    // The cursor goes to the code column of the last row, ready for typing. This has to follow
    // reload(), which creates the row in the grid.
    wwDBGrid2->setCurrentCell(wwDBGrid2->rowCount() - 1, 1);
}

void TFormTime::deleteCurrentPayCodeField(bool rightButton)
{
    const int row = wwDBGrid2->currentRow();
    if (row < 0 || !service_.mayWrite())
        return;
    // The key and the mouse button differ in wording and icon only. Both name No as the default
    // answer, and any answer other than Yes leaves the field in place.
    const ui::Button b = rightButton
        ? ctx_.prompt.ask(QStringLiteral("Are you sure to delete record ?"), {ui::Button::Yes, ui::Button::No},
                          ui::Button::No, ui::Icon::Warning, QString())
        : ctx_.prompt.ask(QStringLiteral("Delete reccord ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No,
                          ui::Icon::Question, QString());
    if (b != ui::Button::Yes)
        return;
    const qint64 rid = wwDBGrid2->item(row, 0)->data(kRid).toLongLong();
    ui::runAction(ctx_.prompt, [&] { service_.removeField(rid); });
    reload();
}

void TFormTime::done(int result)
{
    // Open cell editors are direct children of a grid's viewport, so a visible line edit or combo
    // box there is taken to be the cell in work.
    for (QTableWidget* grid : {wwDBGrid1, wwDBGrid2})
        for (QWidget* w : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) {
                // commitData makes the view write the editor's value into the cell. That emits
                // cellChanged, so the usual handler stores it before the dialog closes.
                emit grid->itemDelegateForIndex(grid->currentIndex())->commitData(w);
                // The commit ends in reload(), so the other widgets of this list are not examined
                // after it.
                break;
            }
    QDialog::done(result);
}

bool TFormTime::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid2 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        deleteCurrentPayCodeField(false);
        return true;
    }
    // A double click below the rows appends a field; on a row it edits.
    if (watched == wwDBGrid2->viewport() && event->type() == QEvent::MouseButtonDblClick
        && !wwDBGrid2->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
        appendPayCodeField();
        return true;
    }
    // Deletion works on the current row, so the cell under the pointer is made current before the
    // question is asked.
    if (watched == wwDBGrid2->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QModelIndex at = wwDBGrid2->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid())
            wwDBGrid2->setCurrentCell(at.row(), at.column());
        deleteCurrentPayCodeField(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::module
