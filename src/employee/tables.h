#pragma once

namespace velto::employee {

// Adds the employee master tables owned here to the catalogue (idempotent).
void registerTables();

} // namespace velto::employee
