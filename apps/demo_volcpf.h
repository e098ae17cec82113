#pragma once
// The demo's voluntary CPF: employee D002 is of CPF category CLASS1 and his
// employer adds 2 % of voluntary CPF on top of the statutory rates, so that
// "Process Voluntary CPF" over a paid month shows the voluntary part on his
// pay record.

#include "demo_company.h"

namespace velto::app {

// Writes the employee's category and voluntary rate once; a second call
// changes nothing.
void SeedDemoVoluntaryCpf(db::Database& company, const DemoMonths& months);

} // namespace velto::app
