#pragma once
// Whether an employee has rows of the run in a table the run clears or
// rewrites by key: read for the loop's next employees at once, so that a
// delete or an update of a row that is not there costs no statement.

#include "payrun/employee_window.h"

#include <QHash>
#include <QList>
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

    // What the employee's own write of a code's row left (its values, or
    // none for a delete), noted right after the write: while the table is
    // not written otherwise in the same transaction, the same write again
    // would change nothing.
    bool holdsWritten(const PayComputation& pc, const QString& code, const QList<db::Value>& values) const;
    void noteWritten(const PayComputation& pc, const QString& code, const QList<db::Value>& values);

private:
    const QList<QString>& codesOf(PayComputation& pc);
    db::Database& db_;
    QString table_;
    WindowedReader<QString> rows_;
    struct Written {
        QString run, period, cycle, employee;
        quint64 seen = 0;
        quint64 transaction = 0;
        QHash<QString, QList<db::Value>> values;
    };
    Written written_;
};

} // namespace velto::payrun
