#pragma once
// Plain reads and writes of EMPENT and EMP_LVTX rows by key, for the batch
// runs: one employee, leave year and code at a time, by prepared statements.

#include "leave/leave_entitlement_engine.h"
#include "platform/db/value.h"
#include "platform/money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::leave {

// The employees of one block of a run over many employees.
constexpr int kEntitlementBlockSize = 200;

// One EMP_LVTX month as the ledger update reads it before writing it.
struct LedgerStoredMonth {
    qint64 rid = 0;
    Money txTake;
};
// Months 1..12 ([0] unused): the first row (lowest RID) of each month.
using LedgerStoredMonths = std::array<std::optional<LedgerStoredMonth>, 13>;

// An approved (Y or A) EMPLIEU row.
struct BlockLieuRow {
    qint64 rid = 0;
    QDate leaveDate;
    db::Value lvDay, lvHour;
};

// The rows a run over many employees reads of each of them, read for a
// block of employees in one statement a table (a read an employee and table
// was a round trip each on PostgreSQL): their EMPLOYEE rows, EMPENT rows and
// ledger months of the leave years around the period, and approved lieu
// rows. Each EMPENT row and ledger key is given once, as a read of it alone
// would have found it: not after a write to it that the engine told
// (noteEntitlementWrite, noteLedgerWrite), and not at all once the table
// changed through the connection in a way the block was not told of. A
// table nothing in the block writes (EMPLOYEE, EMPLIEU) is given while it
// stays unchanged.
class EntitlementBlockRows {
public:
    // Inside the block's transaction.
    void read(db::Database& db, const QStringList& empNos, const QStringList& leaveYears, bool originalHireDate);
    void clear();
    bool active() const { return active_; }

    // nullopt: not held, read the database; else the row, or none.
    std::optional<std::optional<EntitlementRow>> takeEntitlementRow(db::Database& db, const QString& empNo,
                                                                    const QString& leaveYear, const QString& leaveCode);
    // changedBefore: Database::lastChangeOf("EMPENT") before the write.
    void noteEntitlementWrite(db::Database& db, const QString& empNo, const QString& leaveYear,
                              const QString& leaveCode, quint64 changedBefore);
    // The months of (FIN_PERIOD, EMPCODE, LEAVE_CODE, YEAR); false: not held
    // (only months whose YEAR is their FIN_PERIOD are held).
    bool takeLedgerMonths(db::Database& db, const QString& finPeriod, const QString& empNo, const QString& leaveCode,
                          const QString& year, LedgerStoredMonths& out);
    // A write of the months of (FIN_PERIOD, EMPCODE, LEAVE_CODE), of any
    // YEAR; changedBefore: Database::lastChangeOf("EMP_LVTX") before it.
    void noteLedgerWrite(db::Database& db, const QString& finPeriod, const QString& empNo, const QString& leaveCode,
                         quint64 changedBefore);
    // The approved lieu rows of the employee and code in LEAVE_DATE, RID
    // order; nullptr: not held.
    const std::vector<BlockLieuRow>* lieuRows(db::Database& db, const QString& empNo, const QString& leaveCode) const;
    // The employee's row; nullptr: not held.
    const EntitlementEmployee* employee(db::Database& db, const QString& empNo) const;

private:
    static QString key(const QString& a, const QString& b, const QString& c, const QString& d = QString());
    bool active_ = false;
    QSet<QString> employees_;
    QSet<QString> years_;
    // EMPENT: the rows of the held keys (a key absent from the map has no
    // row); keys given or written since.
    quint64 entAsOf_ = 0;
    QHash<QString, EntitlementRow> entRows_;
    QSet<QString> entTaken_;
    quint64 ledgerAsOf_ = 0;
    QHash<QString, LedgerStoredMonths> ledger_;
    QSet<QString> ledgerTaken_;
    quint64 lieuAsOf_ = 0;
    QHash<QString, std::vector<BlockLieuRow>> lieu_;
    quint64 employeeAsOf_ = 0;
    QHash<QString, EntitlementEmployee> employeeRows_;
};

// The EMPENT row of (employee, leave year, code); block: the rows of a run's
// block when it holds them.
std::optional<EntitlementRow> ReadEntitlementRow(db::Database& db, const QString& empNo, const QString& leaveYear,
                                                 const QString& leaveCode, EntitlementBlockRows* block = nullptr);
// A row with its key set and every amount 0 (AENTITLE, AVAIL, BF and
// CURRENT start at 0).
EntitlementRow NewEntitlementRow(const QString& empNo, const QString& leaveYear, const QString& leaveCode);
// Inserts the row (rid 0, rid then set) or updates it by RID; block is told
// of the write.
void StoreEntitlementRow(db::Database& db, EntitlementRow& row, EntitlementBlockRows* block = nullptr);
// Removes the EMPENT row and its EMP_LVTX months; false when there was no
// EMPENT row (the months are then left alone).
bool DeleteEntitlementRows(db::Database& db, const QString& empNo, const QString& leaveYear, const QString& leaveCode,
                           EntitlementBlockRows* block = nullptr);

// Figures of one EMP_LVTX month row.
struct LedgerMonthRow {
    qint64 rid = 0;
    Money txTotal, txBf, txEntitle, txTake, txBalance;
};
std::optional<LedgerMonthRow> ReadLedgerMonth(db::Database& db, const QString& leaveYear, const QString& empNo,
                                              const QString& leaveCode, const QString& month);

// The leave codes (CODE category "LEA") in CODE order.
QStringList RunLeaveCodes(db::Database& db);
// The employees of a run: those the caller listed in the engine, else the
// user's employees under the run's employee filter, in EMP_NO order.
QStringList RunEmployeeNumbers(LeaveEntitlementEngine& eng);

} // namespace velto::leave
