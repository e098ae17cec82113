#pragma once
// The demo company's claims link: approved claims of the demo month are
// paid through the month's pay record, with one approved medical claim of
// employee D003 waiting to be paid.

#include "demo_company.h"

namespace velto::app {

// Writes the rows once; a second call adds nothing.
void SeedDemoClaims(db::Database& company, const DemoMonths& months);

} // namespace velto::app
