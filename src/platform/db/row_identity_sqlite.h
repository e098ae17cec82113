#pragma once
// The rule of row_identity.h on values as SQLite holds them, for the code
// of this folder that works on SQLite's own values (the write sets): the
// same storage class, and the same integer, the same real, or the same
// bytes of text or blob. Inline: a write set compares every column of
// every row an employee's run touched.

#include <sqlite3.h>

#include <cstring>

namespace velto::db {

inline bool SameStoredValue(sqlite3_value* a, sqlite3_value* b)
{
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b))
        return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: return sqlite3_value_double(a) == sqlite3_value_double(b);
    case SQLITE_TEXT: {
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && std::memcmp(sqlite3_value_text(a), sqlite3_value_text(b), n) == 0;
    }
    default: {
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), n) == 0);
    }
    }
}

} // namespace velto::db
