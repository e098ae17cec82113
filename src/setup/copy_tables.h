#pragma once
// Copy of set-up tables from another company: the chosen tables of the
// logged-on company replaced by the source company's rows.

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::common {
class Session;
}

namespace velto::ui {
class Progress;
}

namespace velto::setup {

struct CopyTablesChoice {
    bool allowances = false;   // "Allowance Table": ALLOWNCE, every year
    bool codes = false;        // "Code Table": CODE, every category
    bool any() const { return allowances || codes; }
};

// Empties the target table and adds every source row, column by column by
// name (the columns both databases have). Inside the caller's transaction.
void CopyTableBetween(db::Database& source, db::Database& target, const QString& table, ui::Progress* progress = nullptr);

// Copies the chosen tables, then RTABLE, and sets the TRNNO counter to the
// largest report-column number of the copied codes. All in one transaction
// of the logged-on company: a failure leaves it as it was. Nothing chosen:
// nothing changes. Each chosen table leaves an action-log row.
void CopySetupTables(db::Database& source, common::Session& session, const CopyTablesChoice& choice,
                     ui::Progress* progress = nullptr);

} // namespace velto::setup
