#pragma once
// The payroll summary spreadsheet: the landscape payroll summary's employee
// figures written to a workbook, one row per employee or one row per
// department, cost centre, company, occupation or job grade with the sums,
// optionally with a grand-total row of sum formulas.

#include "reports/summary/landscape_summary.h"

#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports {

// "Print By" of the spreadsheet, in the order of the dialog's items.
enum class SummarySheetPrintBy { Employee = 0, Department, CostCentre, Company, Occupation, JobGrade };

// The user's "PSUM_XLS" rows of P_HIST1, replaced in one transaction: one
// per employee of the rows (the first of an employee listed twice), with
// "Exclude Zero payment?" none whose gross, nett and non-CPF allowances and
// deductions are all zero; the organisation codes in DESC02 .. DESC09 and
// the nineteen figures in YTD01 .. YTD19.
void WriteSummarySheetRows(db::Database& db, const QString& userId, const QList<LandscapeSummaryRow>& rows,
                           const LandscapeSummaryOptions& options);

// Writes the workbook into the folder (its name "PSummXls_" + the stamp of
// `now` as ddMMyyhhmmss + ".xlsx") and returns its path. The employees are
// those of the landscape summary for the options, through the user's work
// rows (WriteSummarySheetRows), read back by "Print By".
QString WritePayrollSummarySheet(db::Database& db, const ReportSession& session, ui::Prompt& prompt,
                                 ui::Progress& progress, const LandscapeSummaryOptions& options, const QString& folder,
                                 const QDateTime& now = QDateTime::currentDateTime());

} // namespace velto::reports
