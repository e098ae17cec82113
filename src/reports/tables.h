#pragma once
// The per-user work tables of the payroll reports: the list rows P_HIST2
// (company list) and P_HIST2A (group lists), and the payment-method and
// check rows P_HIST3. Every row carries the user
// id of the run that wrote it in USERID; a run deletes and reads only its
// own user's rows.
//
// The history rows P_HIST1 and the register lines P_HIST4 are written by
// the pay runs and the payslips as well, which stand below the reports;
// they are declared with the pay tables (payengine/tables.cpp) and the
// payslip tables (payslip/tables.cpp), in full, and the group totals
// PHTRXCST with the costing tables (setup/tables.cpp). WorkTableNames()
// lists all six, for the step that brings an older company up to date.

#include <QStringList>

namespace velto::reports {

// Adds the tables to the catalogue (and the pay, payslip and set-up tables
// that hold P_HIST1, P_HIST4 and PHTRXCST); safe to call more than once.
void registerTables();

// "P_HIST1", "P_HIST2", "P_HIST2A", "P_HIST3", "P_HIST4", "PHTRXCST", then
// the stored user-defined reports' tables (udr::DefinitionTableNames).
QStringList WorkTableNames();

} // namespace velto::reports
