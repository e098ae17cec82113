#pragma once
// Tables owned by the CPF Board submissions: the layouts of the layout-driven
// CPF file `CPFRET` and the voluntary additional CPF rates `EMPVOL`.

namespace velto::cpf {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::cpf
