#pragma once
// Tables owned by the bank payment files: the bank file templates, one
// header row per template code (`OUTDSK_H`) and its field rows (`OUTDSK_D`).

namespace velto::bankfile {

// Adds the tables to the catalogue; safe to call more than once.
void registerTables();

} // namespace velto::bankfile
