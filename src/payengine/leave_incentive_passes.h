#pragma once
// The monthly leave allocation of daily-rated employees posted into their
// end-of-month record: the allocation's days on the item's leave-day row
// and as the item's amount, which the item's rate then prices.

#include "payengine/employee_pay.h"
#include "payrules/leave_incentive.h"
#include "platform/money.h"

#include <QString>

#include <optional>

namespace velto::payrun {

class EmployeePay;

// The leave year covering the first day of the run's period (the first
// such LEAVESET row in period order).
std::optional<payrules::LeaveIncentiveSetup> LeaveYearOfPeriod(db::Database& db, const RecordKey& key);

// Finds or appends the record's leave-day row of the code (P_DTRXLV) and
// sets its TYPE and DAY.
void PostLeaveDetailDays(db::Database& db, const RecordKey& key, const QString& code, const QString& type, Money days);

// The allocation of the run's month for a daily-rated employee (pay type
// beginning with "D"), from the leave year of the period, the ALLOCATE
// bands and the employee's hire, confirmation, termination and scheme-change
// dates; a non-zero allocation goes to the code's leave-day row (type "C")
// and item. Others, and an empty code, get nothing. Returns the days.
Money PostDailyPayLeaveAllocation(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const QString& code);

} // namespace velto::payrun
