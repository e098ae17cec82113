#pragma once

namespace velto::bankfile {

// The tables the bank export run owns: the remembered entries per format
// and the per-user work rows of the DBS limit groups.
void registerBankRunTables();

} // namespace velto::bankfile
