#pragma once
// The mapped table report: one table of the company dumped to a workbook
// through a column mapping the user keeps (COLUMN_TO_XLS_MAP_SETUP): the
// captions on row 1, the table's rows below, one column per mapped column
// in its order. The table and column names come from data: each is checked
// against the catalogue and the database before it goes into a statement.

#include "journal/writers/journal_export.h"

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

struct MappedReportInput {
    QString groupCode;   // the mapping group
    QString sheetName;   // empty: "Sheet1"
    QString fileName;
    std::function<void(const QString&)> openFile;   // opens the saved workbook; empty: none
    // A table of employees' records (an EMP_NO or EMPCODE column) lists only
    // the user's employees (EMPSERV) within this scope: the hidden wages.
    QString userId;
    common::SqlFilter employeeScope;
};

// Raises "Excel group mapping not found!" without a table or captions for
// the group, an error naming a table or column that the company does not
// have, and an error naming a table of users' logons or secrets (the
// password tables, a table with a password or pass phrase column). False, said so, when the user stopped it (no file then).
bool GenerateExcelReport(db::Database& db, const MappedReportInput& in, ui::Prompt& prompt, ui::Progress& progress);

// The export form's layout of the mapped report: the mapping group of no
// code, into the first file box.
bool WriteMappedTableReport(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress);

} // namespace velto::journal
