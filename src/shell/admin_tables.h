#pragma once

namespace velto::shell {

// Adds the tables of the audit reports to the catalogue (idempotent).
void registerAdminTables();

} // namespace velto::shell
