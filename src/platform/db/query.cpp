#include "platform/db/query.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"

#include <utility>

namespace velto::db {

Query::Query(Database& db, const QString& sql) : db_(db), sql_(sql) {}

Query::~Query() = default;

void Query::setSql(const QString& sql)
{
    close();
    stmt_.reset();
    clearBindings();
    sql_ = sql;
    namedTables_.clear();
}

namespace {

// Parameter names are nearly always written in upper case: those are kept
// as given, without the case conversion (a pay run binds some five hundred
// values an employee).
bool isUpperAscii(QStringView s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || u >= 0x80)
            return false;
    }
    return true;
}

} // namespace

Value* Query::boundSlot(QStringView name)
{
    const size_t n = binds_.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (bindHint_ + k) % n;
        if (QStringView(binds_[i].first) == name) {
            bindHint_ = i + 1;
            return &binds_[i].second;
        }
    }
    return nullptr;
}

const Value* Query::boundValue(const QString& name) const
{
    const size_t n = binds_.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (bindHint_ + k) % n;
        if (binds_[i].first == name) {
            bindHint_ = i + 1;
            return &binds_[i].second;
        }
    }
    return nullptr;
}

Query& Query::bind(const QString& name, const Value& v)
{
    // A name the statement holds already is one in its kept form: no case
    // conversion, no copy of the name.
    if (Value* slot = boundSlot(name)) {
        *slot = v;
        return *this;
    }
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    if (!isUpperAscii(key))
        key = key.toUpper();
    if (Value* slot = boundSlot(key)) {
        *slot = v;
        return *this;
    }
    binds_.emplace_back(std::move(key), v);
    bindHint_ = binds_.size();
    return *this;
}

void Query::clearBindings()
{
    binds_.clear();
    bindHint_ = 0;
}

QStringList Query::parameterNames() const
{
    return db_.backend().parsed(sql_, db_.dialect()).params;
}

void Query::prepare()
{
    if (stmt_ && stmt_->originalSql() == sql_) return;
    stmt_.reset();
    if (sql_.trimmed().isEmpty()) throw DbError(QStringLiteral("No SQL text"), sql_);
    const ParsedSql& p = db_.backend().parsed(sql_, db_.dialect());
    stmt_ = db_.backend().prepare(sql_, p);
}

void Query::bindAll()
{
    db_.beforeStatement(sql_, &namedTables_);
    // Opening again while rows are still being read: SQLite refuses to bind
    // a statement that has not been reset.
    if (stmt_ && open_) stmt_->reset();
    open_ = false;
    eof_ = true;
    prepare();
    const QStringList& params = stmt_->parsed().params;
    for (int i = 0; i < params.size(); ++i) {
        const Value* bound = boundValue(params[i]);
        if (!bound)
            throw DbError(QStringLiteral("Parameter %1 has no value").arg(params[i]), sql_);
        try {
            stmt_->bind(i, *bound);
        } catch (const DbError& e) {
            // a value the engines cannot keep as given (range, NUL)
            throw DbError(QStringLiteral("Parameter %1: %2").arg(params[i], e.driverMessage()), sql_);
        }
    }
}

void Query::openTogether(const std::vector<Query*>& queries)
{
    if (queries.empty())
        return;
    std::vector<Statement*> statements;
    statements.reserve(queries.size());
    for (Query* q : queries) {
        if (&q->db_ != &queries.front()->db_)
            throw DbError(QStringLiteral("Queries opened together need one connection"), q->sql_);
        q->bindAll();
        // A write whose rows come back (RETURNING) may go with the reads
        // inside a transaction, where nothing is tried a second time.
        const ParsedSql& ps = q->stmt_->parsed();
        const bool returning = ps.kind == ParsedSql::Kind::Write && !ps.isDdl && q->db_.transactionDepth() > 0
                               && ps.text.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
        if ((ps.kind == ParsedSql::Kind::Write && !returning) || ps.isDdl)
            throw DbError(QStringLiteral("Only reading queries are opened together"), q->sql_);
        statements.push_back(q->stmt_.get());
    }
    try {
        queries.front()->db_.backend().executeTogether(statements);
    } catch (...) {
        for (Query* q : queries)
            q->stmt_.reset();
        throw;
    }
    for (Query* q : queries) {
        q->rowsAffected_ = q->stmt_->changes();
        if (q->stmt_->parsed().kind == ParsedSql::Kind::Write && q->rowsAffected_ > 0)
            q->db_.noteWrite(q->stmt_->parsed().target);
        q->open_ = true;
        q->columns_ = q->stmt_->columnCount();
        q->eof_ = !q->stmt_->fetch();
    }
}

void Query::execute(bool)
{
    ahead_ = false;
    bindAll();
    try {
        stmt_->execute();
    } catch (...) {
        // A failed statement is not handed back half-run.
        stmt_.reset();
        throw;
    }
    const ParsedSql& ps = stmt_->parsed();
    if (stmt_->deferred()) {
        // The row count comes with the next exchange; rowsAffected() waits
        // for it. Until then the table counts as written.
        rowsAffected_ = -1;
        db_.noteWrite(ps.target);
        return;
    }
    rowsAffected_ = stmt_->changes();
    if (ps.kind == ParsedSql::Kind::Write ? rowsAffected_ > 0 : ps.kind == ParsedSql::Kind::Other)
        db_.noteWrite(ps.target);
}

QString Query::returningRid(const Database& db)
{
    return db.hasLastInsertRid() ? QString() : QStringLiteral(" RETURNING RID");
}

std::shared_ptr<InsertedRid> Query::execInsert()
{
    bindAll();
    std::shared_ptr<InsertedRid> rid;
    try {
        if (db_.hasLastInsertRid()) {
            stmt_->execute();
            rid = knownRid(db_.backend().lastInsertRid());
        } else {
            rid = stmt_->executeInsert();
        }
    } catch (...) {
        stmt_.reset();
        throw;
    }
    // A queued insert's row count comes with its answer; the table counts
    // as written either way.
    rowsAffected_ = stmt_->deferred() ? -1 : stmt_->changes();
    db_.noteWrite(stmt_->parsed().target);
    stmt_->reset();
    return rid;
}

void Query::openAhead()
{
    ahead_ = false;
    // In the process there is no exchange to save: takeAhead() reads.
    if (db_.engine() == Engine::SQLite)
        return;
    bindAll();
    try {
        ahead_ = stmt_->executeAhead();
    } catch (...) {
        stmt_.reset();
        throw;
    }
}

void Query::takeAhead()
{
    if (!std::exchange(ahead_, false) || !stmt_) {
        open();
        return;
    }
    try {
        stmt_->takeAhead();
    } catch (...) {
        stmt_.reset();
        throw;
    }
    open_ = true;
    columns_ = stmt_->columnCount();
    eof_ = !stmt_->fetch();
}

void Query::exec()
{
    execute(false);
    if (stmt_->parsed().isDdl) {
        stmt_.reset();
        db_.clearStatementCache();
    } else {
        // kept for the next run of the same text
        stmt_->reset();
    }
}

void Query::open()
{
    execute(true);
    open_ = true;
    columns_ = stmt_->columnCount();
    eof_ = !stmt_->fetch();
}

bool Query::next()
{
    if (!open_ || eof_) return false;
    eof_ = !stmt_->fetch();
    return !eof_;
}

void Query::close()
{
    open_ = false;
    eof_ = true;
    // The statement stays prepared for the next open.
    if (stmt_) stmt_->reset();
}

int Query::columnIndex(const QString& column) const
{
    if (!stmt_) throw DbError(QStringLiteral("Query is not open"), sql_);
    const auto& m = stmt_->columnMap();
    auto it = m.constFind(column);
    if (it == m.constEnd()) it = m.constFind(column.toUpper());
    if (it == m.constEnd()) throw DbError(QStringLiteral("Field %1 not found").arg(column), sql_);
    return it.value();
}

Value Query::value(const QString& column) const
{
    const int i = columnIndex(column);
    if (!open_ || eof_) return Value();
    return stmt_->column(i);
}

Value Query::value(int index) const
{
    if (!stmt_ || !open_ || eof_) return Value();
    if (index < 0 || index >= columns_)
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index), sql_);
    return stmt_->column(index);
}

bool Query::rawText(int index, QByteArrayView& out) const
{
    if (!stmt_ || !open_ || eof_) return false;
    if (index < 0 || index >= columns_)
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index), sql_);
    return stmt_->rawText(index, out);
}

int Query::columnCount() const { return stmt_ ? stmt_->columnCount() : 0; }

QStringList Query::columnNames() const
{
    // Kept with the statement's column map: a SELECT * of a wide table
    // read per employee names its columns once.
    return stmt_ ? stmt_->columnNames() : QStringList();
}

bool Query::hasColumn(const QString& column) const
{
    if (!stmt_) return false;
    return stmt_->columnMap().contains(column.toUpper());
}

Value Query::scalar(Database& db, const QString& sql, std::initializer_list<std::pair<QString, Value>> params)
{
    Query q(db, sql);
    for (const auto& [k, v] : params) q.bind(k, v);
    q.open();
    if (q.eof() || q.columnCount() == 0) return Value();
    return q.value(0);
}

int Query::rowsAffected() const
{
    if (rowsAffected_ < 0)
        rowsAffected_ = stmt_ ? stmt_->changes() : 0;
    return rowsAffected_;
}

int Query::run(Database& db, const QString& sql, std::initializer_list<std::pair<QString, Value>> params)
{
    Query q(db, sql);
    for (const auto& [k, v] : params) q.bind(k, v);
    q.exec();
    return q.rowsAffected();
}

void Query::write(Database& db, const QString& sql, std::initializer_list<std::pair<QString, Value>> params)
{
    Query q(db, sql);
    for (const auto& [k, v] : params) q.bind(k, v);
    q.exec();
}

std::shared_ptr<const AheadWrite> Query::writeAhead(Database& db, const QString& sql,
                                                   std::initializer_list<std::pair<QString, Value>> params)
{
    Query q(db, sql);
    for (const auto& [k, v] : params) q.bind(k, v);
    std::shared_ptr<AheadWrite> outcome;
    if (db.engine() == Engine::PostgreSQL && db.transactionDepth() == 0) {
        q.bindAll();
        try {
            outcome = q.stmt_->executeWriteAhead();
        } catch (...) {
            q.stmt_.reset();
            throw;
        }
    }
    if (!outcome) {
        q.exec();
        return std::make_shared<AheadWrite>(AheadWrite{true, false});
    }
    // Until its answer comes the table counts as written, as a queued write's.
    db.noteWrite(q.stmt_->parsed().target);
    q.stmt_->reset();
    return outcome;
}

} // namespace velto::db
