#include "payrun/run_row_presence.h"

#include "payrun/pay_computation.h"
#include "platform/db/query.h"

namespace velto::payrun {

RunRowPresence::RunRowPresence(db::Database& db, const QString& sql, const QString& table)
    : rows_(db, sql, QStringLiteral("EMPCODE"), {table},
            [](const db::Query& q) { return q.value(1).asString(); }, WindowOptions{48, false, true})
{
}

const QList<QString>& RunRowPresence::codesOf(PayComputation& pc)
{
    rows_.bind(QStringLiteral("PERIOD"), pc.Period).bind(QStringLiteral("CYCLE"), pc.RunCode);
    return rows_.rowsOf(pc.RunEmployees, pc.EmpCode);
}

bool RunRowPresence::has(PayComputation& pc, const QString& code) { return codesOf(pc).contains(code); }

bool RunRowPresence::hasAny(PayComputation& pc) { return !codesOf(pc).isEmpty(); }

} // namespace velto::payrun
