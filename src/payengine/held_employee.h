#pragma once

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class EmployeePay;

// Whom the loop's kept rows or results were taken for: the run, period,
// cycle and employee, in the transaction they were taken in. Outside that
// transaction another user's write could not be told apart, so nothing
// kept matches there.
struct HeldEmployee {
    QString run, period, cycle, employee;
    quint64 transaction = 0;

    void take(const EmployeePay& pay, const db::Database& db);
    bool matches(const EmployeePay& pay, const db::Database& db) const;
};

} // namespace velto::payrun
