#pragma once
// Tables owned by the new-year initialisation: the CPF contribution-rate
// table `CPFNEW2`.

namespace velto::newyear {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::newyear
