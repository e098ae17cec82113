#pragma once
// The payroll's distribution workbooks once typed into a running
// spreadsheet program: the journal's amounts spread over a column per cost
// centre with the month's deductions, salary payments and statutory
// contributions beside them; and the monthly salary summary by shop (head
// counts per classification, the debit lines per account and shop with row
// and column totals, the credit lines as a payment breakdown and the check
// that both sides agree). The columns are given out in memory, so two
// users exporting at once never share a work row.

#include "journal/writers/journal_export.h"

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

// The four sheets "Cost Centre Allocation", "Deduction", "Salary Payment"
// and "CPF Contribution", saved in the first file box; per-employee pay
// only of the employees of the request's scope.
bool WritePayrollDistribution(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt,
                              ui::Progress& progress);

// The sheet "MONTHLY SALARY SUMMARY", saved in the first file box; a shop
// without its code row is named in a message and the export goes on.
bool WriteShopSalarySummary(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt,
                            ui::Progress& progress);

} // namespace velto::journal
