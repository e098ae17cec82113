/*
 * Serves a table view with rows read on demand and sends cell edits to the record cursor. A read
 * goes from data() through cell() to rowAt(), which takes the row from pages_ or has loadPage()
 * fetch its page; the row being edited is read from the cursor instead. Index and range go to the
 * cursor and the pager alike, since both must agree on the order and limits of the rows, and then
 * refresh() drops what was cached. Page arithmetic rests on count_, which leaves out the extra row
 * that appending_ adds at the end.
 */
#include "platform/ui/data/table_grid_model.h"

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::ui {

namespace {

class GridRowValues : public RowValues {
public:
    // When editing is set it answers for every column and the row is ignored; otherwise a null row
    // or an unknown column gives an empty value. The object only borrows its arguments, so it must
    // not outlive the call it is built for.
    GridRowValues(const RowPager& p, const GridRow* r, const db::Table* editing)
        : pager_(p), row_(r), editing_(editing) {}
    db::Value value(const QString& column) const override
    {
        if (editing_) return editing_->value(column);
        const int i = pager_.columnIndex(column);
        if (!row_ || i < 0) return db::Value();
        return row_->vals[size_t(i)];
    }

private:
    const RowPager& pager_;
    const GridRow* row_;
    const db::Table* editing_;
};

} // namespace

// Each column is tied to its pager column here, once, so that cell() can index a row's values
// directly. A calculated column may go without a pager column; for the others a missing one raises
// DbError.
TableGridModel::TableGridModel(db::Database& db, db::Table& cursor, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), pager_(std::make_unique<RowPager>(db, cursor.tableName()))
{
    if (columns.isEmpty())
        for (const QString& c : pager_->columns()) columns << GridColumn(c, c);
    for (GridColumn& c : columns) {
        c.field = c.field.toUpper();
        const int i = c.field.isEmpty() ? -1 : pager_->columnIndex(c.field);
        if (i < 0 && !c.calculated())
            throw db::DbError(QStringLiteral("Field %1 not found in table %2").arg(c.field, pager_->table()), QString());
        // Only what the caller left open is filled in: an Auto kind and a zero width. A calculated
        // column without a pager column stays Auto, and kindOf() then reports Text.
        if (i >= 0 && c.kind == CellKind::Auto) c.kind = cellKindOfType(pager_->columnType(i));
        if (i >= 0 && c.width == 0) c.width = pager_->columnWidth(i);
        // Pushed for calculated columns too (-1 if they have none), which keeps colIdx_ parallel
        // to cols_.
        colIdx_.push_back(i);
    }
    cols_ = columns;
    pager_->setIndex(cursor_.indexColumns().join(QLatin1Char(';')));
    count_ = pager_->count();
}

TableGridModel::~TableGridModel() = default;

int TableGridModel::columnOf(const QString& field) const
{
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

CellKind TableGridModel::kindOf(int c) const
{
    return cols_[c].kind == CellKind::Auto ? CellKind::Text : cols_[c].kind;
}

void TableGridModel::setIndex(const QString& indexOrColumns)
{
    // The cursor goes first: it turns an index name or a column list into indexColumns(), and the
    // pager is given that result.
    cursor_.setIndex(indexOrColumns);
    pager_->setIndex(cursor_.indexColumns().join(QLatin1Char(';')));
    refresh();
}

void TableGridModel::setRange(const QList<db::Value>& low, const QList<db::Value>& high)
{
    cursor_.setRange(low, high);
    pager_->setRange(low, high);
    refresh();
}

void TableGridModel::cancelRange()
{
    cursor_.cancelRange();
    pager_->cancelRange();
    refresh();
}

void TableGridModel::setFilter(const RowFilter& filter)
{
    pager_->setFilter(filter);
    refresh();
}

void TableGridModel::setEmpty(bool empty)
{
    pager_->setEmpty(empty);
    refresh();
}

// Row pointers from rowAt() point into pages_ and are dead after this call. The append row goes as
// well, so a later endAppendRow() does nothing instead of announcing the removal of a row that is
// already gone.
void TableGridModel::refresh()
{
    beginResetModel();
    pages_.clear();
    appending_ = false;
    count_ = pager_->count();
    endResetModel();
}

void TableGridModel::loadPage(int page) const
{
    const qint64 start = qint64(page) * pageSize_;
    // The last page is short: with 200 rows and pages of 64, page 3 starts at 192 and asks for 8
    // rows.
    const int size = int(qMin<qint64>(pageSize_, count_ - start));
    if (size <= 0) return;
    std::vector<GridRow> rows;
    // A neighbouring page supplies the key to read on from, which spares the engine skipping rows.
    // The previous page serves only when full, because the last row of a short one does not border
    // on this page.
    auto prev = pages_.constFind(page - 1);
    auto next = pages_.constFind(page + 1);
    const qint64 lastPage = (count_ - 1) / pageSize_;
    if (page == 0) {
        rows = pager_->after(nullptr, size);
    } else if (prev != pages_.constEnd() && int(prev->size()) == pageSize_) {
        rows = pager_->after(&prev->back(), size);
    } else if (next != pages_.constEnd() && !next->empty()) {
        rows = pager_->before(&next->front(), size);
    } else if (page == lastPage) {
        // Reads back from the end of the table. This lines up with the page's start only because
        // size is the remainder worked out above.
        rows = pager_->before(nullptr, size);
    } else {
        // A jump into the middle: the engine skips to the position.
        rows = pager_->atOffset(start, size);
    }
    pages_.insert(page, std::move(rows));
}

// With pages of 64, row 130 is slot 2 of page 2. Null means the row is out of range, is the append
// row, or is absent because its page came back shorter than count_ promised.
const GridRow* TableGridModel::rowAt(int row) const
{
    if (row < 0 || row >= count_) return nullptr;
    const int page = row / pageSize_;
    if (!pages_.contains(page)) loadPage(page);
    const auto& rows = pages_[page];
    const size_t i = size_t(row % pageSize_);
    return i < rows.size() ? &rows[i] : nullptr;
}

// An insert matches only the append row, by place, while an edit matches by RID, so it is still
// found after the rows have been read again in another order.
bool TableGridModel::isCursorRow(int row) const
{
    if (cursor_.state() == db::Table::State::Insert) return appending_ && row == count_;
    if (cursor_.state() != db::Table::State::Edit) return false;
    const GridRow* r = rowAt(row);
    return r && r->rid == cursor_.rid();
}

db::Value TableGridModel::cell(int row, int col) const
{
    const GridColumn& c = cols_[col];
    const bool editing = isCursorRow(row);
    if (c.calculated()) {
        // Calculations, like the mask test in isMasked(), see the unposted values while the row is
        // being edited, so their results follow the typing.
        GridRowValues rv(*pager_, editing ? nullptr : rowAt(row), editing ? &cursor_ : nullptr);
        return c.calculate(rv);
    }
    if (editing) return cursor_.value(c.field);
    const GridRow* r = rowAt(row);
    // colIdx_ cannot be -1 here: the constructor refuses a column that is neither calculated nor
    // known to the pager.
    return r ? r->vals[size_t(colIdx_[size_t(col)])] : db::Value();
}

bool TableGridModel::isMasked(int row, int col) const
{
    const GridColumn& c = cols_[col];
    if (!c.maskWhen) return false;
    const bool editing = isCursorRow(row);
    GridRowValues rv(*pager_, editing ? nullptr : rowAt(row), editing ? &cursor_ : nullptr);
    return c.maskWhen(rv);
}

qint64 TableGridModel::ridAt(int row)
{
    const GridRow* r = rowAt(row);
    return r ? r->rid : 0;
}

// A hit in slot 5 of page 2 gives row 2 * 64 + 5 = 133. Only a RID on no loaded page costs a query
// through the pager.
int TableGridModel::rowOfRid(qint64 rid)
{
    if (rid <= 0) return -1;
    // The pages already read answer without a statement.
    for (auto it = pages_.constBegin(); it != pages_.constEnd(); ++it)
        for (size_t i = 0; i < it->size(); ++i)
            if ((*it)[i].rid == rid) return int(qint64(it.key()) * pageSize_ + qint64(i));
    return int(pager_->positionOf(rid));
}

int TableGridModel::nearestRow(const QList<db::Value>& key)
{
    if (count_ == 0) return -1;
    // A key beyond the last row lands on the last row; an empty grid has already answered -1.
    return int(qMin<qint64>(pager_->positionOfKey(key), count_ - 1));
}

// Grid columns go through cell(), so calculated ones work too. Other fields of the table can be
// read although the grid does not show them.
db::Value TableGridModel::valueAt(int row, const QString& field)
{
    const int c = columnOf(field);
    if (c >= 0) return cell(row, c);
    const int i = pager_->columnIndex(field);
    if (isCursorRow(row)) return cursor_.value(field);
    const GridRow* r = rowAt(row);
    return (r && i >= 0) ? r->vals[size_t(i)] : db::Value();
}

bool TableGridModel::moveCursorTo(int row)
{
    const GridRow* r = rowAt(row);
    if (!r) return false;
    if (cursor_.rid() == r->rid && cursor_.state() == db::Table::State::Browse) return true;
    return cursor_.gotoRid(r->rid);
}

// count_ stays as it is: with 200 rows the new one is row 200 and rowCount() becomes 201. The flag
// must change between the begin and end calls, as Qt requires of a change in the row count.
void TableGridModel::beginAppendRow()
{
    if (appending_) return;
    beginInsertRows(QModelIndex(), int(count_), int(count_));
    appending_ = true;
    endInsertRows();
}

void TableGridModel::endAppendRow()
{
    if (!appending_) return;
    beginRemoveRows(QModelIndex(), int(count_), int(count_));
    appending_ = false;
    endRemoveRows();
}

void TableGridModel::rowChanged(int row)
{
    if (row < 0 || row >= rowCount()) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TableGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(count_) + (appending_ ? 1 : 0);
}

int TableGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant TableGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int col = index.column();
    const CellKind kind = kindOf(col);
    // Tested before any role is looked at, so the hidden value does not leak out through the edit
    // text, the check state or the role hook.
    if (isMasked(index.row(), col))
        return role == Qt::DisplayRole ? QVariant(cols_[col].maskText) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A flag shows as a check box, so its display text stays empty.
        if (kind == CellKind::Flag) return role == Qt::EditRole ? QVariant(cell(index.row(), col).asString()) : QVariant();
        return format_.text(cell(index.row(), col), kind, cols_[col].decimals);
    case Qt::CheckStateRole:
        if (kind == CellKind::Flag) return cell(index.row(), col).isT() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (kind == CellKind::Money || kind == CellKind::Number || kind == CellKind::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return roleHook_ ? roleHook_(index.row(), col, role) : QVariant();
    default:
        return {};
    }
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() already rules out read-only, calculated and masked cells, so they need no test of
    // their own below.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const int row = index.row();
    const GridColumn& c = cols_[index.column()];
    const CellKind kind = kindOf(index.column());
    // A view's edit is the boundary of the form's event: errors are shown
    // here and the cell keeps its value.
    try {
        // The value is parsed before the gate is called, so malformed text is reported without the
        // record having been put into edit.
        db::Value v;
        if (role == Qt::CheckStateRole && kind == CellKind::Flag)
            v = db::Value(value.toInt() == Qt::Checked ? "T" : "F");
        else if (role == Qt::EditRole)
            v = format_.parse(c.upperCase ? value.toString().toUpper() : value.toString(), kind);
        else
            return false;
        // The gate may post another row first, which reads the rows again:
        // the row is named by its RID, not by its place.
        const qint64 rid = (appending_ && row == count_) ? 0 : ridAt(row);
        if (gate_ && !gate_(row, rid)) return false;
        cursor_.setValue(c.field, v);
    } catch (const velto::Error& e) {
        (prompt_ ? *prompt_ : prompt()).error(e.message());
        return false;
    }
    emit dataChanged(index, index);
    emit cellEdited(row, c.field);
    return true;
}

void TableGridModel::setColumnTitle(int c, const QString& title)
{
    if (c < 0 || c >= cols_.size() || cols_[c].title == title) return;
    cols_[c].title = title;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

QVariant TableGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < cols_.size())
        return cols_[section].displayTitle();
    if (o == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = cols_[index.column()];
    if (readOnly_ || !c.editable() || isMasked(index.row(), index.column())) return f;
    // Checkable but not editable: the view toggles the box, and the change reaches setData() as
    // Qt::CheckStateRole, not as text.
    if (kindOf(index.column()) == CellKind::Flag) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

} // namespace velto::ui
