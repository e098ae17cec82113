#pragma once
// Tables owned by the company payroll set-up.

namespace velto::setup {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::setup
