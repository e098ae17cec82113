#pragma once
// Tables owned by the pay run: the exchange rates `EXRATE` that foreign-
// currency pay is converted at.

namespace velto::payrun {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::payrun
