#pragma once
// The staff turnover report's per-user work table WKTFR: one row per user
// and pair of group values (first group in DEPARTMENT_CODE, second in
// OCCUPATION_CODE, whatever the groups chosen), with the month's head
// counts, transfers, hires and leavers. A run deletes and writes only its
// own user's rows; they stay until that user's next run.

namespace velto::db {
class Database;
}

namespace velto::reports {

// Adds WKTFR to the catalogue; safe to call more than once.
void registerHrReportTables();

// Creates WKTFR in the company when it has none.
void EnsureTurnoverTable(db::Database& db);

} // namespace velto::reports
