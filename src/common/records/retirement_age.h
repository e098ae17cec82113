#pragma once
// Setting the retirement age of every current employee at once.
#include "common/session/session_context.h"

#include <QDate>
#include <QString>
#include <functional>

namespace velto::db {
class Database;
}

namespace velto::common {

// The statutory retirement age in force on a date, and the day it took
// effect: 62, 63 from 1 July 2022, 64 from 1 July 2026.
struct StatutoryRetirement {
    int age = 0;
    QDate from;
    int earlierAge = 0;   // the age in force before `from`
};
StatutoryRetirement StatutoryRetirementOn(QDate date);

// The day before the age-th birthday (a 29 February birthday falls on
// 28 February in other years).
QDate RetirementAgeDate(QDate dob, int age);

// Every employee without a termination date whose retirement date the
// statutory age of asOf moves gets RETIRE_AGE = that age and
// RETIRE_AGE_DATE = the day before that birthday; each changed date is
// audited ("Change Retired Age", "RETIRE_AGE_DATE") on the audit tables for
// the user and period. An employee who had
// reached the earlier age before the current one took effect keeps his
// date, and one whose date is already right is left alone. Then every
// year's PAYPARA1.RETIRE_AGE = the age. log receives "Updating Employee
// :<no>" per changed employee and "- completed -" at the end. A database
// error stops the run; employees updated so far stay updated.
void UpdateRetirementAge(db::Database& db, const AuditTablesSource& audit, const UserContext& user, const PeriodContext& period,
                         QDate asOf, const std::function<void(const QString&)>& log);

} // namespace velto::common
