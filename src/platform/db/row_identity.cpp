/*
 * Decides whether two values match in both kind and content.
 */
#include "platform/db/row_identity.h"

namespace velto::db {

bool SameStoredValue(const Value& a, const Value& b)
{
    // Kinds are tested first, so == never compares values across kinds.
    return a.kind() == b.kind() && a == b;
}

} // namespace velto::db
