#pragma once
// Copy of set-up tables from another company: the chosen tables of the
// logged-on company replaced by the source company's rows.

#include "common/session/session_context.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::common {
class AuditActionTable;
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

// Copies the chosen tables, then RTABLE (each by the shared table copy:
// emptied, then every source row column by column by name), and sets the TRNNO counter to the
// largest report-column number of the copied codes. All in one transaction
// of the logged-on company (target): a failure leaves it as it was. The progress
// shows the rows copied; one that stops ends a table's copy where it is.
// Nothing chosen: nothing changes. Each chosen table leaves a row of the
// user's in the action log (actions).
void CopySetupTables(db::Database& source, db::Database& target, common::AuditActionTable& actions,
                     const common::UserContext& user, const common::PeriodContext& period,
                     const CopyTablesChoice& choice, ui::Progress* progress = nullptr);

} // namespace velto::setup
