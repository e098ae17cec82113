#pragma once
// Tables owned by the pay rules: the formula variables `FORMULA` and the
// per-user variable row `FORTRX`.

namespace velto::payrules {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::payrules
