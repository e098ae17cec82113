#pragma once
// The tables a pay run works on, opened when a pay-run form is made, so
// that a company that lacks one is told before a run starts rather than
// halfway through it. The progress window says which group is opening.

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::payrun {

// Opens each table once, in the run's order. A table that the program
// declares and the company lacks raises the database's error; YRCODE and
// NPVP may be missing (older companies have neither). Tables of areas this
// program does not declare are passed over.
void OpenPayrollTables(db::Database& db, ui::Progress& progress);

} // namespace velto::payrun
