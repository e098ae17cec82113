#pragma once
// An employee or item row given as column values.
#include "platform/db/query.h"

#include <QHash>

namespace velto::test {

class MapRecord : public db::Record {
public:
    MapRecord() = default;
    MapRecord(std::initializer_list<std::pair<QString, db::Value>> values)
    {
        for (const auto& [k, v] : values)
            values_.insert(k.toUpper(), v);
    }
    db::Value value(const QString& column) const override { return values_.value(column.toUpper()); }
    void set(const QString& column, const db::Value& v) { values_.insert(column.toUpper(), v); }

private:
    QHash<QString, db::Value> values_;
};

} // namespace velto::test
