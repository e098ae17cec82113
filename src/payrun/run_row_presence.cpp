#include "payrun/run_row_presence.h"

#include "payrun/pay_computation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

RunRowPresence::RunRowPresence(db::Database& db, const QString& sql, const QString& table)
    : db_(db)
    , table_(table)
    , rows_(db, sql, QStringLiteral("EMPCODE"), {table},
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

bool RunRowPresence::holdsWritten(const PayComputation& pc, const QString& code, const QList<db::Value>& values) const
{
    const Written& w = written_;
    if (db_.transactionDepth() == 0 || w.transaction != db_.transactionSerial() || w.seen != db_.lastWriteTo(table_)
        || w.run != pc.runId() || w.period != pc.Period || w.cycle != pc.RunCode || w.employee != pc.EmpCode)
        return false;
    const auto it = w.values.constFind(code);
    if (it == w.values.constEnd() || it->size() != values.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!(it->at(i) == values.at(i)) || it->at(i).isNull() != values.at(i).isNull())
            return false;
    return true;
}

void RunRowPresence::noteWritten(const PayComputation& pc, const QString& code, const QList<db::Value>& values)
{
    Written& w = written_;
    const bool same = w.transaction == db_.transactionSerial() && w.run == pc.runId() && w.period == pc.Period
        && w.cycle == pc.RunCode && w.employee == pc.EmpCode;
    if (!same) {
        w.values.clear();
        w.run = pc.runId();
        w.period = pc.Period;
        w.cycle = pc.RunCode;
        w.employee = pc.EmpCode;
        w.transaction = db_.transactionSerial();
    }
    // Outside a transaction another user's write could not be told apart.
    if (db_.transactionDepth() == 0) {
        w.values.clear();
        return;
    }
    w.values.insert(code, values);
    w.seen = db_.lastWriteTo(table_);
}

} // namespace velto::payrun
