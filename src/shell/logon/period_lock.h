#pragma once
// The period lock of a company: one LOCK/LOCKPERIOD pair per year row of
// `PAYPARA1`, tested before every pay-processing command and moved on after
// a pay run.

#include "common/session/session_context.h"

#include <QString>

namespace velto::db {
class Database;
class Table;
}

namespace velto::shell {

// A period is locked when LOCK is "T" and LOCKPERIOD, as a whole number, is
// at least the period; an empty LOCKPERIOD reads as 0 (nothing locked).
bool IsPeriodLocked(const QString& lock, const QString& lockPeriod, const QString& period);
// "Status: Locked" / "Status: Unlock" for the period. The same rule serves
// the window's show, the month popup and Change Period, so an empty
// LOCKPERIOD reads as unlocked everywhere.
QString LockStatusText(const QString& lock, const QString& lockPeriod, const QString& period);
// The lock status of the period from coSetup, the `PAYPARA1` cursor on
// the row of the period's year ("Status: Unlock" when the year has no row).
QString LockStatusText(db::Table& coSetup, const QString& period);
// Whether the period is locked by that row.
bool IsSessionPeriodLocked(db::Table& coSetup, const QString& period);

// The month before "YYYYMM": "202401" -> "202312".
QString PriorPeriod(const QString& period);

// The message of the lock gate.
inline QString PeriodLockedMessage() { return QStringLiteral("Pay Period is Locked !"); }

// After a pay run: when the year's row (coSetup) has LOCK "T", locks up to
// the month before the period in every year's row, with an audit line
// "Lock Period Log in" (employee "SYSTEM") and its LOCK_PERIOD detail for
// the user. Returns whether anything was locked.
bool LockPriorPeriod(db::Database& db, db::Table& coSetup, const common::AuditTablesSource& audit,
                     const common::UserContext& user, const common::PeriodContext& period);

} // namespace velto::shell
