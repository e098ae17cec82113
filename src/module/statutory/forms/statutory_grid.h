#pragma once
// What the statutory table editors' grids share: a grid whose cells may be
// refused one by one, Enter that moves on to the next column as the set-up
// grids do, and a drop-down editor of fixed choices.

#include "platform/ui/grid_column.h"

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace velto::module {

// A grid column of a statutory table: text, or money to 2 decimals.
ui::GridColumn StatutoryColumn(const char* field, const char* title, int width, bool money = false);

// A grid that asks before a cell is edited; Enter, editing or not, moves
// on to the next column (the next row after the last).
class StatutoryGrid : public QTableView {
    Q_OBJECT
public:
    explicit StatutoryGrid(QWidget* parent = nullptr);
    // False refuses the edit of that cell.
    void setCellGate(std::function<bool(const QModelIndex&)> gate) { gate_ = std::move(gate); }
    bool cellEditable(const QModelIndex& index) const;
    using QTableView::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::function<bool(const QModelIndex&)> gate_;
};

// The in-place editor of a cell: Enter takes the value and goes on to the
// next column.
class EnterNextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

// A drop-down of fixed choices: the text shown and the value stored.
class ChoiceDelegate : public EnterNextDelegate {
    Q_OBJECT
public:
    using Choices = QList<QPair<QString, QString>>;   // text, value
    ChoiceDelegate(std::function<Choices()> choices, QString editorName, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<Choices()> choices_;
    QString editorName_;
};

} // namespace velto::module
