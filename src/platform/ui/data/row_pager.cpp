#include "platform/ui/data/row_pager.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>

namespace velto::ui {

namespace {

const QStringList& filterOps()
{
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">="),
                                 QStringLiteral("STARTS")};
    return ops;
}

} // namespace

RowFilter& RowFilter::add(const QString& column, const QString& op, const db::Value& value)
{
    if (!db::isSafeIdentifier(column) || !filterOps().contains(op.toUpper()))
        throw velto::Error(QStringLiteral("Invalid filter condition: %1 %2").arg(column, op));
    conds_.append({column.toUpper(), op.toUpper(), value});
    return *this;
}

bool RowFilter::operator==(const RowFilter& o) const
{
    if (conds_.size() != o.conds_.size()) return false;
    for (int i = 0; i < conds_.size(); ++i)
        if (conds_[i].column != o.conds_[i].column || conds_[i].op != o.conds_[i].op ||
            !(conds_[i].value == o.conds_[i].value))
            return false;
    return true;
}

RowPager::RowPager(db::Database& db, const QString& table) : db_(db), table_(table.toUpper())
{
    if (!db::isSafeIdentifier(table_)) throw velto::Error(QStringLiteral("Invalid table name: %1").arg(table));
    quotedTable_ = db_.dialect().quote(table_);
    for (const db::ColumnInfo& c : db_.columnInfo(table_)) {
        cols_ << c.name;
        types_.push_back(c.type);
        widths_.push_back(c.width);
    }
    if (cols_.isEmpty()) throw db::DbError(QStringLiteral("Table %1 does not exist").arg(table_), QString());
}

RowPager::~RowPager() = default;

int RowPager::columnIndex(const QString& column) const { return int(cols_.indexOf(column.toUpper())); }

QString RowPager::quoted(const QString& c) const { return db_.dialect().quote(c); }

// The statements of a grid repeat as it scrolls: each text is prepared once.
db::Query& RowPager::prepared(const QString& sql, const Params& p)
{
    auto it = queries_.find(sql);
    if (it == queries_.end()) it = queries_.emplace(sql, std::make_unique<db::Query>(db_, sql)).first;
    db::Query& q = *it->second;
    q.close();
    for (const auto& [k, v] : p) q.bind(k, v);
    return q;
}

void RowPager::setIndex(const QString& indexOrColumns)
{
    QStringList keys;
    if (!indexOrColumns.isEmpty()) {
        keys = db_.indexColumns(table_, indexOrColumns);
        if (keys.isEmpty()) keys = indexOrColumns.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    QList<int> idx;
    for (QString& k : keys) {
        k = k.trimmed().toUpper();
        const int i = columnIndex(k);
        if (i < 0) throw db::DbError(QStringLiteral("Field %1 not found in table %2").arg(k, table_), QString());
        idx << i;
    }
    keys_ = keys;
    keyIdx_ = idx;
}

void RowPager::setRange(const QList<db::Value>& low, const QList<db::Value>& high)
{
    hasRange_ = true;
    low_ = low;
    high_ = high;
}

void RowPager::cancelRange()
{
    hasRange_ = false;
    low_.clear();
    high_.clear();
}

void RowPager::setFilter(const RowFilter& filter)
{
    for (const auto& c : filter.conditions())
        if (columnIndex(c.column) < 0)
            throw db::DbError(QStringLiteral("Field %1 not found in table %2").arg(c.column, table_), QString());
    filter_ = filter;
}

// The key of the columns against the values, NULL before every value, as
// the record cursor compares keys.
QString RowPager::tupleCompare(const QStringList& qcols, const QList<db::Value>& vals, bool greater,
                               bool inclusive, const QString& tag, Params& p, bool lastNeverNull) const
{
    const int n = int(qcols.size());
    QStringList eqs, terms;
    for (int i = 0; i < n; ++i) {
        const QString& c = qcols[i];
        const QString pn = tag + QString::number(i);
        const bool null = vals[i].isNull();
        QString strict;
        if (greater) strict = null ? c + QStringLiteral(" IS NOT NULL") : c + QStringLiteral(" > :") + pn;
        else if (null) strict = QStringLiteral("1=0");
        else if (lastNeverNull && i == n - 1) strict = c + QStringLiteral(" < :") + pn;
        else strict = QStringLiteral("(%1 < :%2 OR %1 IS NULL)").arg(c, pn);
        QStringList t = eqs;
        t << strict;
        terms << QLatin1Char('(') + t.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        eqs << (null ? c + QStringLiteral(" IS NULL") : c + QStringLiteral(" = :") + pn);
        if (!null) p.append({pn, vals[i]});
    }
    if (inclusive) terms << QLatin1Char('(') + (eqs.isEmpty() ? QStringLiteral("1=1") : eqs.join(QStringLiteral(" AND "))) + QLatin1Char(')');
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString RowPager::anchorCompare(const GridRow& anchor, bool greater, Params& p) const
{
    QStringList qc;
    QList<db::Value> vals;
    for (int i = 0; i < keys_.size(); ++i) {
        qc << quoted(keys_[i]);
        vals << anchor.vals[size_t(keyIdx_[i])];
    }
    qc << quoted(QStringLiteral("RID"));
    vals << db::Value(anchor.rid);
    return tupleCompare(qc, vals, greater, false, QStringLiteral("A"), p, true);
}

QString RowPager::where(Params& p) const
{
    QStringList parts;
    if (empty_) parts << QStringLiteral("1=0");
    if (hasRange_) {
        QStringList qk;
        for (const QString& k : keys_) qk << quoted(k);
        const int nl = int(qMin(low_.size(), keys_.size()));
        const int nh = int(qMin(high_.size(), keys_.size()));
        if (nl > 0) parts << tupleCompare(qk.mid(0, nl), low_.mid(0, nl), true, true, QStringLiteral("L"), p, false);
        if (nh > 0) parts << tupleCompare(qk.mid(0, nh), high_.mid(0, nh), false, true, QStringLiteral("H"), p, false);
    }
    int i = 0;
    for (const auto& c : filter_.conditions()) {
        const QString pn = QStringLiteral("F") + QString::number(i++);
        if (c.op == QLatin1String("STARTS")) {
            // A prefix compare that needs no LIKE escaping: the text up to
            // the prefix's length equals the prefix.
            parts << QStringLiteral("SUBSTR(%1, 1, %2) = :%3").arg(quoted(c.column)).arg(c.value.asString().size()).arg(pn);
            p.append({pn, db::Value(c.value.asString())});
        } else if (c.value.isNull()) {
            parts << quoted(c.column) + (c.op == QLatin1String("<>") ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        } else {
            parts << QStringLiteral("%1 %2 :%3").arg(quoted(c.column), c.op, pn);
            p.append({pn, c.value});
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString RowPager::orderBy(bool forward) const
{
    const bool pg = db_.engine() == db::Engine::PostgreSQL;
    const QString dir = forward ? (pg ? QStringLiteral(" ASC NULLS FIRST") : QStringLiteral(" ASC"))
                                : (pg ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC"));
    QStringList parts;
    for (const QString& k : keys_) parts << quoted(k) + dir;
    parts << quoted(QStringLiteral("RID")) + (forward ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

std::vector<GridRow> RowPager::read(const QString& whereSql, const Params& p, bool forward, int limit, qint64 offset)
{
    QStringList sel{quoted(QStringLiteral("RID"))};
    for (const QString& c : cols_) sel << quoted(c);
    QString sql = QStringLiteral("SELECT ") + sel.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quotedTable_;
    if (!whereSql.isEmpty()) sql += QStringLiteral(" WHERE ") + whereSql;
    sql += orderBy(forward) + db_.dialect().limit(limit);
    if (offset > 0) sql += QStringLiteral(" OFFSET ") + QString::number(offset);
    db::Query& q = prepared(sql, p);
    std::vector<GridRow> rows;
    ++statements_;
    const int n = int(cols_.size());
    for (q.open(); !q.eof(); q.next()) {
        GridRow r;
        r.rid = q.value(0).asInt();
        r.vals.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            db::Value v = q.value(i + 1);
            if (types_[size_t(i)] == '$' && !v.isNull()) v = db::Value(v.asMoney());
            r.vals.push_back(std::move(v));
        }
        rows.push_back(std::move(r));
    }
    q.close();
    rowsRead_ += qint64(rows.size());
    if (!forward) std::reverse(rows.begin(), rows.end());
    return rows;
}

static QString joinAnd(const QString& a, const QString& b)
{
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral(" AND ") + b;
}

qint64 RowPager::count()
{
    Params p;
    const QString w = where(p);
    db::Query& q = prepared(QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable_ + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w), p);
    ++statements_;
    q.open();
    const qint64 n = q.value(0).asInt();
    q.close();
    return n;
}

std::vector<GridRow> RowPager::after(const GridRow* anchor, int n)
{
    Params p;
    QString w = where(p);
    if (anchor) w = joinAnd(w, anchorCompare(*anchor, true, p));
    return read(w, p, true, n);
}

std::vector<GridRow> RowPager::before(const GridRow* anchor, int n)
{
    Params p;
    QString w = where(p);
    if (anchor) w = joinAnd(w, anchorCompare(*anchor, false, p));
    return read(w, p, false, n);
}

std::vector<GridRow> RowPager::atOffset(qint64 offset, int n)
{
    Params p;
    return read(where(p), p, true, n, offset);
}

std::optional<GridRow> RowPager::byRid(qint64 rid)
{
    Params p;
    QString w = where(p);
    w = joinAnd(w, quoted(QStringLiteral("RID")) + QStringLiteral(" = :RR"));
    p.append({QStringLiteral("RR"), db::Value(rid)});
    auto rows = read(w, p, true, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows[0]);
}

qint64 RowPager::positionOf(qint64 rid)
{
    const auto row = byRid(rid);
    if (!row) return -1;
    Params p;
    const QString w = joinAnd(where(p), anchorCompare(*row, false, p));
    db::Query& q = prepared(QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable_ + QStringLiteral(" WHERE ") + w, p);
    ++statements_;
    q.open();
    const qint64 before = q.value(0).asInt();
    q.close();
    return before;
}

qint64 RowPager::positionOfKey(const QList<db::Value>& key)
{
    const int n = int(qMin(key.size(), keys_.size()));
    Params p;
    QString w = where(p);
    if (n > 0) {
        QStringList qk;
        for (int i = 0; i < n; ++i) qk << quoted(keys_[i]);
        w = joinAnd(w, tupleCompare(qk, key.mid(0, n), false, false, QStringLiteral("K"), p, false));
    }
    db::Query& q = prepared(QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable_ + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w), p);
    ++statements_;
    q.open();
    const qint64 before = q.value(0).asInt();
    q.close();
    return before;
}

Money RowPager::sumMoney(const QString& column)
{
    if (columnIndex(column) < 0)
        throw db::DbError(QStringLiteral("Field %1 not found in table %2").arg(column, table_), QString());
    Params p;
    const QString w = where(p);
    db::Query& q = prepared(QStringLiteral("SELECT SUM(%1) FROM ").arg(quoted(column.toUpper())) + quotedTable_ +
                         (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w), p);
    ++statements_;
    q.open();
    const Money m = q.value(0).asMoney();
    q.close();
    return m;
}

} // namespace velto::ui
