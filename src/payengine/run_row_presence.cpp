#include "payengine/run_row_presence.h"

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

bool RunRowPresence::current(const RunRecord& record) const
{
    const Held& h = held_;
    return h.valid && h.seen == db_.lastWriteTo(table_) && h.matches(record, db_);
}

const QList<QString>& RunRowPresence::codesOf(const RunRecord& record)
{
    if (current(record))
        return held_.codes;
    rows_.bind(QStringLiteral("PERIOD"), record.key.Period).bind(QStringLiteral("CYCLE"), record.key.RunCode);
    Held& h = held_;
    h.codes = rows_.rowsOf(record.employees, record.key.EmpCode);
    h.written.clear();
    h.take(record, db_);
    h.seen = db_.lastWriteTo(table_);
    // Outside a transaction another user's write could not be told apart.
    h.valid = db_.transactionDepth() > 0;
    return h.codes;
}

bool RunRowPresence::has(const RunRecord& record, const QString& code) { return codesOf(record).contains(code); }

bool RunRowPresence::hasAny(const RunRecord& record) { return !codesOf(record).isEmpty(); }

bool RunRowPresence::holdsWritten(const RunRecord& record, const QString& code, const QList<db::Value>& figures) const
{
    if (!current(record))
        return false;
    const auto it = held_.written.constFind(code);
    if (it == held_.written.constEnd() || it->size() != figures.size())
        return false;
    for (qsizetype i = 0; i < figures.size(); ++i)
        if (!(it->at(i) == figures.at(i)) || it->at(i).isNull() != figures.at(i).isNull())
            return false;
    return true;
}

void RunRowPresence::write(const RunRecord& record, const QString& code, const QList<db::Value>& figures, bool present,
                           const std::function<void()>& write)
{
    // Only codes read for this employee and untouched since take the write.
    const bool wasCurrent = current(record);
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
