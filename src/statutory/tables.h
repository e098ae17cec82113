#pragma once
// Tables the statutory computations read that no other subsystem of the
// program declares yet: the community-fund salary ranges (CFUND before
// 2015, CFUND_NEW from 2015).

namespace velto::statutory {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::statutory
