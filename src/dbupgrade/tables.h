#pragma once
// Tables owned by the database upgrade: the leave year set-up's financial
// copy `LEAVESET_FIN` and the tables the upgrade builders create.

namespace velto::dbupgrade {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::dbupgrade
