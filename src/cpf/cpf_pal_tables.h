#pragma once
// The tables of the layout-driven CPF submission file.

namespace velto::cpf {

// CPFRET: the field rows of the submission file's layouts.
void registerCpfPalTables();

} // namespace velto::cpf
