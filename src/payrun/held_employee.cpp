#include "payrun/held_employee.h"

#include "payrun/pay_computation.h"
#include "platform/db/database.h"

namespace velto::payrun {

void HeldEmployee::take(const PayComputation& pc, const db::Database& db)
{
    run = pc.runId();
    period = pc.Period;
    cycle = pc.RunCode;
    employee = pc.EmpCode;
    transaction = db.transactionSerial();
}

bool HeldEmployee::matches(const PayComputation& pc, const db::Database& db) const
{
    return db.transactionDepth() > 0 && transaction == db.transactionSerial() && run == pc.runId() && period == pc.Period
        && cycle == pc.RunCode && employee == pc.EmpCode;
}

} // namespace velto::payrun
