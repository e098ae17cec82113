#pragma once
// The pay items of a period with their GL line, account, side and
// spreadsheet column (EXCELMAP), which the GL pivot report reads; one row
// per pay item, not per user. Rows with RESV set are kept from run to run.

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;

// Rebuilds EXCELMAP for the period: the period's pay items (allowances and
// deductions by their wage class), the pay records' totals (BASIC,
// TOTAL_CPF and CPFEMPER always, "BO" with withBonusLine, the others when
// the period has them), each with the account of its first GLBODY line for
// category "CST"; then the columns D, E, ... Z, AA ... in the order of
// wage class, account and item type.
void BuildExcelMap(db::Database& db, const GlSetup& setup, const QString& period, bool withBonusLine);

} // namespace velto::journal
