#pragma once
// The two locks that keep past pay records from changing: the company's
// period lock (LOCK / LOCKPERIOD, the same pair on every PAYPARA1 row) and
// the record lock of one pay header (P_HTRX ISLOCK). The lock windows set
// them through these services; the run and the editor read them.

#include "common/session/session_context.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace velto::db {
class Database;
class Table;
}

namespace velto::payrun {

struct PeriodLock {
    QString lock;        // "T" on, anything else off
    QString lockPeriod;  // "YYYYMM"
    bool operator==(const PeriodLock&) const = default;
};

// The pair of the year's PAYPARA1 row, yearParameters: the logon's cursor
// on it (empty without one).
PeriodLock ReadPeriodLock(db::Table& yearParameters);

// The period list of the lock window: "YYYYMM\tYYYYMM" for the twelve
// months of the login year.
QStringList LockPeriodChoices(const QString& loginPeriod);

// "Invalid blank Lock Period!" when the lock is on without a period.
void CheckPeriodLock(const PeriodLock& lock);

// One audit action "Lock Period Log in" (the user id as its employee) with
// the LOCK_PERIOD and LOCK fields that changed; nothing when neither did.
void AuditPeriodLockChange(const common::AuditTablesSource& audit, const common::UserContext& user,
                           const common::PeriodContext& period, const PeriodLock& before, const PeriodLock& now);

// Saves an edited lock: checks it, stamps the record locks of the lock
// period, posts the logon year's row (through its cursor, yearParameters)
// and writes the pair to every year's row.
void SavePeriodLock(db::Database& db, db::Table& yearParameters, const PeriodLock& now);

// ISLOCK of every header of the lock period (all cycles and employees):
// true when locking, false when unlocking. Headers of other periods keep
// theirs. False when P_HTRX has no ISLOCK column.
bool SetPeriodRecordLocks(db::Database& db, const PeriodLock& lock);

// Whether P_HTRX carries record locks.
bool HasRecordLocks(db::Database& db);

// ---- record locks of one period and cycle -------------------------------

struct RecordLockCycle {
    QString text;  // "Mid Month", "End Month", ...
    QString code;  // "M", "E", ...
};
const QList<RecordLockCycle>& RecordLockCycles();

struct RecordLockRow {
    QString empNo;
    QString empName;
    QString department;
    bool locked = false;
};

// The employees the user may see (through the filters of the logon) that
// have a header of the period and cycle, by name, with their present
// record lock.
std::vector<RecordLockRow> RecordLockList(db::Database& db, const common::UserContext& user,
                                          const common::FilterContext& filters, const QString& period,
                                          const QString& cycle);

// Unlocks the headers of every listed employee, then locks those of the
// selected ones; headers of employees outside the list keep their lock,
// and a listed employee without a header is passed over.
void SaveRecordLocks(db::Database& db, const QString& period, const QString& cycle, const QStringList& listed,
                     const QStringList& selected);

} // namespace velto::payrun
