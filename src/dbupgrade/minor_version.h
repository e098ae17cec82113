#pragma once
// Reads and raises the database's minor version `PAYPARA`.`MINOR_VERSION`,
// compared as a money value; the minor-version steps run once each by it.

#include "platform/money.h"

namespace velto::db {
class Database;
}

namespace velto::dbupgrade {

class TUPDATE {
public:
    explicit TUPDATE(db::Database& db) : db_(db) {}
    // True when the stored minor version is below v (empty reads 0).
    bool MinorVersionBelow(Money v) const;
    // True when it is v or more already (nothing changes); otherwise stores
    // v and answers false.
    bool RaiseMinorVersion(Money v);

private:
    db::Database& db_;
};

} // namespace velto::dbupgrade
