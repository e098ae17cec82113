#pragma once

namespace velto::shell {

// Adds the user, rights and query-profile tables to the catalogue (idempotent).
void registerTables();

// Width of the stored-password columns: enough for a salted hash in its
// text form.
constexpr int StoredPasswordWidth = 128;

} // namespace velto::shell
