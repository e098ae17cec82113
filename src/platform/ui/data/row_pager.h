#pragma once
// Reads the rows of one table a page at a time in the order of an index
// (RID last, as the record cursor orders them), within a key range and a
// filter: by keyset from a neighbouring row wherever it can, so that a grid
// that scrolls or jumps to its end reads only the pages it shows.

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class Query;
}

namespace velto::ui {

struct GridRow {
    qint64 rid = 0;
    std::vector<db::Value> vals;   // in the pager's column order
};

// Conditions on columns of the table, joined by AND. Column names are
// checked against the table and the operators against a fixed list, so a
// filter never carries SQL text; values are bound.
class RowFilter {
public:
    struct Condition {
        QString column;
        QString op;        // "=", "<>", "<", "<=", ">", ">=", "STARTS" (text prefix)
        db::Value value;
    };
    RowFilter& add(const QString& column, const QString& op, const db::Value& value);
    const QList<Condition>& conditions() const { return conds_; }
    bool isEmpty() const { return conds_.isEmpty(); }
    bool operator==(const RowFilter& o) const;

private:
    QList<Condition> conds_;
};

class RowPager {
public:
    RowPager(db::Database& db, const QString& table);
    ~RowPager();

    const QString& table() const { return table_; }
    const QStringList& columns() const { return cols_; }      // upper case, table order
    int columnIndex(const QString& column) const;              // -1 when none
    char columnType(int i) const { return types_[size_t(i)]; }
    int columnWidth(int i) const { return widths_[size_t(i)]; }

    // An index of the table (by name) or a column list "A;B"; empty: RID.
    void setIndex(const QString& indexOrColumns);
    const QStringList& keyColumns() const { return keys_; }
    // Leading key columns from low to high, both included (as the cursor).
    void setRange(const QList<db::Value>& low, const QList<db::Value>& high);
    void cancelRange();
    void setFilter(const RowFilter& filter);
    // No rows at all (a detail grid whose master has none).
    void setEmpty(bool empty) { empty_ = empty; }

    qint64 count();
    // n rows after the anchor (from the first when none), in order.
    std::vector<GridRow> after(const GridRow* anchor, int n);
    // n rows before the anchor (the last n when none), in order.
    std::vector<GridRow> before(const GridRow* anchor, int n);
    // n rows from a position: the engine skips the rows before it.
    std::vector<GridRow> atOffset(qint64 offset, int n);
    std::optional<GridRow> byRid(qint64 rid);
    // Position of a row (rows before it in the order); -1 when it is
    // outside the range or the filter.
    qint64 positionOf(qint64 rid);
    // Position of the first row whose leading key columns are >= key.
    qint64 positionOfKey(const QList<db::Value>& key);
    // Exact sum of a money column over the rows.
    Money sumMoney(const QString& column);

    qint64 rowsRead() const { return rowsRead_; }
    qint64 statements() const { return statements_; }
    void resetCounters() { rowsRead_ = statements_ = 0; }

private:
    using Params = QList<std::pair<QString, db::Value>>;
    QString where(Params& p) const;
    QString tupleCompare(const QStringList& quotedCols, const QList<db::Value>& vals, bool greater,
                         bool inclusive, const QString& tag, Params& p, bool lastNeverNull) const;
    QString anchorCompare(const GridRow& anchor, bool greater, Params& p) const;
    QString orderBy(bool forward) const;
    std::vector<GridRow> read(const QString& whereSql, const Params& p, bool forward, int limit,
                              qint64 offset = 0);
    QString quoted(const QString& c) const;
    db::Query& prepared(const QString& sql, const Params& p);

    db::Database& db_;
    QString table_;
    QString quotedTable_;
    QStringList cols_;
    std::vector<char> types_;
    std::vector<int> widths_;
    QStringList keys_;
    QList<int> keyIdx_;
    bool hasRange_ = false;
    QList<db::Value> low_, high_;
    RowFilter filter_;
    bool empty_ = false;
    std::map<QString, std::unique_ptr<db::Query>> queries_;
    qint64 rowsRead_ = 0;
    qint64 statements_ = 0;
};

} // namespace velto::ui
