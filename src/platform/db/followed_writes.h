#pragma once
// The updates of one row of a table, followed for a caller that knows the
// row as the table held it when it began to follow: each store that
// updates the row in place tells the columns it set, and the caller makes
// the row they left without reading it back, while they were the
// connection's only writes to the table since, in the same transaction.

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <utility>
#include <vector>

namespace velto::db {

class FollowedRowWrites {
public:
    using Columns = std::vector<std::pair<QString, Value>>; // column name (upper case) and value as bound

    FollowedRowWrites(Database& db, QString table)
        : db_(db)
        , table_(std::move(table))
    {
    }

    // Follows the row of `key` (as the stores tell rows apart) from now on,
    // inside a transaction; what was followed before is dropped.
    void follow(QString key)
    {
        writes_.clear();
        key_ = std::move(key);
        seq_ = db_.lastWriteTo(table_);
        transaction_ = db_.transactionSerial();
        following_ = db_.transactionDepth() > 0;
    }
    void stop()
    {
        following_ = false;
        writes_.clear();
    }

    // The table's last write, taken by a store right before it updates the
    // row, for updated().
    quint64 lastWrite() const { return db_.lastWriteTo(table_); }
    // Called right after a store's update of the row that sets `columns`
    // and nothing else (lastWrite: as it stood before the update). Any other
    // write to the table since the last one followed ends the following.
    void updated(const QString& key, quint64 lastWrite, const Columns& columns)
    {
        if (!following_)
            return;
        if (key != key_ || lastWrite != seq_ || !sameTransaction()) {
            stop();
            return;
        }
        writes_.push_back(columns);
        seq_ = db_.lastWriteTo(table_);
    }
    // Whether a row is followed (a store need not tell its updates else).
    bool active() const { return following_; }

    // While a row is followed, a store's update of it waits as a held write
    // of the connection (Database::holdWrite), each update apart from the
    // others: the caller, who undoes the transaction's level, drops them
    // unsent, and a statement that names the table sends them first. False
    // when nothing is followed (the store sends the update itself).
    bool holdUpdate(const QString& sql, std::vector<std::pair<QString, Value>> binds)
    {
        if (!following_ || db_.transactionDepth() == 0)
            return false;
        db_.holdWrite(Database::HeldWrite{table_, key_ + QChar(0x1e) + QString::number(++held_), sql, std::move(binds)});
        return true;
    }

    // The updates of the row since follow(), in order, when no other write
    // to the table came through the connection since; nullptr otherwise.
    const std::vector<Columns>* writes(const QString& key) const
    {
        if (!following_ || key != key_ || !sameTransaction() || seq_ != db_.lastWriteTo(table_))
            return nullptr;
        return &writes_;
    }

private:
    bool sameTransaction() const { return db_.transactionDepth() > 0 && transaction_ == db_.transactionSerial(); }

    Database& db_;
    QString table_;
    QString key_;
    quint64 seq_ = 0;
    quint64 transaction_ = 0;
    bool following_ = false;
    quint64 held_ = 0;   // numbers the held updates apart
    std::vector<Columns> writes_;
};

} // namespace velto::db
