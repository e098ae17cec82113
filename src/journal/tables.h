#pragma once
// Tables of the general-ledger journal: the GL set-up (accounts, lines,
// the accounts of a line per category, the pay items of a line, overrides
// by cost centre, supplementary accounts, bank accounts, cost-centre codes
// of the accounting package, the pay-item column map) and the journal work
// tables GLCOST and GLCOST2, whose rows belong to the user who ran the
// journal. GLPARA (the GL options) is the module library's, EXRATE the pay
// run's, ERRORLOG the pay engine's, COSTCTR the employee's.

namespace velto::journal {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::journal
