/*
 * Gives a record-by-record cursor over one table and translates moves, searches, ranges and edits
 * into SQL. The current row is held in cur_; moves take rows from a page read ahead and, when it
 * runs out, select the next page by comparing key and RID with the current row. An edit works on
 * the copies edit_ and orig_ and reaches the database in post(), which a move or search calls
 * first if an edit is pending. The write sequence kept in seen_ tells whether the rows held are
 * older than a write of this connection. The table must be opened before its rows can be used.
 */
#include "platform/db/table.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"

namespace velto::db {

namespace {

constexpr int kMaxPage = 256;

bool isTextType(char t) { return t == 'C' || t == 'M'; }

} // namespace

Table::Table(Database& db, const QString& tableName) : db_(db), name_(tableName)
{
    // A table the catalogue lacks leaves def_ null, which is allowed: setIndex() then asks the
    // database for the index, and definition() throws.
    def_ = Catalogue::instance().find(tableName);
}

Table::~Table() = default;

void Table::loadColumns()
{
    const bool temp = name_.startsWith(QLatin1Char('#'));
    const QString real = temp ? db_.dialect().tempName(name_) : name_;
    // The checks that throw come before the first member is changed, so a failed load leaves the
    // earlier layout in place.
    if (!isSafeIdentifier(real)) throw DbError(QStringLiteral("Invalid table name"), name_);
    const QList<ColumnInfo>& info = db_.columnInfo(name_);
    if (info.isEmpty()) throw DbError(QStringLiteral("Table %1 not found").arg(name_), QString());
    for (const QString& w : wanted_) {
        bool known = false;
        for (const ColumnInfo& c : info) known = known || c.name == w;
        if (!known) throw DbError(QStringLiteral("Field %1 not found in table %2").arg(w, name_), QString());
    }
    quotedName_ = db_.dialect().quote(real);
    realName_ = real.toUpper();
    colNames_.clear();
    quotedCols_.clear();
    colTypes_.clear();
    colWidths_.clear();
    colDecimals_.clear();
    colIdx_.clear();
    hasAutoInc_ = false;
    // RID leads the select list, so column i of colNames_ is result column i + 1. fetch() and
    // post() count on this.
    QStringList sel{db_.dialect().quote(QStringLiteral("RID"))};
    for (const ColumnInfo& c : info) {
        // Key columns are read even when they were not asked for, because anchorCompare() takes
        // their values from the row.
        if (!wanted_.isEmpty() && !wanted_.contains(c.name) && !keyCols_.contains(c.name)) continue;
        colIdx_.insert(c.name, int(colNames_.size()));
        colNames_ << c.name;
        quotedCols_ << db_.dialect().quote(c.name);
        colTypes_.push_back(c.type);
        colWidths_.push_back(c.width);
        colDecimals_.push_back(c.decimals);
        if (c.type == '+') hasAutoInc_ = true;
        sel << quotedCols_.last();
    }
    selectList_ = sel.join(QStringLiteral(", "));
    paramNames_.clear();
    oldNames_.clear();
    for (int i = 0; i < colNames_.size(); ++i) {
        // The letter keeps parameters of one statement apart: C for new values and O for old ones
        // here, and A, L, H, K and V for the anchor, the range ends and the searches.
        paramNames_ << QStringLiteral("C") + QString::number(i);
        oldNames_ << QStringLiteral("O") + QString::number(i);
    }
    forgetQueries();
}

// The three lookups hold plain pointers into ownedQueries_, so all of them are emptied together. A
// Query reference obtained earlier must not be used after this.
void Table::forgetQueries()
{
    queries_.clear();
    fetchQueries_.clear();
    writePlans_.clear();
    ownedQueries_.clear();
}

void Table::setColumns(const QStringList& columns)
{
    if (open_) throw DbError(QStringLiteral("setColumns on %1: the table is open").arg(name_), QString());
    wanted_.clear();
    for (const QString& c : columns) wanted_ << c.trimmed().toUpper();
    // An empty colNames_ marks the layout as not loaded, so the next open() or setIndex() reads it
    // anew.
    colNames_.clear();
}

void Table::setIndex(const QString& indexOrColumns)
{
    // The text is tried as a catalogued index name, then, if it has no semicolon, as the name of
    // an index in the database, and last as a list of columns. An empty text gives no key columns
    // and so plain RID order.
    checkBrowse();
    QStringList cols;
    const IndexDef* ix = def_ ? def_->index(indexOrColumns) : nullptr;
    if (ix) cols = ix->columns;
    else if (!indexOrColumns.contains(QLatin1Char(';')) && !indexOrColumns.isEmpty()
             && !(cols = db_.indexColumns(name_, indexOrColumns)).isEmpty()) {
        // an index the database has under that name
    } else {
        for (const QString& c : indexOrColumns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) cols << c.trimmed().toUpper();
    }
    if (colNames_.isEmpty()) loadColumns();
    for (const QString& c : cols) {
        bool known = colIdx_.contains(c);
        // In a narrowed cursor a key column may exist in the table without being loaded; it is
        // accepted here and loaded below.
        for (const ColumnInfo& ci : db_.columnInfo(name_)) known = known || (!wanted_.isEmpty() && ci.name == c);
        if (!known)
            throw DbError(QStringLiteral("Index %1: no column %2 in table %3").arg(indexOrColumns, c, name_), QString());
    }
    // This has to be set before loadColumns(), which looks at keyCols_ to decide which extra
    // columns to read.
    keyCols_ = cols;
    bool widened = false;
    for (const QString& c : cols) widened = widened || !colIdx_.contains(c);
    // A narrowed cursor reads the new key columns too.
    if (widened) loadColumns();
    quotedKeys_.clear();
    for (const QString& c : cols) quotedKeys_ << db_.dialect().quote(c);
    // The keys of fetchQueries_ do not contain the sort order: without a range, the query of
    // first() is ">1" under any index, and a kept one would still sort by the old columns.
    forgetQueries();
    ahead_.clear();
    aheadExhausted_ = true;
    // The range values belonged to the old key columns.
    hasRange_ = false;
    // After a widening cur_ still has its values in the old column positions, so it is read again
    // or given up.
    if (widened && open_ && hasCur_ && !rereadCurrent()) hasCur_ = false;
}

void Table::open()
{
    // The layout survives close(), so opening again normally does not load it a second time.
    if (colNames_.isEmpty()) loadColumns();
    open_ = true;
    state_ = State::Browse;
    first();
}

void Table::close()
{
    // An edit not yet posted is dropped here, not saved. The index and the range stay for the next
    // open().
    open_ = false;
    hasCur_ = false;
    eof_ = bof_ = true;
    state_ = State::Browse;
    ahead_.clear();
    forgetQueries();
}

void Table::requireOpen() const
{
    if (!open_) throw DbError(QStringLiteral("Table %1 is not open").arg(name_), QString());
}

void Table::requireRow(const char* what) const
{
    requireOpen();
    if (!hasCur_) throw DbError(QStringLiteral("%1: table %2 has no current record").arg(QLatin1String(what), name_), QString());
}

// Saves a pending edit before the cursor does something else. If post() throws, the move does not
// take place and the edit stays pending, so the next move tries to post it again unless cancel()
// is called.
void Table::checkBrowse()
{
    if (state_ != State::Browse) post();
}

Query& Table::cachedQuery(const QString& sql)
{
    auto it = queries_.find(sql);
    if (it != queries_.end()) return *it.value();
    // Each Query lives on the heap, so references already handed out stay valid while the vector
    // grows.
    ownedQueries_.push_back(std::make_unique<Query>(db_, sql));
    queries_.insert(sql, ownedQueries_.back().get());
    return *ownedQueries_.back();
}

QString Table::orderBy(bool forward) const
{
    QStringList parts;
    // PostgreSQL by default sorts NULL above all values and SQLite below them. Spelling it out
    // makes both agree with tupleCompare().
    const bool pg = db_.engine() == Engine::PostgreSQL;
    const QString dir = forward ? (pg ? QStringLiteral(" ASC NULLS FIRST") : QStringLiteral(" ASC"))
                                : (pg ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC"));
    for (const QString& k : quotedKeys_) parts << k + dir;
    // RID breaks ties between equal keys, which gives each row one definite place. Without it a
    // step from a row could skip or repeat others with the same key.
    parts << db_.dialect().quote(QStringLiteral("RID")) + (forward ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// Compares the columns with vals as one key, NULL sorting before any value,
// the way the cursor orders rows. The last column may be one that is never
// NULL (RID), which spares the NULL test.
QString Table::tupleCompare(const QStringList& cols, const QList<Value>& vals, const QString& op,
                            const QString& tag, Params& params, bool lastNeverNull) const
{
    const bool greater = op.startsWith(QLatin1Char('>'));
    const bool inclusive = op.endsWith(QLatin1Char('='));
    const int n = int(cols.size());
    auto pname = [&](int i) { return tag + QString::number(i); };
    auto below = [&](int i, const QString& c) {
        return (lastNeverNull && i == n - 1) ? c + QStringLiteral(" < :") + pname(i)
                                             : QStringLiteral("(%1 < :%2 OR %1 IS NULL)").arg(c, pname(i));
    };
    // For ">=" on EMPNO and PERIOD with the values 5 and 7, the terms are (EMPNO > 5), (EMPNO = 5
    // AND PERIOD > 7) and (EMPNO = 5 AND PERIOD = 7), joined by OR, with parameters in place of
    // the numbers. eqs collects the equalities of the columns already passed.
    QStringList eqs;
    QStringList terms;
    for (int i = 0; i < n; ++i) {
        const QString& c = cols[i];
        const bool null = vals[i].isNull();
        QString strict;
        // As NULL sorts lowest, any value that is not NULL is greater than it and nothing is less,
        // hence IS NOT NULL and 1=0.
        if (greater) strict = null ? c + QStringLiteral(" IS NOT NULL") : c + QStringLiteral(" > :") + pname(i);
        else strict = null ? QStringLiteral("1=0") : below(i, c);
        QStringList t = eqs;
        t << strict;
        terms << QLatin1Char('(') + t.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        eqs << (null ? c + QStringLiteral(" IS NULL") : c + QStringLiteral(" = :") + pname(i));
        // The text has no placeholder for a NULL, so there is nothing to bind.
        if (!null) params.append({pname(i), vals[i]});
    }
    if (inclusive) terms << QLatin1Char('(') + (eqs.isEmpty() ? QStringLiteral("1=1") : eqs.join(QStringLiteral(" AND "))) + QLatin1Char(')');
    QString r = QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // A plain bound on the first column lets the engine seek the index.
    if (n > 1 && !vals[0].isNull())
        r = (greater ? cols[0] + QStringLiteral(" >= :") + pname(0)
                     : QStringLiteral("(%1 <= :%2 OR %1 IS NULL)").arg(cols[0], pname(0)))
            + QStringLiteral(" AND ") + r;
    return r;
}

// Rows after (or before) the anchor in cursor order: its key, then RID.
QString Table::anchorCompare(const Row& anchor, bool forward, Params& params) const
{
    QStringList cols = quotedKeys_;
    cols << db_.dialect().quote(QStringLiteral("RID"));
    QList<Value> vals;
    // The anchor is compared by value only, so it still marks a place in the order when its row no
    // longer exists. remove() depends on that.
    for (const QString& k : keyCols_) vals << anchor.vals[size_t(colIdx_.value(k))];
    vals << Value(anchor.rid);
    return tupleCompare(cols, vals, forward ? QStringLiteral(">") : QStringLiteral("<"), QStringLiteral("A"), params, true);
}

QString Table::rangeWhere(Params& params) const
{
    if (!hasRange_) return QString();
    // A bound shorter than the key compares the leading columns alone: with the key EMPNO;PERIOD,
    // low {5} and high {5} keep all periods of employee 5. An empty list leaves its end open.
    const int nl = int(qMin(rangeLow_.size(), keyCols_.size()));
    const int nh = int(qMin(rangeHigh_.size(), keyCols_.size()));
    QStringList parts;
    if (nl > 0) parts << tupleCompare(quotedKeys_.mid(0, nl), rangeLow_.mid(0, nl), QStringLiteral(">="), QStringLiteral("L"), params);
    if (nh > 0) parts << tupleCompare(quotedKeys_.mid(0, nh), rangeHigh_.mid(0, nh), QStringLiteral("<="), QStringLiteral("H"), params);
    return parts.join(QStringLiteral(" AND "));
}

std::vector<Table::Row> Table::fetch(const QString& where, const Params& params, bool forward, int limit)
{
    // This short key spares building the whole SQL text again. Values are bound and not part of
    // it, so the steps of a walk can share one query while condition, direction and limit stay the
    // same.
    QString key = where;
    key += forward ? QLatin1Char('>') : QLatin1Char('<');
    key += QString::number(limit);
    Query* q = fetchQueries_.value(key);
    if (!q) {
        QString sql = QStringLiteral("SELECT ") + selectList_ + QStringLiteral(" FROM ") + quotedName_;
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        sql += orderBy(forward) + db_.dialect().limit(limit);
        q = &cachedQuery(sql);
        fetchQueries_.insert(key, q);
    }
    for (const auto& [k, v] : params) q->bind(k, v);
    std::vector<Row> rows;
    const int ncols = int(colNames_.size());
    for (q->open(); !q->eof(); q->next()) {
        Row r;
        r.rid = q->value(0).asInt();
        r.vals.reserve(size_t(ncols));
        for (int i = 0; i < ncols; ++i) r.vals.push_back(q->value(i + 1));
        rows.push_back(std::move(r));
    }
    q->close();
    return rows;
}

// Rows held are stale once a statement of this connection wrote the table
// after they were read.
bool Table::isStale() const
{
    // An unchanged sequence answers at once; otherwise the last write to this table decides. With
    // seen_ at 10 and now at 14, a last write of 8 means not stale and seen_ moves to 14, while a
    // last write of 12 means stale and seen_ stays at 10.
    const quint64 now = db_.writeSequence();
    if (now == seen_) return false;
    if (db_.lastWriteTo(realName_) > seen_) return true;
    seen_ = now;   // the writes since were to other tables
    return false;
}

void Table::dropAhead()
{
    ahead_.clear();
    aheadExhausted_ = false;
}

// Reads the current row again; false when it is gone. Rows read ahead
// stay unless they were stale.
bool Table::rereadCurrent()
{
    // This must happen before seen_ moves on below, or outdated rows read ahead would pass as
    // fresh.
    if (isStale()) dropAhead();
    const quint64 now = db_.writeSequence();
    std::vector<Row> rows = fetch(db_.dialect().quote(QStringLiteral("RID")) + QStringLiteral(" = :AR"),
                                  {{QStringLiteral("AR"), cur_.rid}}, true, 1);
    seen_ = now;
    readTx_ = db_.transactionDepth() > 0 ? db_.transactionSerial() : 0;
    // cur_ keeps its old values. seen_ has moved on already, so reading more fields runs no
    // further query until the table is written again.
    if (rows.empty()) return false;
    cur_ = std::move(rows[0]);
    return true;
}

// Rows read now are newer than every write of this connection so far.
void Table::stampRead()
{
    seen_ = db_.writeSequence();
    // 0 stands for a read outside any transaction, which heldRowIsCurrent() does not accept.
    readTx_ = db_.transactionDepth() > 0 ? db_.transactionSerial() : 0;
}

// SQLite lets one connection write at a time, and only from the newest
// data: once the open transaction has written, nothing read in it can have
// been changed by another connection. (PostgreSQL gives no such promise.)
bool Table::heldRowIsCurrent() const
{
    return db_.engine() == Engine::SQLite && readTx_ != 0 && readTx_ == db_.transactionSerial()
        && db_.transactionHasWritten() && !isStale();
}

// Reading a field after a statement of this connection wrote the table
// gives what the row holds now. The cursor stays where it is; a row that
// is gone keeps the values it had.
void Table::refreshIfStale() const
{
    // During an edit the fields come from edit_, and reading the row again would not change them.
    if (state_ != State::Browse || !hasCur_ || !open_ || !isStale()) return;
    const_cast<Table*>(this)->rereadCurrent();
}

// Makes rows[0] the current row and keeps the rest for the next moves.
void Table::install(std::vector<Row>&& rows, bool forward, int limit)
{
    // The caller must pass at least one row, and must have read the rows just before, as they are
    // stamped as current here.
    stampRead();
    // Fewer rows than asked for means that nothing lies beyond them in this direction.
    aheadExhausted_ = int(rows.size()) < limit;
    aheadForward_ = forward;
    cur_ = std::move(rows[0]);
    hasCur_ = true;
    ahead_ = std::move(rows);
    // Slot 0 was moved into cur_ and is hollow, so the next step starts at slot 1.
    aheadPos_ = 1;
    // Pages grow as a walk goes on: after 1 row come 16, then 64, then 256, where it stays.
    nextLimit_ = qMin(kMaxPage, qMax(16, limit * 4));
}

bool Table::stepBuffered(bool forward)
{
    const bool stale = isStale();
    if (stale) dropAhead();
    // Rows ahead serve only the direction they were read in; turning round selects anew from the
    // current row.
    if (aheadForward_ == forward && aheadPos_ < ahead_.size()) {
        cur_ = std::move(ahead_[aheadPos_++]);
        return true;
    }
    // The end is already known, so further steps at it run no query until a write makes the rows
    // stale and dropAhead() clears the flag.
    if (aheadForward_ == forward && aheadExhausted_) return false;
    Params p;
    QString where = anchorCompare(cur_, forward, p);
    const QString range = rangeWhere(p);
    // The range goes with the anchor, so that a walk stops at its bounds.
    if (!range.isEmpty()) where = range + QStringLiteral(" AND ") + where;
    // A walk that writes its own table between moves would drop a long
    // page at every step: after such a write read the next row alone.
    const int limit = stale ? 1 : aheadForward_ == forward ? nextLimit_ : 16;
    std::vector<Row> rows = fetch(where, p, forward, limit);
    if (rows.empty()) {
        // cur_ is left untouched, which is what keeps the cursor on its last row at the end.
        ahead_.clear();
        aheadForward_ = forward;
        aheadExhausted_ = true;
        return false;
    }
    install(std::move(rows), forward, limit);
    return true;
}

// Stands on the first row (forward) or the last one of the range.
void Table::gotoEdge(bool forward)
{
    requireOpen();
    checkBrowse();
    Params p;
    const QString where = rangeWhere(p);
    // One row is enough to stand on; larger pages are read only if moves follow.
    std::vector<Row> rows = fetch(where, p, forward, 1);
    if (rows.empty()) {
        hasCur_ = false;
        eof_ = bof_ = true;
        ahead_.clear();
        return;
    }
    install(std::move(rows), forward, 1);
    // As the forms expect: eof after last(), bof after first().
    eof_ = !forward;
    bof_ = forward;
}

void Table::first() { gotoEdge(true); }

void Table::last() { gotoEdge(false); }

// One row on; at the end the cursor stays on the last row it had.
void Table::move(bool forward)
{
    requireOpen();
    checkBrowse();
    // Arriving on the last row by next() leaves eof_ false, and only the next() after it sets the
    // flag, so a loop that runs until eof still handles the last row.
    bool& end = forward ? eof_ : bof_;
    if (hasCur_ && stepBuffered(forward)) eof_ = bof_ = false;
    else end = true;
}

void Table::next() { move(true); }

void Table::prior() { move(false); }

// Asks the database without moving the cursor or posting an edit, so a new record not yet posted
// does not count.
bool Table::isEmpty()
{
    requireOpen();
    Params p;
    const QString where = rangeWhere(p);
    return fetch(where, p, true, 1).empty();
}

qint64 Table::recordCount()
{
    requireOpen();
    // The count respects the range and, like isEmpty(), leaves the cursor and a pending edit
    // alone.
    Params p;
    const QString where = rangeWhere(p);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + quotedName_;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    Query& q = cachedQuery(sql);
    for (const auto& [k, v] : p) q.bind(k, v);
    q.open();
    const qint64 n = q.value(0).asInt();
    q.close();
    return n;
}

qint64 Table::rid() const
{
    // A new record has no RID until post() has inserted it.
    if (state_ == State::Insert) return 0;
    return hasCur_ ? cur_.rid : 0;
}

// Stands on the first row (within the range) that meets the conditions;
// stays put and returns false when there is none.
bool Table::standOnFirst(QStringList conds, Params& p, int limit)
{
    const QString range = rangeWhere(p);
    // Searches stay within the range: a matching row outside it is not found.
    if (!range.isEmpty()) conds.prepend(range);
    // A limit above 1 is right only if the conditions hold for all later rows in cursor order,
    // because the rest of the result becomes the rows ahead. findNearest() meets this and asks for
    // 16; searches by equality ask for 1.
    std::vector<Row> rows = fetch(conds.join(QStringLiteral(" AND ")), p, true, limit);
    if (rows.empty()) return false;
    install(std::move(rows), true, limit);
    if (limit == 1) aheadExhausted_ = false;
    eof_ = bof_ = false;
    return true;
}

void Table::checkKeySize(const QList<Value>& key, const char* what) const
{
    // A key may be shorter than the index but not empty: for an index of two columns, one or two
    // values pass.
    if (key.size() > keyCols_.size() || key.isEmpty())
        throw DbError(QStringLiteral("%1 on %2: %3 values for an index of %4 columns")
                          .arg(QLatin1String(what), name_).arg(key.size()).arg(keyCols_.size()), QString());
}

bool Table::gotoRid(qint64 rid)
{
    requireOpen();
    checkBrowse();
    // The range is not part of this condition, so the cursor can come to stand on a row outside
    // it.
    std::vector<Row> rows = fetch(db_.dialect().quote(QStringLiteral("RID")) + QStringLiteral(" = :AR"),
                                  {{QStringLiteral("AR"), rid}}, true, 1);
    if (rows.empty()) return false;
    install(std::move(rows), true, 1);
    // A single row says nothing about its neighbours, so the next move has to ask the database.
    aheadExhausted_ = false;
    eof_ = bof_ = false;
    return true;
}

bool Table::findKey(std::initializer_list<Value> key) { return findKey(QList<Value>(key)); }

bool Table::findKey(const QList<Value>& key)
{
    requireOpen();
    checkBrowse();
    checkKeySize(key, "findKey");
    Params p;
    QStringList conds;
    for (int i = 0; i < key.size(); ++i) {
        // "= NULL" is true for no row, so a NULL in the key needs its own test. With a shorter
        // key, the first row that matches the leading columns is found.
        if (key[i].isNull()) conds << quotedKeys_[i] + QStringLiteral(" IS NULL");
        else {
            conds << quotedKeys_[i] + QStringLiteral(" = :K") + QString::number(i);
            p.append({QStringLiteral("K") + QString::number(i), key[i]});
        }
    }
    return standOnFirst(conds, p, 1);
}

void Table::findNearest(std::initializer_list<Value> key) { findNearest(QList<Value>(key)); }

void Table::findNearest(const QList<Value>& key)
{
    requireOpen();
    checkBrowse();
    checkKeySize(key, "findNearest");
    Params p;
    QStringList conds;
    conds << tupleCompare(quotedKeys_.mid(0, key.size()), key, QStringLiteral(">="), QStringLiteral("K"), p);
    // With the keys 3, 5 and 9, looking for 6 stands on 9. Looking for 10 finds nothing: the
    // cursor stays on its row and only eof_ tells of it.
    if (!standOnFirst(conds, p, 16)) eof_ = true;
}

void Table::setRange(std::initializer_list<Value> low, std::initializer_list<Value> high)
{
    setRange(QList<Value>(low), QList<Value>(high));
}

void Table::setRange(const QList<Value>& low, const QList<Value>& high)
{
    requireOpen();
    checkBrowse();
    // Empty lists pass here, unlike in checkKeySize(), because they mean an open end. The test
    // precedes the assignments, so a refused range leaves the old one in force.
    if (low.size() > keyCols_.size() || high.size() > keyCols_.size())
        throw DbError(QStringLiteral("setRange on %1: more values than index columns").arg(name_), QString());
    rangeLow_ = low;
    rangeHigh_ = high;
    hasRange_ = true;
    // Going to the first row also replaces or clears the rows read ahead under the former range.
    first();
}

void Table::cancelRange()
{
    checkBrowse();
    hasRange_ = false;
    ahead_.clear();
    aheadExhausted_ = false;
    // A current row stays current when the bounds fall away. Only a cursor without one, as after
    // an empty range, looks for its first row.
    if (open_ && !hasCur_) first();
}

bool Table::locate(const QStringList& columns, const QList<Value>& values, bool caseInsensitive, bool partial)
{
    requireOpen();
    checkBrowse();
    if (columns.size() != values.size())
        throw DbError(QStringLiteral("locate on %1: columns and values differ in number").arg(name_), QString());
    Params p;
    QStringList conds;
    for (int i = 0; i < columns.size(); ++i) {
        const int ci = colIndex(columns[i]);
        const QString c = quotedCols_[ci];
        const QString pn = QStringLiteral("V") + QString::number(i);
        const Value& v = values[i];
        // Blank text is looked up as NULL or '' alike, so it does not matter which of the two a
        // row holds. A partial search with a blank text is not treated this way.
        if (v.isNull() || (isTextType(colTypes_[size_t(ci)]) && v.asString().isEmpty() && !partial)) {
            conds << (isTextType(colTypes_[size_t(ci)]) ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c)
                                                        : c + QStringLiteral(" IS NULL"));
            continue;
        }
        const bool text = isTextType(colTypes_[size_t(ci)]);
        QString lhs = c;
        Value bound = v;
        // A partial, case-insensitive search for "smi" becomes UPPER(SUBSTR(column, 1, 3)) = :V0
        // with "SMI" bound.
        if (text && partial) {
            const QString s = v.asString();
            lhs = QStringLiteral("SUBSTR(%1, 1, %2)").arg(c).arg(s.size());
        }
        if (text && caseInsensitive) {
            lhs = QStringLiteral("UPPER(") + lhs + QLatin1Char(')');
            bound = v.asString().toUpper();
        }
        conds << lhs + QStringLiteral(" = :") + pn;
        p.append({pn, bound});
    }
    // Matching rows need not be neighbours in cursor order, so only one is read and none is kept
    // ahead.
    return standOnFirst(conds, p, 1);
}

Table::Row Table::defaultRow() const
{
    Row r;
    r.vals.reserve(colTypes_.size());
    // Types not listed, such as dates, blobs and autoincrement numbers, start as NULL. These
    // values are what the fields show before they are set; the INSERT names only columns given
    // through setValue().
    for (char t : colTypes_) {
        switch (t) {
        case 'C':
        case 'M': r.vals.emplace_back(QString()); break;
        case '$':
        case 'N': r.vals.emplace_back(Money()); break;
        case 'Z': r.vals.emplace_back(0.0); break;
        case 'I':
        case 'S': r.vals.emplace_back(qint64(0)); break;
        case 'L': r.vals.emplace_back(false); break;
        default: r.vals.emplace_back(); break;
        }
    }
    return r;
}

void Table::append()
{
    requireOpen();
    checkBrowse();
    edit_ = defaultRow();
    // No column counts as set yet. cur_ is not touched, so cancel() brings the former row back.
    dirty_.assign(colNames_.size(), false);
    state_ = State::Insert;
}

void Table::edit()
{
    requireRow("Edit");
    // A second edit() keeps the changes made so far.
    if (state_ == State::Edit) return;
    checkBrowse();
    // The edit should start from the newest values, since orig_ is what the UPDATE will test
    // against. The read is spared only when the held row cannot be out of date.
    if (!heldRowIsCurrent() && !rereadCurrent())
        throw RecordDeletedError(QStringLiteral("Record in table %1 was deleted since it was read").arg(name_), QString());
    edit_ = cur_;
    orig_ = cur_;
    dirty_.assign(colNames_.size(), false);
    state_ = State::Edit;
}

// edit_ keeps its contents but value() no longer looks at them, as it reads edit_ only outside
// Browse.
void Table::cancel() { state_ = State::Browse; }

Value Table::normalised(int col, const Value& v) const
{
    const char t = colTypes_[size_t(col)];
    // Trailing blanks go before the width is applied: at width 3 "AB   " becomes "AB" and "ABCDE"
    // becomes "ABC". A width of 0 cuts nothing.
    if (t == 'C') {
        QString s = v.asString();
        int end = int(s.size());
        while (end > 0 && s[end - 1] == u' ') --end;
        s.truncate(end);
        const int w = colWidths_[size_t(col)];
        if (w > 0 && s.size() > w) s.truncate(w);
        return Value(std::move(s));
    }
    if (t == 'M') return Value(v.asString());
    if (t == '$' && !v.isNull()) return Value(v.asMoney());
    return v;
}

void Table::setValue(const QString& column, const Value& v)
{
    if (state_ == State::Browse)
        throw DbError(QStringLiteral("Table %1 is not in edit or insert mode").arg(name_), QString());
    const int i = colIndex(column);
    edit_.vals[size_t(i)] = normalised(i, v);
    // The column is marked even when the value equals the old one, so it is written and tested all
    // the same.
    dirty_[size_t(i)] = true;
}

// The column still holds what edit() read, compared the way the value was
// read: amounts to 4 decimals (SQLite keeps binary fractions), dates and
// times to the second, in whatever text form SQLite has them.
QString Table::sameAsRead(int col, const QString& param) const
{
    const QString& c = quotedCols_[col];
    const QString p = QLatin1Char(':') + param;
    const bool pg = db_.engine() == Engine::PostgreSQL;
    switch (colTypes_[size_t(col)]) {
    case '$': return db_.dialect().moneyValue(c) + QStringLiteral(" = ") + p;
    case 'N':
        if (colDecimals_[size_t(col)] <= 4) return db_.dialect().moneyValue(c) + QStringLiteral(" = ") + p;
        // With more than 4 decimals the money form is not used, and the column is compared at its
        // own precision.
        return pg ? QStringLiteral("CAST(%1 AS DOUBLE PRECISION) = %2").arg(c, p) : c + QStringLiteral(" = ") + p;
    case 'D': return pg ? c + QStringLiteral(" = ") + p : QStringLiteral("SUBSTR(%1, 1, 10) = %2").arg(c, p);
    // arg() replaces only a percent sign followed by a digit, so the %H, %M and %S of strftime
    // come through unchanged.
    case 'T':
        return pg ? QStringLiteral("date_trunc('second', CAST(%1 AS INTERVAL)) = CAST(%2 AS INTERVAL)").arg(c, p)
                  : QStringLiteral("strftime('%H:%M:%S', %1) = %2").arg(c, p);
    case 'Y':
        return pg ? QStringLiteral("date_trunc('second', %1) = CAST(%2 AS TIMESTAMP)").arg(c, p)
                  : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', %1) = %2").arg(c, p);
    default: return c + QStringLiteral(" = ") + p;
    }
}

Query& Table::writeQuery(bool insert)
{
    std::vector<bool> oldNull;
    if (!insert) {
        oldNull.assign(dirty_.size(), false);
        // A column that was NULL is tested with IS NULL instead of a parameter. That changes the
        // SQL text, so the pattern of old NULLs is part of what identifies a plan.
        for (size_t i = 0; i < dirty_.size(); ++i) oldNull[i] = dirty_[i] && orig_.vals[i].isNull();
    }
    for (const WritePlan& p : writePlans_)
        if (p.insert == insert && p.dirty == dirty_ && p.oldNull == oldNull) return *p.query;
    const QString rid = db_.dialect().quote(QStringLiteral("RID"));
    QStringList cols, vals, sets;
    QString same;
    for (size_t i = 0; i < dirty_.size(); ++i) {
        if (!dirty_[i]) continue;
        cols << quotedCols_[int(i)];
        vals << QLatin1Char(':') + paramNames_[int(i)];
        sets << quotedCols_[int(i)] + QStringLiteral(" = :") + paramNames_[int(i)];
        // Only the changed columns are tested. If one connection changes NAME and another changes
        // CITY of the same row, both updates succeed; if both change NAME to new values, the later
        // one matches no row.
        if (!insert)
            same += QStringLiteral(" AND ")
                + (oldNull[i] ? quotedCols_[int(i)] + QStringLiteral(" IS NULL") : sameAsRead(int(i), oldNames_[int(i)]));
    }
    QString sql;
    // A row numbered by the engine comes back whole with its insert: its
    // number is the row's to stand on, without reading it again.
    const QString returning = db_.hasLastInsertRid() ? QString()
                              : QStringLiteral(" RETURNING ") + (insert && hasAutoInc_ ? selectList_ : rid);
    if (insert)
        sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES%2").arg(quotedName_, returning)
                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                   .arg(quotedName_, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")), returning);
    else
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :AR%4").arg(quotedName_, sets.join(QStringLiteral(", ")), rid, same);
    Query& q = cachedQuery(sql);
    writePlans_.push_back({insert, dirty_, oldNull, &q});
    return q;
}

void Table::post()
{
    requireOpen();
    if (state_ == State::Browse) return;
    if (state_ == State::Insert) {
        Query& q = writeQuery(true);
        for (size_t i = 0; i < dirty_.size(); ++i)
            if (dirty_[i]) q.bind(paramNames_[int(i)], edit_.vals[i]);
        std::vector<Row> returned;
        // Either the backend is asked for the number after the insert, or the statement returns it
        // itself and is therefore opened and read like a query.
        if (db_.hasLastInsertRid()) {
            q.exec();
            edit_.rid = db_.backend().lastInsertRid();
        } else {
            q.open();
            edit_.rid = q.value(0).asInt();
            if (hasAutoInc_ && !q.eof()) {
                Row r;
                r.rid = edit_.rid;
                const int ncols = int(colNames_.size());
                r.vals.reserve(size_t(ncols));
                for (int i = 0; i < ncols; ++i) r.vals.push_back(q.value(i + 1));
                returned.push_back(std::move(r));
            }
            q.close();
        }
        // This must precede gotoRid() below, whose checkBrowse() would otherwise post the same
        // insert again.
        state_ = State::Browse;
        cur_ = std::move(edit_);
        hasCur_ = true;
        eof_ = bof_ = false;
        // the next move reads from the new row's place
        dropAhead();
        stampRead();
        // cur_ holds NULL in an autoincrement column that was not set, so the row is taken as the
        // engine stored it.
        if (hasAutoInc_) {
            // A copied row brings its own number: later rows go on from it.
            for (size_t i = 0; i < dirty_.size(); ++i)
                if (dirty_[i] && colTypes_[i] == '+') db_.syncAutoIncrement(name_, colNames_[int(i)]);
            if (returned.empty()) {
                gotoRid(cur_.rid);
            } else {
                // As gotoRid leaves it, from the row the insert returned.
                install(std::move(returned), true, 1);
                aheadExhausted_ = false;
            }
        }
        return;
    }
    bool any = false;
    bool keyMoved = false;
    for (size_t i = 0; i < dirty_.size(); ++i) {
        any = any || dirty_[i];
        // Writing the old value back into a key column does not move the row, so the rows ahead
        // can stay.
        if (dirty_[i] && keyCols_.contains(colNames_[int(i)]) && !(edit_.vals[i] == orig_.vals[i])) keyMoved = true;
    }
    // An edit without a setValue() runs no SQL and just returns to Browse.
    if (any) {
        // This is asked before the UPDATE, which raises the write sequence itself. If the rows
        // were stale already, seen_ stays behind and the next move drops them.
        const bool fresh = !isStale();
        Query& q = writeQuery(false);
        for (size_t i = 0; i < dirty_.size(); ++i) {
            if (!dirty_[i]) continue;
            q.bind(paramNames_[int(i)], edit_.vals[i]);
            // An old NULL has no placeholder in the text, as writeQuery() put IS NULL there.
            if (!orig_.vals[i].isNull()) q.bind(oldNames_[int(i)], orig_.vals[i]);
        }
        q.bind(QStringLiteral("AR"), edit_.rid);
        q.exec();
        // No row had both this RID and the old values, so a second query tells a changed row from
        // a deleted one. Either exception leaves the state at Edit with the entered values, and
        // the caller has to call cancel() or post again.
        if (q.rowsAffected() == 0) {
            Query& ex = cachedQuery(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :AR")
                                        .arg(quotedName_, db_.dialect().quote(QStringLiteral("RID"))));
            ex.bind(QStringLiteral("AR"), edit_.rid);
            ex.open();
            const bool exists = !ex.eof();
            ex.close();
            if (exists)
                throw RecordChangedError(
                    QStringLiteral("Record in table %1 was changed since it was read; the edit was not saved").arg(name_), QString());
            throw RecordDeletedError(
                QStringLiteral("Record in table %1 was deleted since it was read; the edit was not saved").arg(name_), QString());
        }
        // Our own write leaves the rows read ahead as they were.
        if (fresh) seen_ = db_.writeSequence();
    }
    state_ = State::Browse;
    cur_ = std::move(edit_);
    // A row that moved in the index is the anchor of the next move.
    if (keyMoved) dropAhead();
}

void Table::remove()
{
    requireRow("Delete");
    // A record still being entered has no row in the table: it is dropped without a DELETE, and
    // the cursor is back on its former row.
    if (state_ == State::Insert) { state_ = State::Browse; return; }
    state_ = State::Browse;
    const bool fresh = !isStale();
    Query& q = cachedQuery(QStringLiteral("DELETE FROM %1 WHERE %2 = :AR").arg(quotedName_, db_.dialect().quote(QStringLiteral("RID"))));
    q.bind(QStringLiteral("AR"), cur_.rid);
    q.exec();
    // The deleted row was the current one and so is not among the rows ahead, which remain usable.
    if (fresh) seen_ = db_.writeSequence();
    else dropAhead();
    // The deleted row's key and RID still serve as the anchor for finding its neighbours.
    const Row gone = cur_;
    // The following row is preferred: of rows 1, 2 and 3, removing 2 stands on 3. Removing 3
    // stands on 2 with eof_ set, so a loop that deletes until eof comes to its end.
    if (stepBuffered(true)) { eof_ = bof_ = false; return; }
    cur_ = gone;
    if (stepBuffered(false)) { eof_ = true; bof_ = false; return; }
    hasCur_ = false;
    eof_ = bof_ = true;
}

int Table::colIndex(const QString& column) const
{
    // The name is tried as written first, which spares the upper-case copy when the caller already
    // uses the stored form.
    auto it = colIdx_.constFind(column);
    if (it == colIdx_.constEnd()) it = colIdx_.constFind(column.toUpper());
    if (it == colIdx_.constEnd()) throw DbError(QStringLiteral("Field %1 not found in table %2").arg(column, name_), QString());
    return it.value();
}

Value Table::value(const QString& column) const
{
    // RID is answered from the row itself and not through colIdx_; during an insert it is 0.
    if (column.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0) return Value(rid());
    if (colNames_.isEmpty()) throw DbError(QStringLiteral("Table %1 is not open").arg(name_), QString());
    const int i = colIndex(column);
    // While editing or inserting, the caller sees the values entered so far.
    if (state_ != State::Browse) return edit_.vals[size_t(i)];
    if (!hasCur_) return Value();
    // Called only for the Browse state with a current row, this may replace cur_, so the value is
    // taken afterwards.
    refreshIfStale();
    return cur_.vals[size_t(i)];
}

const TableDef& Table::definition() const
{
    if (!def_) throw DbError(QStringLiteral("Table %1 is not in the catalogue").arg(name_), QString());
    return *def_;
}

} // namespace velto::db
