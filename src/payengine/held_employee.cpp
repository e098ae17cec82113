#include "payengine/held_employee.h"

#include "platform/db/database.h"

namespace velto::payrun {

void HeldEmployee::take(const RunRecord& record, const db::Database& db)
{
    run = record.runId;
    period = record.key.Period;
    cycle = record.key.RunCode;
    employee = record.key.EmpCode;
    transaction = db.transactionSerial();
}

bool HeldEmployee::matches(const RunRecord& record, const db::Database& db) const
{
    return db.transactionDepth() > 0 && transaction == db.transactionSerial() && run == record.runId
        && period == record.key.Period && cycle == record.key.RunCode && employee == record.key.EmpCode;
}

} // namespace velto::payrun
