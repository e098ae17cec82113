#pragma once

namespace velto::employee {

// Adds the stored employee queries to the catalogue (idempotent): the
// named queries (`QUERYHD` headers, `QUERY` condition rows), the users'
// query profiles (`PQUERYHD`, `PQUERY`) and hide-wage lists (`CQUERY`), and
// the users' ad-hoc lists (`ADHOC`).
void registerQueryTables();

} // namespace velto::employee
