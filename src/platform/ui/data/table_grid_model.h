#pragma once
// A grid over a table: rows come by keyset pages as the view asks for them
// (never the whole table), edits go through the form's record cursor, and
// cells show by the column's type (money, dates, "T"/"F" flags).
//
// The model orders and limits rows as the cursor does (index, range) plus a
// filter. The cursor only edits: the model stands it on a row by RID before
// an edit, and shows the cursor's unposted values on the row being edited
// or, while appending, on an extra last row.

#include "platform/ui/grid_column.h"
#include "platform/ui/data/row_pager.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>
#include <memory>

namespace velto::db {
class Database;
class Table;
}

namespace velto::ui {

class Prompt;

class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // columns empty: every column of the table, titled by name.
    TableGridModel(db::Database& db, db::Table& cursor, QList<GridColumn> columns = {}, QObject* parent = nullptr);
    ~TableGridModel() override;

    db::Table& cursor() { return cursor_; }
    RowPager& pager() { return *pager_; }
    const QList<GridColumn>& columns() const { return cols_; }
    const GridColumn& column(int c) const { return cols_[c]; }
    int columnOf(const QString& field) const;   // -1 when the grid has no such column
    // A new caption for a column ("~" breaks the line), e.g. one that follows the current row.
    void setColumnTitle(int c, const QString& title);
    CellKind kindOf(int c) const;
    void setCellFormat(const CellFormat& f) { format_ = f; }
    const CellFormat& cellFormat() const { return format_; }
    void setPrompt(Prompt* p) { prompt_ = p; }
    void setPageSize(int n) { pageSize_ = qMax(1, n); }
    int pageSize() const { return pageSize_; }
    void setReadOnly(bool ro) { readOnly_ = ro; }
    bool isReadOnly() const { return readOnly_; }
    // Called before a cell edit starts on a row (its RID, 0 for the row
    // being appended); false refuses the edit. The record controller puts
    // the cursor into edit on that row here.
    void setEditGate(std::function<bool(int row, qint64 rid)> gate) { gate_ = std::move(gate); }
    // A form's own look of a cell (Qt::BackgroundRole, Qt::ForegroundRole):
    // asked for those roles only; an invalid QVariant keeps the view's own.
    using RoleHook = std::function<QVariant(int row, int col, int role)>;
    void setRoleHook(RoleHook hook) { roleHook_ = std::move(hook); }

    // Order, range and filter: the cursor follows index and range.
    void setIndex(const QString& indexOrColumns);
    void setRange(const QList<db::Value>& low, const QList<db::Value>& high);
    void cancelRange();
    void setFilter(const RowFilter& filter);
    void setEmpty(bool empty);
    // Reads the row count again and forgets every page.
    void refresh();

    // Row of the model -> RID (0 for the row being appended, or none).
    qint64 ridAt(int row);
    // The row the cursor stands on, or -1.
    int rowOfRid(qint64 rid);
    // First row whose leading index columns are >= key (incremental search).
    int nearestRow(const QList<db::Value>& key);
    db::Value valueAt(int row, const QString& field);
    // Stands the cursor on the row (browse state only); false when none.
    bool moveCursorTo(int row);
    // The extra last row shown while the cursor appends.
    void beginAppendRow();
    void endAppendRow();
    bool appending() const { return appending_; }
    // Tells the views that the row's cells changed (after edits through
    // bound fields or a cancel).
    void rowChanged(int row);
    // Exact total of a money column over the rows of the grid.
    Money total(const QString& field) { return pager_->sumMoney(field); }
    qint64 pagesLoaded() const { return qint64(pages_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A cell edit changed the cursor's values.
    void cellEdited(int row, const QString& field);

private:
    const GridRow* rowAt(int row) const;
    void loadPage(int page) const;
    db::Value cell(int row, int col) const;
    bool isCursorRow(int row) const;
    bool isMasked(int row, int col) const;

    db::Table& cursor_;
    std::unique_ptr<RowPager> pager_;
    QList<GridColumn> cols_;
    std::vector<int> colIdx_;          // pager column of each grid column (-1 calculated)
    CellFormat format_;
    Prompt* prompt_ = nullptr;
    std::function<bool(int, qint64)> gate_;
    RoleHook roleHook_;
    int pageSize_ = 64;
    bool readOnly_ = false;
    qint64 count_ = 0;
    bool appending_ = false;
    // Pages by number; mutable because the view reads them through data().
    mutable QHash<int, std::vector<GridRow>> pages_;
};

} // namespace velto::ui
