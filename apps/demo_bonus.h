#pragma once
// The demo company's bonus: the item "BONUS" of the demo year and a bonus
// parameter record paying one month's base salary in a separate bonus run,
// so that Bonus Record > Trial Run lists the employees' bonuses.

#include "demo_company.h"

namespace velto::app {

// Writes the rows once; a second call adds nothing.
void SeedDemoBonus(db::Database& company, const DemoMonths& months);

} // namespace velto::app
