#pragma once
// The record cursor: a table walked in the order of one index, with
// find, range, locate and edit of the current row. Every move is SQL on the
// index columns and the RID surrogate key; nothing loads the whole table.

#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace velto::db {

class Database;

class Table : public Record {
public:
    enum class State { Browse, Insert, Edit };

    Table(Database& db, const QString& tableName);
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& tableName() const { return name_; }
    // An index name of the table's definition, or a column list "A;B".
    // Empty: RID order. Takes effect at once when open (stays on the row).
    void setIndex(const QString& indexOrColumns);
    const QStringList& indexColumns() const { return keyCols_; }

    void open();      // stands on the first row
    void close();
    bool isOpen() const { return open_; }

    // Exact match of the leading index columns; stands on the first match.
    // On failure the cursor does not move.
    bool findKey(std::initializer_list<Value> key);
    bool findKey(const QList<Value>& key);
    // First row whose leading index columns are >= key (eof when none).
    void findNearest(std::initializer_list<Value> key);
    void findNearest(const QList<Value>& key);
    // Limit the rows to those whose leading index columns lie from low to
    // high (both included, compared as key prefixes). Stands on the first.
    void setRange(const QList<Value>& low, const QList<Value>& high);
    void setRange(std::initializer_list<Value> low, std::initializer_list<Value> high);
    void cancelRange();
    // First row (in index order, within the range) whose columns equal the
    // values; caseInsensitive/partial apply to text. Stays put when none.
    bool locate(const QStringList& columns, const QList<Value>& values,
                bool caseInsensitive = false, bool partial = false);

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    qint64 recordCount();     // within the range
    qint64 rid() const;       // current row's RID (0 when none)
    bool gotoRid(qint64 rid);

    void append();            // new row, fields empty
    void edit();              // edit the current row
    void post();              // write; stays on the written row
    void cancel();
    void remove();            // delete the current row; stands on the next
    State state() const { return state_; }

    Value value(const QString& column) const override;
    void setValue(const QString& column, const Value& v);
    const TableDef& definition() const { return *def_; }

private:
    struct Row {
        qint64 rid = 0;
        std::vector<Value> vals;
    };
    int colIndex(const QString& column) const;
    void fetchFrom(const Row* anchor, bool forward, bool inclusive, int limit);
    QString rangeSql(QList<std::pair<QString, Value>>& params) const;
    QString orderSql(bool forward) const;
    QString keyCompareSql(const Row& anchor, bool forward, bool inclusive,
                          QList<std::pair<QString, Value>>& params) const;
    QString prefixCompareSql(const QList<Value>& key, const char* op,
                             QList<std::pair<QString, Value>>& params, const QString& tag) const;
    Row readRow(Query& q) const;
    bool loadAt(const QString& where, QList<std::pair<QString, Value>>& params, bool forward);
    void requireRow(const char* what) const;

    Database& db_;
    QString name_;
    const TableDef* def_ = nullptr;
    TableDef ownDef_;
    QStringList colNames_;           // upper case, definition order
    QHash<QString, int> colIdx_;
    QStringList keyCols_;
    bool open_ = false;
    bool eof_ = true;
    bool bof_ = true;
    Row cur_;
    bool hasCur_ = false;
    State state_ = State::Browse;
    std::vector<bool> dirty_;
    Row edit_;
    // Rows read ahead in the current direction.
    std::vector<Row> ahead_;
    size_t aheadPos_ = 0;
    bool aheadForward_ = true;
    bool aheadExhausted_ = false;
    bool hasRange_ = false;
    QList<Value> rangeLow_, rangeHigh_;
    QString selectList_;
};

} // namespace velto::db
