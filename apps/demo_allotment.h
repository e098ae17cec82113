#pragma once
// A bank allotment of demo employee D002: 500.00 of each month's pay goes
// to two accounts of his in fixed amounts (300.00 and 200.00) beside his
// salary account, through his recurring item "$ALLOT"; a paid month's
// record carries one bank allotment row per account.

#include "demo_company.h"

namespace velto::app {

// Writes the rows once; a second call adds nothing.
void SeedDemoBankAllotment(db::Database& company, const DemoMonths& months);

} // namespace velto::app
