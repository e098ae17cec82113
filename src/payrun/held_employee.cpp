#include "payrun/held_employee.h"

#include "payrun/pay_computation.h"
#include "platform/db/database.h"

namespace velto::payrun {

void HeldEmployee::take(const PayComputation& pc, const db::Database& db)
{
    run = pc.runId();
    period = pc.key.Period;
    cycle = pc.key.RunCode;
    employee = pc.key.EmpCode;
    transaction = db.transactionSerial();
}

bool HeldEmployee::matches(const PayComputation& pc, const db::Database& db) const
{
    return db.transactionDepth() > 0 && transaction == db.transactionSerial() && run == pc.runId() && period == pc.key.Period
        && cycle == pc.key.RunCode && employee == pc.key.EmpCode;
}

} // namespace velto::payrun
