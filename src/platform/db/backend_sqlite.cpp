// SQLite backend on the sqlite3 C API. Prepared statements are kept in a
// cache keyed by SQL text and lent to one Query at a time.

#include "platform/db/backend.h"
#include "platform/db/log_copier.h"

#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velto::db {

namespace {

class SqliteBackend;

// Another connection held the database past the busy wait.
bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

struct CachedStmt {
    sqlite3_stmt* stmt = nullptr;
    QHash<QString, int> columns;
    QStringList names;   // as SQLite reports them, by position
    bool columnsBuilt = false;
    // The schema the columns were read under: SQLite prepares a statement
    // again by itself after a table changes shape, so its columns may change.
    quint64 columnsSchema = 0;
    // kinds of the declared column types, by result column
    std::vector<char> declKinds;
};

// What a declared column type says about how to read its values.
char declKind(const char* decl)
{
    if (!decl) return 0;
    QByteArray d = QByteArray(decl).toUpper();
    if (d.startsWith("NUMERIC(")) {
        int comma = d.indexOf(',');
        int scale = comma > 0 ? d.mid(comma + 1, d.indexOf(')') - comma - 1).trimmed().toInt() : 0;
        return scale <= 4 ? '$' : 'Z';
    }
    if (d == "BOOLEAN") return 'L';
    if (d == "DATE") return 'D';
    if (d == "TIME") return 'T';
    if (d == "TIMESTAMP") return 'Y';
    return 0;
}

class SqliteStatement : public Statement {
public:
    SqliteStatement(SqliteBackend* be, QString key, std::unique_ptr<CachedStmt> c, const QString& original,
                    const ParsedSql& parsed);
    ~SqliteStatement() override;

    void bind(int pos, const Value& v) override;
    void execute() override;
    bool fetch() override;
    int columnCount() const override { return sqlite3_column_count(c_->stmt); }
    QString columnName(int i) const override
    {
        return QString::fromUtf8(sqlite3_column_name(c_->stmt, i));
    }
    Value column(int i) const override;
    bool rawText(int i, QByteArrayView& out) const override;
    int changes() const override { return changes_; }
    void reset() override
    {
        sqlite3_reset(c_->stmt);
        rc_ = SQLITE_DONE;
        pending_ = false;
    }
    const QHash<QString, int>& columnMap() override;
    QStringList columnNames() override
    {
        columnMap();
        return c_->names;
    }

private:
    [[noreturn]] void fail() const;

    SqliteBackend* be_;
    QString key_;
    std::unique_ptr<CachedStmt> c_;
    // The value bound last at each place. SQLite keeps a statement's
    // bindings through its resets (the statement came here with none), so
    // a place bound again with the same value (the run's period and cycle,
    // the employee's code over his reads) keeps the engine's copy instead
    // of converting and copying the value again.
    std::vector<std::optional<Value>> bound_;
    // The text read last from each plain text column. Rows repeat the
    // same few texts down a column (codes, flags, the period): a value
    // with the bytes of the one before shares its decoded text instead of
    // allocating and decoding another. A column whose values mostly differ
    // stops being compared.
    struct LastText {
        QByteArray bytes;
        QString text;
        bool held = false;
        bool decided = false;
        bool off = false;
        int hits = 0;
        int misses = 0;
    };
    mutable std::vector<LastText> lastText_;
    QString textOf(int i, const char* p, int n) const;
    int rc_ = SQLITE_DONE;
    bool pending_ = false;
    int changes_ = 0;
};

// Exact sum of amounts: each value is taken to ten-thousandths as the
// column reader takes it, and the sum is kept as a whole count of them.
// (Plain data: SQLite hands out zeroed memory for it.)
struct MoneySum {
    qint64 raw;
    bool any;
    bool outOfRange;
};

void moneySumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* acc = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, sizeof(MoneySum)));
    if (!acc || acc->outOfRange) return;
    sqlite3_value* v = argv[0];
    Money m;
    try {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return;
        case SQLITE_INTEGER: m = moneyFromUnits(sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: m = moneyFromDouble(sqlite3_value_double(v)); break;
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            m = moneyFromText(QString::fromUtf8(p, sqlite3_value_bytes(v))).value_or(Money());
            break;
        }
        }
    } catch (const DbError&) {
        acc->outOfRange = true;
        return;
    }
    qint64 r = 0;
    if (__builtin_add_overflow(acc->raw, m.raw(), &r)) acc->outOfRange = true;
    acc->raw = r;
    acc->any = true;
}

void moneySumFinal(sqlite3_context* ctx)
{
    auto* acc = static_cast<MoneySum*>(sqlite3_aggregate_context(ctx, 0));
    if (acc && acc->outOfRange) sqlite3_result_error(ctx, "Amount out of range: sum", -1);
    else if (!acc || !acc->any) sqlite3_result_null(ctx);
    else if (acc->raw > kMaxStoredMoneyRaw || acc->raw < -kMaxStoredMoneyRaw) {
        // Past what a double gives back exactly: the exact decimal, as the
        // server's NUMERIC sum reads (storing it is refused on both).
        const QByteArray text = Money::fromRaw(acc->raw).toString(4).toLatin1();
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else {
        // the double nearest the exact decimal, as a bound amount is stored
        sqlite3_result_double(ctx, double(acc->raw) / double(Money::Scale));
    }
}

class SqliteBackend : public Backend {
public:
    // How long a statement waits for another connection's write lock.
    static constexpr int kBusyWaitMilliseconds = 10000;

    // Waits for another connection's lock in short, even steps. SQLite's
    // own timeout backs off to 100 ms between tries, so a connection that
    // writes in long transactions with short gaps between them (a pay run
    // committing its batches) could keep a waiting user's save out until
    // the wait ran out.
    static int waitWhileBusy(void*, int tries)
    {
        constexpr int stepMilliseconds = 2;
        if (tries * stepMilliseconds >= kBusyWaitMilliseconds)
            return 0;
        sqlite3_sleep(stepMilliseconds);
        return 1;
    }

    explicit SqliteBackend(const ConnectionSettings& s)
    {
        configureLibraryOnce();
        const QByteArray path = s.path.isEmpty() ? QByteArray(":memory:") : s.path.toUtf8();
        int rc = sqlite3_open_v2(path.constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(QStringLiteral("Cannot open database %1: %2").arg(s.path, msg), QString());
        }
        sqlite3_busy_handler(db_, &SqliteBackend::waitWhileBusy, nullptr);
        sqlite3_extended_result_codes(db_, 1);
        if (path != ":memory:") execRaw("PRAGMA journal_mode=WAL");
        execRaw("PRAGMA synchronous=NORMAL");
        execRaw("PRAGMA foreign_keys=OFF");
        // Room for a batch of employees' changed pages: a smaller cache spills
        // them into the log before the commit and writes them twice.
        execRaw("PRAGMA cache_size=-65536");
        execRaw(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(kSqliteOwnCopyPages).toUtf8().constData());
        // Statement and savepoint journals (every insert through a numbering
        // trigger, every employee of a run) stay in memory rather than in
        // temporary files.
        execRaw("PRAGMA temp_store=MEMORY");

        sqlite3_create_function_v2(db_, "VELTO_MSUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   moneySumStep, moneySumFinal, nullptr);
    }
    ~SqliteBackend() override
    {
        clearCache();
        sqlite3_close_v2(db_);
    }

    sqlite3* handle() const { return db_; }
    void* nativeHandle() override { return db_; }
    qint64 lastInsertRid() const override { return sqlite3_last_insert_rowid(db_); }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    std::unique_ptr<Statement> prepare(const QString& original, const ParsedSql& parsed) override
    {
        std::unique_ptr<CachedStmt> c;
        auto it = byKey_.find(parsed.text);
        if (it != byKey_.end() && !it->second.empty()) {
            auto pos = it->second.back();
            it->second.pop_back();
            if (it->second.empty()) byKey_.erase(it);
            c = std::move(pos->stmt);
            idle_.erase(pos);
        } else {
            c = std::make_unique<CachedStmt>();
            const QByteArray utf8 = parsed.text.toUtf8();
            int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                        &c->stmt, nullptr);
            ++prepared_;
            if (rc != SQLITE_OK) {
                sqlite3_finalize(c->stmt);
                throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), original);
            }
            if (!c->stmt) throw DbError(QStringLiteral("Empty statement"), original);
        }
        return std::make_unique<SqliteStatement>(this, parsed.text, std::move(c), original, parsed);
    }

    // A statement handed back goes to the front of the idle list; past the
    // limit the least recently used one is finalized.
    void giveBack(const QString& key, std::unique_ptr<CachedStmt> c)
    {
        sqlite3_reset(c->stmt);
        sqlite3_clear_bindings(c->stmt);
        auto& spare = byKey_[key];
        if (spare.size() >= kPerText) {
            sqlite3_finalize(c->stmt);
            return;
        }
        idle_.push_front(Idle{key, std::move(c)});
        spare.push_back(idle_.begin());
        while (idle_.size() > kIdleLimit) {
            auto last = std::prev(idle_.end());
            auto k = byKey_.find(last->key);
            auto& v = k->second;
            v.erase(std::find(v.begin(), v.end(), last));
            if (v.empty()) byKey_.erase(k);
            sqlite3_finalize(last->stmt->stmt);
            idle_.erase(last);
        }
    }

    void execScript(const QString& text, const QString& original) override
    {
        if (sqlite3_stmt* st = transactionStatement(text)) {
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
                const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
                sqlite3_reset(st);
                throw DbError(msg, original, isBusy(rc));
            }
            sqlite3_reset(st);
            return;
        }
        char* err = nullptr;
        int rc = sqlite3_exec(db_, text.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_free(err);
            throw DbError(msg, original, isBusy(rc));
        }
    }

    // Changes with every change of the schema made through the connection.
    quint64 schemaGeneration() const { return schemaGeneration_; }

    void clearCache() override
    {
        ++schemaGeneration_;
        for (auto& [text, st] : transactionStmts_)
            sqlite3_finalize(st);
        transactionStmts_.clear();
        for (Idle& i : idle_) sqlite3_finalize(i.stmt->stmt);
        idle_.clear();
        byKey_.clear();
    }

    StatementStats statementStats() override
    {
        StatementStats st;
        st.cached = int(idle_.size());
        for (sqlite3_stmt* p = sqlite3_next_stmt(db_, nullptr); p; p = sqlite3_next_stmt(db_, p)) ++st.live;
        st.prepared = prepared_;
        return st;
    }

private:
    void execRaw(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // The statements that open and end a transaction or one of its levels
    // (a pay run takes a savepoint and its release for every employee, and
    // a batch's begin and commit), prepared once each
    // instead of parsed at every use; none for a script of several.
    sqlite3_stmt* transactionStatement(const QString& text)
    {
        static const QLatin1String kinds[] = {QLatin1String("BEGIN"), QLatin1String("COMMIT"), QLatin1String("SAVEPOINT "),
                                              QLatin1String("RELEASE SAVEPOINT "), QLatin1String("ROLLBACK")};
        if (text.size() > 40 || text.contains(QLatin1Char(';'))
            || std::none_of(std::begin(kinds), std::end(kinds), [&](QLatin1String k) { return text.startsWith(k); }))
            return nullptr;
        if (const auto it = transactionStmts_.find(text); it != transactionStmts_.end())
            return it->second;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = text.toUtf8();
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK
            || !st) {
            // The script's own run reports what is wrong with it.
            sqlite3_finalize(st);
            return nullptr;
        }
        transactionStmts_.emplace(text, st);
        return st;
    }

    // The library's memory statistics take a global mutex on every
    // allocation (thousands per employee of a pay run); nothing here reads
    // them. The setting is only taken before the library starts, so it is
    // made before the first connection opens.
    static void configureLibraryOnce()
    {
        static const bool configured = [] {
            sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
            return sqlite3_initialize() == SQLITE_OK;
        }();
        (void)configured;
    }

    static constexpr size_t kIdleLimit = 512;
    static constexpr size_t kPerText = 4;
    struct Idle {
        QString key;
        std::unique_ptr<CachedStmt> stmt;
    };
    struct QStringHash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    sqlite3* db_ = nullptr;
    std::list<Idle> idle_;   // most recently used first
    quint64 schemaGeneration_ = 0;
    std::unordered_map<QString, std::vector<std::list<Idle>::iterator>, QStringHash> byKey_;
    std::unordered_map<QString, sqlite3_stmt*, QStringHash> transactionStmts_;
    quint64 prepared_ = 0;
};

const QHash<QString, int>& SqliteStatement::columnMap()
{
    if (!c_->columnsBuilt || c_->columnsSchema != be_->schemaGeneration()) {
        c_->columns = buildColumnMap(*this);
        const int n = columnCount();
        c_->names.clear();
        for (int i = 0; i < n; ++i) c_->names << columnName(i);
        c_->declKinds.resize(n);
        for (int i = 0; i < n; ++i) c_->declKinds[i] = declKind(sqlite3_column_decltype(c_->stmt, i));
        c_->columnsBuilt = true;
        c_->columnsSchema = be_->schemaGeneration();
    }
    return c_->columns;
}

SqliteStatement::SqliteStatement(SqliteBackend* be, QString key, std::unique_ptr<CachedStmt> c,
                                 const QString& original, const ParsedSql& parsed)
    : be_(be), key_(std::move(key)), c_(std::move(c))
{
    parsed_ = parsed;
    original_ = original;
}

SqliteStatement::~SqliteStatement()
{
    if (c_) be_->giveBack(key_, std::move(c_));
}

void SqliteStatement::fail() const
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(be_->handle())), original_, isBusy(sqlite3_extended_errcode(be_->handle())));
}

// Whether binding b instead of a gives the engine the same value. Only
// values whose equality means the same bound bytes count: a date-time
// equal as an instant may be written otherwise, a double equal to another
// may be its negative zero, and a blob is not compared.
bool sameBinding(const Value& a, const Value& b)
{
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Null: return true;
    case Value::Kind::Int:
    case Value::Kind::Bool:
    case Value::Kind::Money:
    case Value::Kind::Text:
    case Value::Kind::Date:
    case Value::Kind::Time: return a == b;
    case Value::Kind::Double: {
        const double x = a.asDouble(), y = b.asDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return false;
    }
}

void SqliteStatement::bind(int pos, const Value& v)
{
    if (size_t(pos) < bound_.size() && bound_[size_t(pos)] && sameBinding(*bound_[size_t(pos)], v))
        return;
    if (size_t(pos) >= bound_.size())
        bound_.resize(size_t(pos) + 1);
    // Until the engine took the new value, the place holds nothing known.
    bound_[size_t(pos)].reset();
    sqlite3_stmt* s = c_->stmt;
    const int i = pos + 1;
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case Value::Kind::Null: rc = sqlite3_bind_null(s, i); break;
    case Value::Kind::Int: rc = sqlite3_bind_int64(s, i, v.asInt()); break;
    case Value::Kind::Bool: rc = sqlite3_bind_int64(s, i, v.asBool() ? 1 : 0); break;
    case Value::Kind::Double:
        checkFiniteNumber(v.asDouble());
        rc = sqlite3_bind_double(s, i, v.asDouble());
        break;
    case Value::Kind::Money: {
        const Money m = v.asMoney();
        checkStorable(m);
        // the double nearest the exact decimal; read back exactly
        rc = sqlite3_bind_double(s, i, double(m.raw()) / double(Money::Scale));
        break;
    }
    case Value::Kind::Blob: {
        const QByteArray b = v.asBlob();
        rc = sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        checkBoundDate(v);
        const QString text = v.asString();
        checkBoundText(text);
        const QByteArray t = text.toUtf8();
        rc = sqlite3_bind_text64(s, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK) fail();
    bound_[size_t(pos)] = v;
}

void SqliteStatement::execute()
{
    sqlite3_reset(c_->stmt);
    rc_ = sqlite3_step(c_->stmt);
    if (rc_ != SQLITE_ROW && rc_ != SQLITE_DONE) {
        QString msg = QString::fromUtf8(sqlite3_errmsg(be_->handle()));
        const bool busy = isBusy(rc_);
        sqlite3_reset(c_->stmt);
        throw DbError(msg, original_, busy);
    }
    changes_ = sqlite3_changes(be_->handle());
    pending_ = true;
    columnMap();
}

bool SqliteStatement::fetch()
{
    if (pending_) {
        pending_ = false;
        return rc_ == SQLITE_ROW;
    }
    if (rc_ != SQLITE_ROW) return false;
    rc_ = sqlite3_step(c_->stmt);
    if (rc_ != SQLITE_ROW && rc_ != SQLITE_DONE) fail();
    return rc_ == SQLITE_ROW;
}

// The row's values are read through the column's value object: each
// sqlite3_column_* accessor finds the column and checks the connection's
// allocation state again, three times for a text. The object is good until
// the next step; a connection is used by one thread at a time, so reading
// it unprotected is safe here.
bool SqliteStatement::rawText(int i, QByteArrayView& out) const
{
    sqlite3_value* v = sqlite3_column_value(c_->stmt, i);
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    if (i < int(c_->declKinds.size()) && c_->declKinds[i] != 0) return false;
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    out = QByteArrayView(p, sqlite3_value_bytes(v));
    return true;
}

QString SqliteStatement::textOf(int i, const char* p, int n) const
{
    if (size_t(i) >= lastText_.size())
        lastText_.resize(size_t(i) + 1);
    LastText& last = lastText_[size_t(i)];
    if (last.off)
        return QString::fromUtf8(p, n);
    const bool same = last.held && QByteArrayView(last.bytes) == QByteArrayView(p, n);
    if (!last.decided) {
        ++(same ? last.hits : last.misses);
        // After the first 64 values, a column that repeated less than one
        // value in three is left to decode every value.
        if (last.hits + last.misses == 64) {
            last.decided = true;
            if (last.hits * 2 < last.misses) {
                last.off = true;
                last.held = false;
                last.bytes = QByteArray();
                last.text = QString();
                return QString::fromUtf8(p, n);
            }
        }
    }
    if (same)
        return last.text;
    last.bytes.resize(n);
    if (n > 0)
        std::memcpy(last.bytes.data(), p, size_t(n));
    last.text = QString::fromUtf8(p, n);
    last.held = true;
    return last.text;
}

Value SqliteStatement::column(int i) const
{
    sqlite3_value* s = sqlite3_column_value(c_->stmt, i);
    const int t = sqlite3_value_type(s);
    if (t == SQLITE_NULL) return Value();
    const char kind = i < int(c_->declKinds.size()) ? c_->declKinds[i] : 0;
    switch (t) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(s);
        if (kind == 'L') return Value(v != 0);
        if (kind == '$') return Value(moneyFromUnits(v));
        return Value(v);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(s);
        if (kind == '$') return Value(moneyFromDouble(d));
        return Value(d);
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(s);
        const int n = sqlite3_value_bytes(s);
        return Value::blob(QByteArray(static_cast<const char*>(p), n));
    }
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(s));
        const int n = sqlite3_value_bytes(s);
        if (kind == 'D') return Value(isoDate(p, n));
        if (kind == 0) return Value(textOf(i, p, n));
        QString text = QString::fromUtf8(p, n);
        switch (kind) {
        case 'T': return Value(Value(text).asTime());
        case 'Y': return Value(Value(text).asDateTime());
        case '$': return Value(moneyFromText(text).value_or(Money()));
        default: return Value(std::move(text));
        }
    }
    }
}

} // namespace

std::unique_ptr<Backend> makeSqliteBackend(const ConnectionSettings& s)
{
    return std::make_unique<SqliteBackend>(s);
}

} // namespace velto::db
