#pragma once
// The statutory leave codes a company starts with (statutory_leave_codes
// .csv.inc), with their entitlements in force.

#include "setup/built_in_codes.h"

namespace velto::leave {

const QList<setup::BuiltInCodeRow>& StatutoryLeaveCodes();
// Adds the codes the company lacks; a code it holds stays as it is.
int AddMissingStatutoryLeaveCodes(db::Database& db);

} // namespace velto::leave
