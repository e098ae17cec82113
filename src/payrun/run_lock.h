#pragma once
// One pay run at a time per company, period and run code. The lock is the
// run's connection's own (db::Database::tryLock), so it ends with the run
// or with its connection, never outliving a program that stopped; the
// RUNLOCK row beside it names who holds it, for the refusal.

#include "platform/error.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class RunLock {
public:
    // Takes the lock of the run or raises PayRunRefused (pay_run.h) naming
    // the user whose run holds it. Nothing is written when refused.
    RunLock(db::Database& db, const QString& period, const QString& runCode, const QString& userId);
    // Removes the row and releases the lock.
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // The connection lock a run of the period and run code holds.
    static QString lockName(const QString& period, const QString& runCode);
    // The refusal's text: "Payroll for period <period> run <code> is being
    // processed by user <user>. ..."
    static QString refusal(const QString& period, const QString& runCode, const QString& holder);

private:
    db::Database& db_;
    QString name_;
    QString period_;
    QString runCode_;
};

} // namespace velto::payrun
