#include "common/sql/sql_filter.h"

#include "platform/db/query.h"

#include <QHash>

#include <algorithm>

namespace velto::common {

namespace {

const QLatin1String kSfPrefix("SF_");

// The number n of a generated name "SF_n", or 0 for any other name.
int sfIndex(QStringView name)
{
    if (!name.startsWith(kSfPrefix) || name.size() == kSfPrefix.size())
        return 0;
    int n = 0;
    for (const QChar c : name.mid(kSfPrefix.size())) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || n > 100000000)
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool sfIsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The text with every reference ":old" of the map replaced by ":new". A
// reference ends where the name does, so ":SF_1" never matches the start of
// ":SF_12".
QString sfRenamed(const QString& sql, const QHash<QString, QString>& renames)
{
    if (renames.isEmpty())
        return sql;
    QString out;
    out.reserve(sql.size() + 8 * renames.size());
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(':') && (i == 0 || !sfIsNameChar(sql.at(i - 1)))) {
            int end = i + 1;
            while (end < sql.size() && sfIsNameChar(sql.at(end)))
                ++end;
            const auto it = renames.constFind(sql.mid(i + 1, end - i - 1));
            if (it != renames.constEnd()) {
                out += QLatin1Char(':') + it.value();
                i = end;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

int SqlFilter::nextParamIndex() const
{
    int top = 0;
    for (const auto& p : params)
        top = std::max(top, sfIndex(p.first));
    return top + 1;
}

QString SqlFilter::addParam(const db::Value& v)
{
    const QString name = kSfPrefix + QString::number(nextParamIndex());
    params.append({name, v});
    return QLatin1Char(':') + name;
}

SqlFilter& SqlFilter::append(const SqlFilter& other)
{
    if (&other == this) {
        // The parameters grow while they are read: work from a copy.
        const SqlFilter copy = other;
        return append(copy);
    }
    QHash<QString, QString> renames;
    int next = nextParamIndex();
    for (const auto& p : other.params) {
        if (sfIndex(p.first) > 0) {
            const QString name = kSfPrefix + QString::number(next++);
            if (name != p.first)
                renames.insert(p.first, name);
            params.append({name, p.second});
            continue;
        }
        // A name the program chose itself stands for one value wherever it
        // is used.
        bool known = false;
        for (const auto& mine : params)
            if (mine.first == p.first) { known = true; break; }
        if (!known)
            params.append(p);
    }
    sql += sfRenamed(other.sql, renames);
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
