#pragma once
// Tables the user-defined report run reads that no other subsystem of the
// program declares: the lookup lists LIST and the HR module's record
// tables. Each is declared here once; a company is given them when it is
// made and an older company at logon (with the report definition tables).

#include <QStringList>

namespace velto::reports::udr {

// Adds the tables to the catalogue; safe to call more than once.
void registerSourceTables();

// Their names, in the order they are declared.
QStringList SourceTableNames();

} // namespace velto::reports::udr
