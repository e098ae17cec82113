#pragma once
// The monthly variable component (MVC) of an employee's career rows as the
// career import recomputes it after writing new salary rows: the company's
// MVC settings of the year, the accumulation over the rows in career order
// with the cap warning (shown at most once a command), and the MVC amount
// of one imported row. The arithmetic of the chain is the career page's
// own (employee/career_calc.h).

#include "employee/career_calc.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::module {

// PAYPARA1 of the year: MVC, NVCROUND, CODE9, DEF_MVCP, NVCCAP. The import
// passes OLD_SALARY as the base of a negative increment, so the settings
// never take the new salary as base. A year without a row: no MVC.
employee::MvcSettings ReadMvcSettings(db::Database& db, int year);

// The warning of one command: once shown, not again.
struct MvcCapState {
    bool warned = false;
};

// Recomputes NVCACCUM and NVCMAX (NVC under method "6", NVCPERCENT under
// cap mode "F") over the employee's rows, given in career order (effective
// date, then creation). Returns the cap warning when one is due.
QStringList AccumulateMvc(QList<employee::MvcRow>& rows, const employee::MvcSettings& s, const QString& empNo,
                          MvcCapState& state);

// NVC of one imported row from its new salary and MVC percentage: method
// "6" takes the MVC out of the salary (rounded by NVCROUND), every other
// method new salary x percentage / 100, unrounded.
Money ImportedRowMvcAmount(const employee::MvcSettings& s, Money newSalary, Money nvcPercent);

// a / b x 100 to four decimals (b not zero); money arithmetic, no floating point.
Money PercentOf(Money a, Money b);
// a x percent / 100 to four decimals.
Money PercentTimes(Money a, Money percent);

} // namespace velto::module
