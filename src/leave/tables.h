#pragma once
// Tables owned by leave records and leave entitlement.

namespace velto::leave {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::leave
