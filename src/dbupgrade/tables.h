#pragma once
// Tables owned by the database upgrade: the leave year set-up's financial
// copy `LEAVESET_FIN`, the tables the upgrade builders create and the
// levy table `FW_LEVY` that the version steps seed.

namespace velto::dbupgrade {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::dbupgrade
