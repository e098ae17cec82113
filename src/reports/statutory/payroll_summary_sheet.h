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

// Writes the workbook into the folder (its name "PSummXls_" + the stamp of
// `now` as ddMMyyhhmmss + ".xlsx") and returns its path. The employees are
// those of the landscape summary for the options; with "Exclude Zero
// payment?" one whose gross, nett and non-CPF allowances and deductions are
// all zero is left out.
QString WritePayrollSummarySheet(db::Database& db, const ReportSession& session, ui::Prompt& prompt,
                                 ui::Progress& progress, const LandscapeSummaryOptions& options, const QString& folder,
                                 const QDateTime& now = QDateTime::currentDateTime());

} // namespace velto::reports
