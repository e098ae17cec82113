/*
 * Builds conditions whose values travel as bound parameters. Generated names come from one
 * process-wide counter, so filters built apart never share one and append can join their texts
 * unchanged.
 */
#include "common/sql_filter.h"

#include "platform/db/query.h"

#include <atomic>

namespace velto::common {

QString SqlFilter::addParam(const db::Value& v)
{
    static std::atomic<quint64> counter{0};
    const QString name = QStringLiteral("SF_%1").arg(++counter);
    params.append({name, v});
    return QLatin1Char(':') + name;
}

SqlFilter& SqlFilter::append(const SqlFilter& other)
{
    sql += other.sql;
    for (const auto& p : other.params) {
        // When both filters hold a name, as after copying one, the value already here stays and
        // the name is bound once.
        bool known = false;
        for (const auto& mine : params)
            if (mine.first == p.first) { known = true; break; }
        if (!known)
            params.append(p);
    }
    return *this;
}

SqlFilter& SqlFilter::appendText(const QString& text)
{
    sql += text;
    return *this;
}

SqlFilter SqlFilter::trimmed() const
{
    SqlFilter f = *this;
    f.sql = sql.trimmed();
    return f;
}

void SqlFilter::bindTo(db::Query& q) const
{
    for (const auto& p : params)
        q.bind(p.first, p.second);
}

void SqlFilter::applyTo(db::Query& q) const
{
    q.setSql(sql);
    bindTo(q);
}

} // namespace velto::common
