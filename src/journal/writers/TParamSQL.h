#pragma once
// A list of (name, value) pairs that becomes one "and COLUMN in (...)"
// condition of a query, each value a bound parameter: the journal's chosen
// pay cycles, appended to the queries of a run.

#include "common/sql/sql_filter.h"

#include <QList>
#include <QString>
#include <utility>

namespace velto::journal {

class TParamSQL {
public:
    static constexpr int kMaxPairs = 256;

    void Clear() { pairs_.clear(); }
    // A pair past the 256th raises "Prepare Params!" with the reason.
    void Add(const QString& name, const QString& value);
    int Count() const { return int(pairs_.size()); }
    const QList<std::pair<QString, QString>>& pairs() const { return pairs_; }

    // " and COLUMN in (:SF_1,:SF_2,...)" with every stored value bound
    // (names are not used). The column must be a plain (optionally
    // table-qualified) column name; anything else raises "Prepare Params!".
    // No value: a condition no row meets.
    common::SqlFilter InClause(const QString& column) const;

private:
    QList<std::pair<QString, QString>> pairs_;
};

} // namespace velto::journal
