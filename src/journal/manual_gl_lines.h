#pragma once
// One customer keeps some employees' journal lines by hand (MANUAL_GL): the
// pay records of those employees are not posted, and each of the rows is a
// journal line of its own after the run's employees, on its debit account
// or, without one, its credit account.

#include "platform/money.h"

#include <QSet>
#include <QString>

#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
class LineStore;

class ManualGlLines {
public:
    struct Row {
        QString empCode, payCode, debitAccount, creditAccount;
        Money amount;
        QString company, char10;   // the employee's COMPANY_CODE, EMPMISC CHAR10
    };

    // The rows of the employees the user sees (EMPSERV), with their
    // company and EMPMISC CHAR10.
    ManualGlLines(db::Database& db, const QString& userId);
    explicit ManualGlLines(std::vector<Row> rows);

    // The employee's pay records are left to his rows.
    bool has(const QString& empCode) const { return employees_.contains(empCode); }

    // PostManualGlLines: a line per row, the period's first and last days
    // in HEADER and CST_DESC.
    void post(const GlSetup& setup, int year, int month, LineStore& store) const;

private:
    std::vector<Row> rows_;
    QSet<QString> employees_;
};

} // namespace velto::journal
