#pragma once
// Tables owned by the pay engine: the pay header P_HTRX and its detail
// tables, the year-to-date rows, the run list CYCLE, the CPF trail and
// ceilings, the bank allotment rows, the processing log and the work
// tables the runs fill (BONUS, P_HIST1, MVPTRX, P_HTRX_RETRO).

namespace velto::db {
class Catalogue;
}

namespace velto::payengine {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

// The time-clock layout and work tables and the income-tax brackets.
void registerTimeClockAndTaxTables(db::Catalogue& cat);

} // namespace velto::payengine
