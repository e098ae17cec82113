#pragma once
// The demo's CPF accounts: each demo employee and the company get a CPF
// account number, so that the CPF return shows its hash totals.

#include "demo_company.h"

namespace velto::app {

// Fills empty account numbers only; a second call changes nothing.
void SeedDemoCpfAccounts(db::Database& company, const DemoMonths& months);

} // namespace velto::app
