#pragma once
// The demo company's overtime, shift and rest-day set-up of the year (two
// OT types under a classification ceiling, a night shift, a public-holiday
// rest-day type) and overtime hours of employee D003 in the demo month, to
// be seen in the month's pay record once it is paid.

#include "demo_company.h"

namespace velto::app {

// Writes the rows once; a second call adds nothing.
void SeedDemoOvertime(db::Database& company, const DemoMonths& months);

} // namespace velto::app
