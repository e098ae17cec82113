#pragma once
// The loan instalments of a run, read once per run through the loan query
// and handed to the loan step employee by employee.

#include "payengine/loan_repayments.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class EmployeeServices;
struct RecordKey;

class RunLoanInstalments {
public:
    explicit RunLoanInstalments(db::Database& db);

    // The employee's rows of the run the computation belongs to, in the
    // query's order. A company without loan tables has none.
    QList<payengine::LoanInstalment> operator()(const EmployeeServices& env, const RecordKey& key);

private:
    void load(const EmployeeServices& env, const RecordKey& key);

    db::Database& db_;
    QString loadedKey_;
    QHash<QString, QList<payengine::LoanInstalment>> byEmployee_;
};

} // namespace velto::payrun
