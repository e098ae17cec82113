#pragma once
// Whether an employee has rows of the run in a table the run clears or
// rewrites by key: read for the loop's next employees at once, so that a
// delete or an update of a row that is not there costs no statement.

#include "payengine/employee_window.h"
#include "payengine/held_employee.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace velto::payrun {

class RunRowPresence {
public:
    // sql reads the run's rows (:PERIOD, :CYCLE) of the employees in
    // (:WINDOW): the employee's code as EMPCODE and the row's code as CODE;
    // table is the real table it reads. The run writes that table only for
    // the employee it computes. recordRows: they are rows of the record
    // itself, of the period and cycle bound (WindowOptions::recordRows).
    RunRowPresence(db::Database& db, const QString& sql, const QString& table, bool recordRows = false);

    // The employee being computed has a row of the code.
    bool has(const RunRecord& record, const QString& code);
    // ... any row.
    bool hasAny(const RunRecord& record);

    // Statements run so far.
    int reads() const { return rows_.reads(); }

    // The employee's codes are held once read, until the table is written
    // otherwise. His own write of a code's row goes through write(), which
    // keeps them as the write leaves them (present: the row is there after
    // it) with the figures written: while they hold, the same write again
    // would change nothing.
    bool holdsWritten(const RunRecord& record, const QString& code, const QList<db::Value>& figures) const;
    void write(const RunRecord& record, const QString& code, const QList<db::Value>& figures, bool present,
               const std::function<void()>& write);

private:
    const QList<QString>& codesOf(const RunRecord& record);
    bool current(const RunRecord& record) const;
    db::Database& db_;
    QString table_;
    WindowedReader<QString> rows_;
    struct Held : HeldEmployee {
        quint64 seen = 0;
        bool valid = false;
        QList<QString> codes;
        QHash<QString, QList<db::Value>> written;
    };
    Held held_;
};

} // namespace velto::payrun
