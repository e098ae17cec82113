#pragma once
// Whether an employee has rows of the run in a table the run clears or
// rewrites by key: read for the loop's next employees at once, so that a
// delete or an update of a row that is not there costs no statement.

#include "payrun/employee_window.h"

#include <QString>

namespace velto::payrun {

class PayComputation;

class RunRowPresence {
public:
    // sql reads the run's rows (:PERIOD, :CYCLE) of the employees in
    // (:WINDOW): the employee's code as EMPCODE and the row's code as CODE;
    // table is the real table it reads. The run writes that table only for
    // the employee it computes.
    RunRowPresence(db::Database& db, const QString& sql, const QString& table);

    // The employee being computed has a row of the code.
    bool has(PayComputation& pc, const QString& code);
    // ... any row.
    bool hasAny(PayComputation& pc);

private:
    const QList<QString>& codesOf(PayComputation& pc);
    WindowedReader<QString> rows_;
};

} // namespace velto::payrun
