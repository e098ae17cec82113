#pragma once
// Tables owned by the shared utilities: the company settings `CUSTOM` and
// the audit tables.

namespace velto::common {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::common
