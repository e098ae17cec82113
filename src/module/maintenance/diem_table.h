#pragma once
// The per-diem codes with their description and rate. Changes need the
// write right on the table's menu item and a user who may change data.

#include "platform/money.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct DiemRow {
    qint64 rid = 0;       // 0: not stored yet
    QString code;
    QString descr;
    Money rate;
};

class DiemTable {
public:
    DiemTable(db::Database& db, bool mayWrite);

    bool mayWrite() const { return write_; }
    // Raises the refusal when the user may not change the table.
    void requireWrite() const;

    // Every row, by code.
    QList<DiemRow> rows() const;
    // Stores the row (added when it has no RID); returns its RID. The rate
    // has at most five digits before the point and two after it.
    qint64 save(const DiemRow& row);
    void remove(qint64 rid);

private:
    db::Database& db_;
    bool write_ = false;
};

} // namespace velto::module
