#pragma once
// Journals laid out with one spreadsheet column per cost centre (or per GL
// line): the cost-centre column journals of the summary table, one row per
// line description, and the monthly salary summaries, one row per cost
// centre and one column per GL line. The columns are given out in memory,
// so two users exporting at once never share a work row, and the summary
// table is read, never changed.

#include "journal/writers/journal_export.h"

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

enum class CostCentreColumnSheet {
    Grouped,    // absolute amounts by group and line, "cost centre - description" headings
    WithTotals, // amounts as stored by account, code and description headings, a grand total column
};

// The sheet "Journal" of every GLCOST2 line, saved as an Excel 97 workbook
// in the first file box.
bool WriteCostCentreColumnJournal(db::Database& db, const JournalExportRequest& r, CostCentreColumnSheet kind,
                                  ui::Prompt& prompt, ui::Progress& progress);

// The monthly salary summary: by the GL lines' own column headers over
// GLCOST, or one sheet per department over GLCOST2 with columns given out
// debit lines first. Saved in the first file box and opened for the user
// to check.
bool WriteLineHeaderSummary(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress);
bool WriteDepartmentSummary(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress);

// "MONTHLY SALARY SUMMAY REPORT FOR THE MONTH OF :January 2024 - query".
QString SalarySummaryTitle(int year, int month, const QString& employeeQuery);

} // namespace velto::journal
