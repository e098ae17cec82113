#pragma once
// What the customer settings change in the strict logon's password rules,
// read once per password change.

namespace velto::db {
class Database;
}
namespace velto::common {
class CustomerProfile;
}

namespace velto::editions::strict {

struct Variants {
    // CUSTOM row of program "ADVPASS" holds "Y": a user password may not
    // contain the login id.
    bool loginIdRefused = false;
    // The special-character requirement is waived (standard password rules).
    bool specialCharWaived = false;
};

// profile: the session's customer codes; none: read from the CUSTOM rows.
Variants ReadVariants(db::Database& db, const common::CustomerProfile* profile = nullptr);

} // namespace velto::editions::strict
