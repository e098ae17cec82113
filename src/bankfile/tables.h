#pragma once
// Tables owned by the bank payment files: the bank file templates, one
// header row per template code (`OUTDSK_H`) and its field rows (`OUTDSK_D`),
// and the company code rows (`PAYPARA2`) whose chosen row pays the bank.

namespace velto::bankfile {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();
// The company, CPF, section and branch code rows (`PAYPARA2`) alone, for
// the module library that keeps them.
void registerCompanyCodeTables();

} // namespace velto::bankfile
