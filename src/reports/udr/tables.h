#pragma once
// The stored user-defined reports and their design tables: the report
// headers RTPHD and columns RTPDETL, the open designs' rows Column1, their
// pay-item lists HEADER2 and column parameters WKRPT, and the per-user
// column layout REPCOL. The field catalogue RTABLE belongs to the set-up
// tables.

#include <QStringList>

namespace velto::reports::udr {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

// "RTPHD", "RTPDETL", "Column1", "HEADER2", "WKRPT", "REPCOL", then the
// tables the run reads that no other subsystem declares (SourceTableNames):
// the tables an older company is given at logon when it lacks them.
QStringList DefinitionTableNames();

// The design rows carry this many report columns.
inline constexpr int DesignColumnLimit = 100;

} // namespace velto::reports::udr
