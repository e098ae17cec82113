#pragma once
// The claim overtime items of an employee's record: the overtime hours of
// his approved claims of the run (MEDICAL OT_1, OT_2, OT_3) rated at his
// salary as at each claim's date and posted as the items of line number
// -9999, which a recalculation replaces. The claims transfer calls it for
// the customers that pay overtime through claims.

#include "payengine/employee_pay.h"
#include "platform/money.h"

#include <QDate>

namespace velto::payrun {

// NEW_SALARY of the employee's latest career row effective on or before
// the date; 0 without one.
Money SalaryAsAt(db::Database& db, const RecordKey& key, QDate date);

void PostClaimOvertimeItems(EmployeeServices& env, const EmployeeInputs& in);

} // namespace velto::payrun
