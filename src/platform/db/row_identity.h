#pragma once
// Rows computed or edited away from the table they belong to (a run's rows
// on a copy of the database, the pay-record editor's working copy) are
// written back only where they differ from the stored rows, and each to
// the stored row that is its own. Both writers tell rows apart and compare
// values by this one rule, so that a value the one takes as unchanged the
// other does too.
//
// Two values are the same only when they are of the same kind and hold the
// same value exactly: no conversion between kinds (1, 1.0 and "1" differ),
// NULL is not the empty text, an amount is compared to its last unit.

#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::db {

bool SameStoredValue(const Value& a, const Value& b);
// (The same rule on the values as SQLite holds them, for the write sets:
// row_identity_sqlite.h.)

// The columns that tell a table's rows apart, and each row's key by them.
class RowKey {
public:
    RowKey() = default;
    explicit RowKey(QStringList columns) : columns_(std::move(columns)) {}

    const QStringList& columns() const { return columns_; }
    bool contains(const QString& column) const { return columns_.contains(column); }

    // A row's key: the text of its key columns' values, in order. Two rows
    // of a table have the same key when they are the same row.
    template <class Row>
    QString of(const Row& row) const
    {
        QString key;
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            if (i)
                key += QChar(0x1f);
            key += row.value(columns_[i]).asString();
        }
        return key;
    }

    // The keys of rows in their order; nothing when two of them share one.
    template <class Row>
    std::optional<QStringList> ofEach(const QList<Row>& rows) const
    {
        QStringList keys;
        keys.reserve(rows.size());
        for (const Row& row : rows) {
            QString key = of(row);
            if (keys.contains(key))
                return std::nullopt;
            keys << std::move(key);
        }
        return keys;
    }

private:
    QStringList columns_;
};

// The columns of `now` that `keep` takes whose value `was` lacks or holds
// otherwise. Both rows hold their columns in the order of their names.
template <class Row, class Keep>
QStringList ChangedColumns(const Row& now, const Row& was, const Keep& keep)
{
    QStringList out;
    auto y = was.cbegin();
    for (auto x = now.cbegin(); x != now.cend(); ++x) {
        while (y != was.cend() && y.key() < x.key())
            ++y;
        const bool same = y != was.cend() && y.key() == x.key() && SameStoredValue(y.value(), x.value());
        if (!same && keep(x.key()))
            out << x.key();
    }
    return out;
}

} // namespace velto::db
