/*
 * Supplies the editing behaviour shared by the statutory grids: a gate that can refuse single
 * cells, Enter as a step to the next cell, and a combo box editor. Enter is handled in two places,
 * by the grid when no editor is open and by the delegate's event filter while one is.
 * ChoiceDelegate builds on that filter and moves values between the combo box's item data and the
 * model.
 */
#include "module/statutory/forms/statutory_grid.h"

#include <QComboBox>
#include <QKeyEvent>

namespace velto::module {

ui::GridColumn StatutoryColumn(const char* field, const char* title, int width, bool money)
{
    ui::GridColumn c(QString::fromLatin1(field), QString::fromLatin1(title), width);
    if (money) {
        c.kind = ui::CellKind::Money;
        c.decimals = 2;
    }
    return c;
}


StatutoryGrid::StatutoryGrid(QWidget* parent) : QTableView(parent)
{
    // Moving the current cell is not among the triggers, so stepping through with Enter does not
    // itself open editors.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

bool StatutoryGrid::cellEditable(const QModelIndex& index) const
{
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable))
        return false;
    // Without a gate the model's editable flag alone decides.
    return !gate_ || gate_(index);
}

bool StatutoryGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The view's edit triggers arrive here, so the gate holds for typing and double-clicks alike.
    // An invalid index is left to the base class.
    if (index.isValid() && gate_ && !gate_(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void StatutoryGrid::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
        // MoveNext skips hidden columns and wraps to the next row after the last one.
        const QModelIndex next = moveCursor(MoveNext, e->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        // Accepted so that the key does not travel on to the dialog and press its default button.
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

bool EnterNextDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            // The value must be committed before the editor closes, or it would be lost. Returning
            // true keeps the base filter from handling the same key again.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

ChoiceDelegate::ChoiceDelegate(std::function<Choices()> choices, QString editorName, QObject* parent)
    : EnterNextDelegate(parent), choices_(std::move(choices)), editorName_(std::move(editorName))
{
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(editorName_);
    // The choices are requested for each new editor, so a list read from a database is current.
    for (const auto& [text, value] : choices_())
        box->addItem(text, value);
    // A choice picked from the list is taken at once.
    connect(box, &QComboBox::activated, this, [this, box] {
        // createEditor is const but signals are not, hence the cast. activated fires on a user's
        // pick, not on setCurrentIndex, so loading the cell commits nothing.
        auto* self = const_cast<ChoiceDelegate*>(this);
        emit self->commitData(box);
    });
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // Trimmed so that a padded "M " still finds "M". A value not in the list gives -1 and leaves
    // the box blank.
    const int i = box->findData(index.data(Qt::EditRole).toString().trimmed());
    box->setCurrentIndex(i);
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // With nothing chosen the stored value is kept, even one the list does not know.
    if (box->currentIndex() < 0)
        return;
    model->setData(index, box->currentData().toString(), Qt::EditRole);
}

} // namespace velto::module
