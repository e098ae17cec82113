#pragma once
// The pair of journal workbooks of one layout: the journal filled into a
// copy of the layout's template workbook (header cells, one row per line
// from row 4, footer cells two rows below the last line) and opened for the
// user, and a workbook of the employees' summary lines with their names,
// currencies, batch numbers and the form's pay date. Both on a sheet "JN".

#include "journal/writers/journal_export.h"

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

// The journal workbook in the first file box, then the employees' workbook
// in the second; both built before either is written. False, said so, when
// the user stopped it at the progress window (no file then).
bool WriteTemplatePairWorkbooks(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt,
                                ui::Progress& progress);

} // namespace velto::journal
