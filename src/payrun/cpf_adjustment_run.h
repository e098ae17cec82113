#pragma once
// The CPF adjustment run: for a range of years it recomputes, month by
// month, the CPF each selected employee's stored wages should have carried
// under the ceilings of the whole year, lists every month with wages as a
// work row of the user (P_HIST1) for the adjustment report, and on request
// records the differences as the adjustment records of cycle "C".

#include "common/sql/sql_filter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Progress;
}

namespace velto::payrun {

struct CpfAdjustmentRunOptions {
    bool transfer = false;          // record the differences as cycle "C"
    QString startYear, endYear;     // "YYYY"
    bool skipAtCeiling = true;      // leave out a year that reached the OW+AW limit
    // The user whose work rows the run replaces, and whose employees
    // (EMPSERV) it selects.
    QString userId;
    // The session's employee conditions (" and ..."), appended to the
    // selection of EMPLOYEE and EMPSERV.
    common::SqlFilter employeeCondition;
    // The run window's lines.
    std::function<void(const QString&)> windowLine;
};

struct CpfAdjustmentRunResult {
    int workRows = 0;        // months listed
    int recorded = 0;        // months recorded as cycle "C"
    bool cancelled = false;
};

// "- Completed -" closes the window's lines. A cancel in the progress window
// ends the run before the next employee (and processes no later year).
// Database errors are not caught.
CpfAdjustmentRunResult ProcessCpfAdjustment(db::Database& db, const CpfAdjustmentRunOptions& options,
                                            ui::Progress& progress);

struct CpfAdjustmentClearResult {
    int headers = 0;          // adjustment pay headers removed
    QStringList locked;       // "employee period" of locked records left in place
};
// Removes the adjustment records (CPFADJ) of cycle "C" of the years'
// periods for the employees, with their detail rows, in one transaction.
// A claim run's record of cycle "C" stays, and so does a locked record or
// a record of a locked period.
CpfAdjustmentClearResult ClearCpfAdjustmentRecords(db::Database& db, const QString& startYear, const QString& endYear,
                                                   const QStringList& employees);

// The employees the adjustment run selects for a year (EMPSERV of the
// user, at least one pay header in the year), by employee number.
QStringList CpfAdjustmentEmployees(db::Database& db, const QString& year, const QString& userId,
                                   const common::SqlFilter& condition);

// The user's work rows for the adjustment report, open: EMPCODE, EMP_NAME,
// NEW_IC, ALW_CODE, ALW_DESC and the amounts JAN..NOV, by employee name and
// period.
std::unique_ptr<db::Query> CpfAdjustmentReportRows(db::Database& db, const QString& userId);

} // namespace velto::payrun
