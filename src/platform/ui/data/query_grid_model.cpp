#include "platform/ui/data/query_grid_model.h"

#include "platform/db/query.h"

namespace velto::ui {

QueryGridModel::QueryGridModel(db::Query& query, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), q_(query), cols_(std::move(columns))
{
    reload();
}

void QueryGridModel::reload()
{
    beginResetModel();
    rows_.clear();
    q_.close();
    q_.open();
    names_.clear();
    for (const QString& n : q_.columnNames()) names_ << n.toUpper();
    if (cols_.isEmpty())
        for (const QString& n : names_) cols_ << GridColumn(n, n);
    for (GridColumn& c : cols_) {
        c.field = c.field.toUpper();
        if (c.kind == CellKind::Auto) c.kind = CellKind::Text;
    }
    endResetModel();
    if (canFetchMore(QModelIndex())) fetchMore(QModelIndex());
}

bool QueryGridModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && q_.isOpen() && !q_.eof(); }

void QueryGridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    std::vector<std::vector<db::Value>> batch;
    const int n = int(names_.size());
    while (!q_.eof() && int(batch.size()) < batch_) {
        std::vector<db::Value> r;
        r.reserve(size_t(n));
        for (int i = 0; i < n; ++i) r.push_back(q_.value(i));
        batch.push_back(std::move(r));
        q_.next();
    }
    if (batch.empty()) return;
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + batch.size()) - 1);
    for (auto& r : batch) rows_.push_back(std::move(r));
    endInsertRows();
}

db::Value QueryGridModel::valueAt(int row, const QString& field) const
{
    const int i = int(names_.indexOf(field.toUpper()));
    if (row < 0 || row >= int(rows_.size()) || i < 0) return db::Value();
    return rows_[size_t(row)][size_t(i)];
}

int QueryGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int QueryGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant QueryGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const GridColumn& c = cols_[index.column()];
    if (c.maskWhen) {
        struct Row : RowValues {
            const QueryGridModel* m;
            int r;
            db::Value value(const QString& column) const override { return m->valueAt(r, column); }
        } rv;
        rv.m = this;
        rv.r = index.row();
        if (c.maskWhen(rv)) return role == Qt::DisplayRole ? QVariant(c.maskText) : QVariant();
    }
    if (role == Qt::DisplayRole) {
        if (c.kind == CellKind::Flag) return {};
        return format_.text(valueAt(index.row(), c.field), c.kind, c.decimals);
    }
    if (role == Qt::CheckStateRole && c.kind == CellKind::Flag)
        return valueAt(index.row(), c.field).isT() ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < cols_.size())
        return cols_[section].displayTitle();
    return {};
}

} // namespace velto::ui
