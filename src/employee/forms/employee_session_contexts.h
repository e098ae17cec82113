#pragma once
// The contexts of the employee services, taken from the logon's session by
// the forms that open them.

#include "employee/global_change.h"

namespace velto::common {
class Session;
}

namespace velto::employee {

// The session's database, audit tables, user, period, filters, company
// settings and customer, as they stand now.
GlobalChangeContext GlobalChangeContextOf(common::Session& s);

} // namespace velto::employee
