#pragma once
// The record cursor: a table walked in the order of one index, with
// find, range, locate and edit of the current row. Every move is SQL on the
// index columns and the RID surrogate key; nothing loads the whole table.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace velto::db {

class Database;

// A post found that the row's columns it writes no longer hold what was read
// at edit(), or that the row is gone; nothing was written.
class RecordChangedError : public DbError {
public:
    using DbError::DbError;
};
class RecordDeletedError : public DbError {
public:
    using DbError::DbError;
};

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

    // Read only these columns (the index's key columns come too); empty: all.
    // Set while closed. The cursor knows no other column: they cannot be read
    // or set through it, and a row appended leaves them at their defaults.
    void setColumns(const QStringList& columns);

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
    // Edit the current row, read again from the database first; raises
    // RecordDeletedError when it is gone.
    void edit();
    // Write; stays on the written row. An edit writes only the columns set,
    // and only where they still hold what edit() read: otherwise it raises
    // RecordChangedError (or RecordDeletedError) and stays in edit mode.
    void post();
    void cancel();
    void remove();            // delete the current row; stands on the next
    State state() const { return state_; }

    Value value(const QString& column) const override;
    void setValue(const QString& column, const Value& v);
    const TableDef& definition() const;   // throws when not catalogued

private:
    struct Row {
        qint64 rid = 0;
        std::vector<Value> vals;
    };
    using Params = QList<std::pair<QString, Value>>;

    int colIndex(const QString& column) const;
    void loadColumns();
    void checkBrowse();
    void gotoEdge(bool forward);
    void move(bool forward);
    bool standOnFirst(QStringList conds, Params& p, int limit);
    void checkKeySize(const QList<Value>& key, const char* what) const;
    std::vector<Row> fetch(const QString& where, const Params& params, bool forward, int limit);
    void install(std::vector<Row>&& rows, bool forward, int limit);
    bool stepBuffered(bool forward);
    QString rangeWhere(Params& params) const;
    QString tupleCompare(const QStringList& cols, const QList<Value>& vals, const QString& op, const QString& tag,
                         Params& params, bool lastNeverNull = false) const;
    QString anchorCompare(const Row& anchor, bool forward, Params& params) const;
    QString orderBy(bool forward) const;
    Query& cachedQuery(const QString& sql);
    bool isStale() const;
    void dropAhead();
    bool rereadCurrent();
    void stampRead();
    bool heldRowIsCurrent() const;
    void refreshIfStale() const;
    QString sameAsRead(int col, const QString& param) const;
    void forgetQueries();
    Value normalised(int col, const Value& v) const;
    Row defaultRow() const;
    void requireRow(const char* what) const;
    void requireOpen() const;

    Database& db_;
    QString name_;
    QString quotedName_;
    const TableDef* def_ = nullptr;
    QStringList colNames_;           // upper case, table order
    QStringList quotedCols_;
    std::vector<char> colTypes_;
    std::vector<int> colWidths_;
    std::vector<int> colDecimals_;
    QStringList wanted_;             // setColumns(); empty: all
    QString realName_;               // upper case, as writes are noted
    // The connection's write sequence when the rows held were read.
    mutable quint64 seen_ = 0;
    // The connection's transaction the rows held were read in (0: none).
    quint64 readTx_ = 0;
    QHash<QString, int> colIdx_;
    bool hasAutoInc_ = false;
    QStringList keyCols_;
    QStringList quotedKeys_;
    QString selectList_;
    bool open_ = false;
    bool eof_ = true;
    bool bof_ = true;
    Row cur_;
    bool hasCur_ = false;
    State state_ = State::Browse;
    Row edit_;
    Row orig_;                       // the row as edit() read it
    std::vector<bool> dirty_;
    // Rows read ahead of the current one in the direction of travel.
    std::vector<Row> ahead_;
    size_t aheadPos_ = 0;
    bool aheadForward_ = true;
    bool aheadExhausted_ = true;
    int nextLimit_ = 16;
    bool hasRange_ = false;
    QList<Value> rangeLow_, rangeHigh_;
    QHash<QString, Query*> queries_;
    // Row reads by their WHERE, direction and limit: the SELECT list of a
    // wide table is long to build and to hash.
    QHash<QString, Query*> fetchQueries_;
    // Prepared INSERT and UPDATE statements by the set of columns written.
    struct WritePlan {
        bool insert = false;
        std::vector<bool> dirty;
        std::vector<bool> oldNull;   // edits: dirty columns read as NULL
        Query* query = nullptr;
    };
    std::vector<WritePlan> writePlans_;
    QStringList paramNames_;   // "C0", "C1"... by column
    QStringList oldNames_;     // "O0", "O1"...: values read at edit()
    Query& writeQuery(bool insert);
    std::vector<std::unique_ptr<Query>> ownedQueries_;
};

} // namespace velto::db
