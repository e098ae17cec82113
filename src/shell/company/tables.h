#pragma once

namespace velto::shell {

// Adds the user, rights and query-profile tables to the catalogue (idempotent).
void registerTables();

// Width of the stored-password columns: enough for a salted hash in its
// text form.
constexpr int StoredPasswordWidth = 128;

} // namespace velto::shell

namespace velto::db {
class TableDef;
}

namespace velto::shell {

// The company list of the data folder's own database (not a company table:
// it is not in the catalogue that builds company databases).
const db::TableDef& MCompanyTable();

} // namespace velto::shell
