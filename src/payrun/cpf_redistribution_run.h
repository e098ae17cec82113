#pragma once
// Recomputes, for one period and the selected employees, the split of each
// employee's CPF contributions between ordinary and additional wages that
// the year-to-date rows keep (OWCPFEMPEE, OWCPFEMPER, AWCPFEMPEE,
// AWCPFEMPER), from the month's totals over every run code.

#include "payrun/run_form_support.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::payrun {

struct CpfRedistributionOptions {
    QString period;          // "YYYYMM"
    QString runCode;         // the run code the utility was opened with
    QStringList employeeCodes;
    // The run window's lines and the error log's lines.
    std::function<void(const QString&)> windowLine;
    std::function<void(const QString&)> logLine;
};

// Employees without year-to-date rows of the period are passed over; a
// cancel in the progress window stops before the next employee. An employee
// whose category and age find no rate row gets no split (zeros).
// Returns the number of employees whose split was written.
// The utility's employees: the session's selection and query profile,
// without the hide-wage condition, by employee number.
QStringList CpfRedistributionEmployees(const RunLogon& s);

int RedistributeCpfOwAw(db::Database& db, const CpfRedistributionOptions& options, ui::Progress& progress);

} // namespace velto::payrun
