#include "payengine/employee_window.h"

#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/write_set.h"

namespace velto::payrun {

namespace {

QString windowSqlOf(const QString& sql, int width, bool shareLock)
{
    QStringList names, rows;
    for (int i = 0; i < width; ++i) {
        names << QStringLiteral(":W%1").arg(i);
        rows << QStringLiteral("(:W%1)").arg(i);
    }
    QString text = sql;
    text.replace(QLatin1String(":WINDOW_ROWS"), QStringLiteral("(VALUES ") + rows.join(QLatin1String(", ")) + QLatin1Char(')'));
    text.replace(QLatin1String(":WINDOW"), names.join(QLatin1String(", ")));
    if (shareLock)
        text += QLatin1String(" FOR SHARE");
    return text;
}

// The server takes a window's codes as one array: the statement's text,
// and so its preparation and its plans, are one whatever the number of
// codes, and a short window (the loop's last ones) is planned and run for
// its own codes, not for the empty places of a list as wide as the longest.
// A text without the places an array can stand in keeps the list.
constexpr QLatin1String kCodesOfWindow("CODES_OF_WINDOW");

std::optional<QString> serverWindowSqlOf(const QString& sql, bool shareLock)
{
    QString text = sql;
    text.replace(QLatin1String(":WINDOW_ROWS"),
                 QStringLiteral("(SELECT unnest(CAST(:%1 AS VARCHAR[])) AS column1)").arg(kCodesOfWindow));
    text.replace(QLatin1String("IN (:WINDOW)"), QStringLiteral("= ANY(CAST(:%1 AS VARCHAR[]))").arg(kCodesOfWindow));
    if (text.contains(QLatin1String(":WINDOW")))
        return std::nullopt;
    if (shareLock)
        text += QLatin1String(" FOR SHARE");
    return text;
}

// The codes as an array's text: each quoted, so that no code reads as
// NULL or splits at a comma or a blank.
QString serverArrayOf(const QStringList& codes)
{
    QString text = QStringLiteral("{");
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QLatin1Char('"');
        for (const QChar c : codes.at(i)) {
            if (c == u'"' || c == u'\\')
                text += QLatin1Char('\\');
            text += c;
        }
        text += QLatin1Char('"');
    }
    return text + QLatin1Char('}');
}

} // namespace

std::optional<qint64> OthersCommits::mark()
{
    if (db_.engine() != db::Engine::SQLite || db_.transactionDepth() == 0)
        return std::nullopt;
    if (serial_ != db_.transactionSerial()) {
        mark_ = db::OthersCommitVersion(db_);
        serial_ = db_.transactionSerial();
    }
    return mark_;
}

QString WindowCodeRange(const db::Database& db, const QString& column)
{
    if (db.engine() != db::Engine::PostgreSQL)
        return QString();
    return QStringLiteral("%1>=:FIRST_OF_WINDOW AND %1<=:LAST_OF_WINDOW AND ").arg(column);
}

WindowedStatement::WindowedStatement(db::Database& db, const QString& sql, const QString& keyColumn,
                                     const QStringList& tables, const WindowOptions& options)
    : db_(db)
    , keyColumn_(keyColumn)
    , tables_(tables)
    , width_(qMax(1, options.width))
    , ownRowsOnly_(options.ownRowsOnly)
    , recordRows_(options.recordRows)
{
    // SQLite: the run's transaction holds the database's write lock, so no
    // other user writes a row between the read and the commit.
    const bool lock = options.shareLock && db.engine() == db::Engine::PostgreSQL;
    ranged_ = sql.contains(QLatin1String(":FIRST_OF_WINDOW"));
    const std::optional<QString> server =
        db.engine() == db::Engine::PostgreSQL ? serverWindowSqlOf(sql, lock) : std::nullopt;
    codesAsArray_ = server.has_value();
    many_ = std::make_unique<db::Query>(db, server ? *server : windowSqlOf(sql, width_, lock));
    for (int i = 0; i < width_; ++i)
        windowNames_ << QStringLiteral("W%1").arg(i);
    one_ = std::make_unique<db::Query>(db, windowSqlOf(sql, 1, lock));
}

WindowedStatement::~WindowedStatement() { join(nullptr); }

WindowReadGroup::~WindowReadGroup()
{
    for (WindowedStatement* s : members_)
        s->group_ = nullptr;
}

void WindowedStatement::join(WindowReadGroup* group)
{
    if (group_ == group)
        return;
    if (group_)
        group_->members_.erase(std::remove(group_->members_.begin(), group_->members_.end(), this), group_->members_.end());
    group_ = group;
    if (group_)
        group_->members_.push_back(this);
}

WindowedStatement& WindowedStatement::bind(const QString& name, const db::Value& value)
{
    const auto it = params_.constFind(name);
    if (it == params_.constEnd() || !(*it == value) || it->isNull() != value.isNull()) {
        params_.insert(name, value);
        valid_ = false;
    }
    return *this;
}

WindowedStatement::Freshness WindowedStatement::freshness() const
{
    if (!valid_ || db_.transactionDepth() == 0 || db_.transactionSerial() != transaction_
        || db_.lastWriteTo(QString()) != seenAny_)
        return Freshness::Stale;
    for (int i = 0; i < tables_.size(); ++i)
        if (db_.lastWriteTo(tables_.at(i)) != seen_.at(i))
            return ownRowsOnly_ ? Freshness::Trimmed : Freshness::Stale;
    return Freshness::Kept;
}

void WindowedStatement::noteRead()
{
    seen_.clear();
    for (const QString& t : std::as_const(tables_))
        seen_ << db_.lastWriteTo(t);
    seenAny_ = db_.lastWriteTo(QString());
    transaction_ = db_.transactionSerial();
}

db::Query& WindowedStatement::bound(const QStringList& codes)
{
    // A window of one code (a record recalculated alone) takes the
    // one-place statement: the same rows, without the engine walking every
    // empty place. NULL fills the unused places of the other (it matches no
    // row, and adds none to a join): one statement serves every window,
    // the short last one included.
    db::Query& q = codes.size() == 1 ? *one_ : *many_;
    const int width = codes.size() == 1 ? 1 : width_;
    for (auto it = params_.constBegin(); it != params_.constEnd(); ++it)
        q.bind(it.key(), it.value());
    if (codes.size() != 1 && codesAsArray_)
        q.bind(kCodesOfWindow, serverArrayOf(codes));
    else
        for (int i = 0; i < width; ++i)
            q.bind(windowNames_.at(i), i < codes.size() ? db::Value(codes.at(i)) : db::Value());
    if (ranged_ && !codes.isEmpty()) {
        // Both engines order keys by their UTF-8 bytes.
        QByteArray first = codes.first().toUtf8();
        QByteArray last = first;
        for (const QString& code : codes) {
            const QByteArray bytes = code.toUtf8();
            if (bytes < first)
                first = bytes;
            if (last < bytes)
                last = bytes;
        }
        q.bind(QStringLiteral("FIRST_OF_WINDOW"), QString::fromUtf8(first));
        q.bind(QStringLiteral("LAST_OF_WINDOW"), QString::fromUtf8(last));
    }
    return q;
}

void WindowedStatement::take(db::Query& q, bool alone)
{
    clearRows(alone);
    ++reads_;
    // The engine may report the names in another case.
    const QStringList names = q.columnNames();
    int key = -1;
    for (int i = 0; i < names.size() && key < 0; ++i)
        if (names.at(i).compare(keyColumn_, Qt::CaseInsensitive) == 0)
            key = i;
    startRows(q);
    // The rows come by employee: a row whose key has the bytes of the row
    // before takes the text decoded for that one.
    QByteArray lastBytes;
    QString last;
    bool haveLast = false;
    for (; !q.eof(); q.next()) {
        QByteArrayView bytes;
        if (key < 0) {
            takeRow(QString(), q, alone);
        } else if (q.rawText(key, bytes)) {
            if (!haveLast || bytes != QByteArrayView(lastBytes)) {
                lastBytes = bytes.toByteArray();
                last = QString::fromUtf8(bytes);
                haveLast = true;
            }
            takeRow(last, q, alone);
        } else {
            haveLast = false;
            takeRow(q.value(key).asString(), q, alone);
        }
    }
    q.close();
}

void WindowedStatement::readAlone(const QString& code)
{
    db::Query& q = bound({code});
    q.open();
    take(q, true);
}

// The rows were read in a transaction that showed the database as the
// open one shows it, for the tables they come from: no other connection
// committed between the two (the mark), and this one wrote none of the
// tables since but in levels it rolled back without writing them
// (lastChangeOf), so a read now would give the same rows. The rows are
// then taken as read in this transaction.
bool WindowedStatement::keptFromEarlier(const EmployeeWindow& window)
{
    if (!valid_ || !readMark_ || !window.othersCommits || db_.transactionDepth() == 0 || changed_.size() != tables_.size())
        return false;
    for (int i = 0; i < tables_.size(); ++i)
        if (db_.lastChangeOf(tables_.at(i)) != changed_.at(i))
            return false;
    const std::optional<qint64> mark = window.othersCommits->mark();
    if (!mark || *mark != *readMark_)
        return false;
    noteRead();
    return true;
}

std::optional<qint64> WindowedStatement::markOf(const EmployeeWindow& window)
{
    return window.othersCommits ? window.othersCommits->mark() : std::nullopt;
}

bool WindowedStatement::mustRead(const EmployeeWindow& window, const QString& code)
{
    Freshness f = freshness();
    if (f == Freshness::Stale && keptFromEarlier(window))
        f = Freshness::Kept;
    if (f == Freshness::Trimmed) {
        // Some rows are dropped: what stays is not known to hold for a
        // later transaction.
        readMark_.reset();
        // The loop wrote rows of the employees it computed since the read:
        // those up to the one before this, and this one too when he wrote
        // since the loop took him.
        bool ownWrite = false;
        for (const QString& t : std::as_const(tables_))
            ownWrite = ownWrite || db_.lastWriteTo(t) > window.startWrites;
        const int last = ownWrite ? window.index : window.index - 1;
        while (!covered_.isEmpty() && coveredFrom_ <= last) {
            const QString gone = covered_.takeFirst();
            held_.remove(gone);
            dropRows(gone);
            ++coveredFrom_;
        }
        noteRead();
    }
    return f == Freshness::Stale || !held_.contains(code);
}

bool WindowedStatement::knownEmpty(const EmployeeWindow& window, const QString& code) const
{
    const KnownEmptyRecord* empty = window.emptyRecord;
    if (!recordRows_ || !empty || !window.serves(code) || window.startWrites == 0 || db_.transactionDepth() == 0)
        return false;
    const auto period = params_.constFind(QStringLiteral("PERIOD"));
    const auto cycle = params_.constFind(QStringLiteral("CYCLE"));
    if (period == params_.constEnd() || cycle == params_.constEnd() || period->isNull() || cycle->isNull()
        || period->asString() != empty->period || cycle->asString() != empty->cycle)
        return false;
    // A write since the caller's knowledge (a rollback counts for every
    // table) may have added rows.
    for (const QString& t : tables_)
        if (!empty->tables.contains(t) || db_.lastWriteTo(t) > window.startWrites)
            return false;
    return true;
}

bool WindowedStatement::needsRead(const EmployeeWindow& window, const QString& code)
{
    if (!mustRead(window, code))
        return false;
    if (!knownEmpty(window, code))
        return true;
    // Held as a read of the window would leave them: none for the
    // employee, in this transaction, until one of the tables is written.
    clearRows(false);
    covered_ = QStringList{code};
    held_ = QSet<QString>{code};
    coveredFrom_ = window.index;
    noteRead();
    // Known as of the caller's knowledge in this transaction, not read.
    readMark_.reset();
    valid_ = true;
    return false;
}

QStringList WindowedStatement::takeWindow(const EmployeeWindow& window)
{
    covered_.clear();
    held_.clear();
    coveredFrom_ = window.index;
    QStringList codes;
    const int stop = window.end > window.index ? std::min(window.end, int(window.codes->size())) : int(window.codes->size());
    for (int i = window.index; i < stop && codes.size() < width_; ++i) {
        codes << window.codes->at(i);
        covered_ << window.codes->at(i);
        held_.insert(window.codes->at(i));
    }
    return codes;
}

bool WindowedStatement::prepare(const EmployeeWindow& window, const QString& code)
{
    if (!window.serves(code)) {
        // Read alone; what the window holds stays as it is.
        readAlone(code);
        return false;
    }
    // A statement joins the loop's group once it has read: it is one this
    // kind of computation asks for, and only such are read ahead.
    if (!needsRead(window, code)) {
        join(window.group);
        return true;
    }
    std::vector<WindowedStatement*> reading{this};
    std::vector<db::Query*> queries{&bound(takeWindow(window))};
    // SQLite answers each statement on its own: nothing is gained there.
    if (window.group && db_.engine() == db::Engine::PostgreSQL) {
        for (WindowedStatement* other : window.group->members_) {
            if (other == this || &other->db_ != &db_ || !other->needsRead(window, code))
                continue;
            reading.push_back(other);
            queries.push_back(&other->bound(other->takeWindow(window)));
        }
    }
    readTogether(reading, queries, markOf(window));
    join(window.group);
    return true;
}

void WindowedStatement::readTogether(const std::vector<WindowedStatement*>& reading, const std::vector<db::Query*>& queries,
                                     std::optional<qint64> mark)
{
    // What a failed read leaves is not served.
    for (WindowedStatement* s : reading)
        s->valid_ = false;
    if (queries.size() == 1)
        queries.front()->open();
    else
        db::Query::openTogether(queries);
    for (std::size_t i = 0; i < reading.size(); ++i) {
        reading[i]->take(*queries[i], false);
        reading[i]->noteRead();
        reading[i]->readMark_ = mark;
        if (mark) {
            reading[i]->changed_.clear();
            for (const QString& t : std::as_const(reading[i]->tables_))
                reading[i]->changed_ << reading[i]->db_.lastChangeOf(t);
        }
        reading[i]->valid_ = true;
    }
}

void WindowedStatement::prepareTogether(const std::vector<WindowedStatement*>& statements, const EmployeeWindow& window,
                                        const QString& code)
{
    if (!window.serves(code))
        return;
    std::vector<WindowedStatement*> reading;
    std::vector<db::Query*> queries;
    for (WindowedStatement* s : statements) {
        if (!s->needsRead(window, code))
            continue;
        reading.push_back(s);
        queries.push_back(&s->bound(s->takeWindow(window)));
    }
    if (!reading.empty())
        readTogether(reading, queries, markOf(window));
    for (WindowedStatement* s : statements)
        s->join(window.group);
}

WindowedRows::WindowedRows(db::Database& db, const QString& sql, const QString& keyColumn, const QStringList& tables,
                           const WindowOptions& options)
    : WindowedReader<SetupRow>(
          db, sql, keyColumn, tables, [this](const db::Query& q) { return SetupRow::fromQuery(q, index_); }, options,
          [this](const db::Query& q) {
              // The statement keeps its names while it lives: the index is
              // built again only when they change (a schema change re-prepares).
              QStringList names = q.columnNames();
              if (!index_ || (!names.isSharedWith(indexNames_) && names != indexNames_))
                  index_ = SetupRow::indexOf(names);
              indexNames_ = std::move(names);
          })
{
}

} // namespace velto::payrun
