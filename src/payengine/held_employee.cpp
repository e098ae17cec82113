#include "payengine/held_employee.h"

#include "payengine/employee_pay.h"
#include "platform/db/database.h"

namespace velto::payrun {

void HeldEmployee::take(const EmployeePay& pay, const db::Database& db)
{
    run = pay.runId();
    period = pay.key.Period;
    cycle = pay.key.RunCode;
    employee = pay.key.EmpCode;
    transaction = db.transactionSerial();
}

bool HeldEmployee::matches(const EmployeePay& pay, const db::Database& db) const
{
    return db.transactionDepth() > 0 && transaction == db.transactionSerial() && run == pay.runId() && period == pay.key.Period
        && cycle == pay.key.RunCode && employee == pay.key.EmpCode;
}

} // namespace velto::payrun
