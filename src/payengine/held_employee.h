#pragma once

#include "payengine/employee_state.h"
#include "payengine/employee_window.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrun {

// The record a per-employee read or kept result is for: the run it is
// computed in (the run's id), the record's key, and the employees of the
// loop read with him.
struct RunRecord {
    const QString& runId;
    const RecordKey& key;
    const EmployeeWindow& employees;
};

// Whom the loop's kept rows or results were taken for: the run, period,
// cycle and employee, in the transaction they were taken in. Outside that
// transaction another user's write could not be told apart, so nothing
// kept matches there.
struct HeldEmployee {
    QString run, period, cycle, employee;
    quint64 transaction = 0;

    void take(const RunRecord& record, const db::Database& db);
    bool matches(const RunRecord& record, const db::Database& db) const;
};

} // namespace velto::payrun
