#pragma once
// A read-only grid over a query's rows: rows are fetched as the view
// scrolls (fetchMore), never all at once. For lists made by joins or
// conditions that no single table's index orders.

#include "platform/ui/grid_column.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace velto::db {
class Query;
}

namespace velto::ui {

class QueryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The query is opened here (its parameters bound by the caller).
    // columns empty: every column of the query.
    QueryGridModel(db::Query& query, QList<GridColumn> columns = {}, QObject* parent = nullptr);
    void setBatchSize(int n) { batch_ = qMax(1, n); }
    void setCellFormat(const CellFormat& f) { format_ = f; }
    // Runs the query again.
    void reload();
    db::Value valueAt(int row, const QString& field) const;
    const QList<GridColumn>& columns() const { return cols_; }
    qint64 rowsRead() const { return qint64(rows_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    db::Query& q_;
    QList<GridColumn> cols_;
    QStringList names_;
    std::vector<std::vector<db::Value>> rows_;
    CellFormat format_;
    int batch_ = 64;
};

} // namespace velto::ui
