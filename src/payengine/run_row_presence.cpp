#include "payengine/run_row_presence.h"

#include "payengine/employee_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

RunRowPresence::RunRowPresence(db::Database& db, const QString& sql, const QString& table, bool recordRows)
    : db_(db)
    , table_(table)
    , rows_(db, sql, QStringLiteral("EMPCODE"), {table},
            [](const db::Query& q) { return q.value(1).asString(); }, WindowOptions{48, false, true, recordRows})
{
}

bool RunRowPresence::current(const EmployeePay& pay) const
{
    const Held& h = held_;
    return h.valid && h.seen == db_.lastWriteTo(table_) && h.matches(pay, db_);
}

const QList<QString>& RunRowPresence::codesOf(EmployeePay& pay)
{
    if (current(pay))
        return held_.codes;
    rows_.bind(QStringLiteral("PERIOD"), pay.key.Period).bind(QStringLiteral("CYCLE"), pay.key.RunCode);
    Held& h = held_;
    h.codes = rows_.rowsOf(pay.RunEmployees, pay.key.EmpCode);
    h.written.clear();
    h.take(pay, db_);
    h.seen = db_.lastWriteTo(table_);
    // Outside a transaction another user's write could not be told apart.
    h.valid = db_.transactionDepth() > 0;
    return h.codes;
}

bool RunRowPresence::has(EmployeePay& pay, const QString& code) { return codesOf(pay).contains(code); }

bool RunRowPresence::hasAny(EmployeePay& pay) { return !codesOf(pay).isEmpty(); }

bool RunRowPresence::holdsWritten(const EmployeePay& pay, const QString& code, const QList<db::Value>& figures) const
{
    if (!current(pay))
        return false;
    const auto it = held_.written.constFind(code);
    if (it == held_.written.constEnd() || it->size() != figures.size())
        return false;
    for (qsizetype i = 0; i < figures.size(); ++i)
        if (!(it->at(i) == figures.at(i)) || it->at(i).isNull() != figures.at(i).isNull())
            return false;
    return true;
}

void RunRowPresence::write(const EmployeePay& pay, const QString& code, const QList<db::Value>& figures, bool present,
                           const std::function<void()>& write)
{
    // Only codes read for this employee and untouched since take the write.
    const bool wasCurrent = current(pay);
    write();
    if (!wasCurrent) {
        held_.valid = false;
        return;
    }
    held_.codes.removeAll(code);
    if (present)
        held_.codes.append(code);
    held_.written.insert(code, figures);
    held_.seen = db_.lastWriteTo(table_);
}

} // namespace velto::payrun
