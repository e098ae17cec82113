#pragma once
// The period lock of a company: one LOCK/LOCKPERIOD pair per year row of
// `PAYPARA1`, tested before every pay-processing command and moved on after
// a pay run.

#include <QString>

namespace velto::common {
class Session;
}

namespace velto::shell {

// A period is locked when LOCK is "T" and LOCKPERIOD, as a whole number, is
// at least the period; an empty LOCKPERIOD reads as 0 (nothing locked).
bool IsPeriodLocked(const QString& lock, const QString& lockPeriod, const QString& period);
// "Status: Locked" / "Status: Unlock" for the period. The same rule serves
// the window's show, the month popup and Change Period, so an empty
// LOCKPERIOD reads as unlocked everywhere.
QString LockStatusText(const QString& lock, const QString& lockPeriod, const QString& period);
// The lock status of the session's period from its `PAYPARA1` row
// ("Status: Unlock" when the year has no row).
QString LockStatusText(common::Session& s);
// Whether the session's period is locked.
bool IsSessionPeriodLocked(common::Session& s);

// The month before "YYYYMM": "202401" -> "202312".
QString PriorPeriod(const QString& period);

// The message of the lock gate.
inline QString PeriodLockedMessage() { return QStringLiteral("Pay Period is Locked !"); }

// After a pay run: when the year's row has LOCK "T", locks up to the month
// before the session's period in every year's row, with an audit line
// "Lock Period Log in" (employee "SYSTEM") and its LOCK_PERIOD detail.
// Returns whether anything was locked.
bool LockPriorPeriod(common::Session& s);

} // namespace velto::shell
