// SQLite backend on the sqlite3 C API. Prepared statements are kept in a
// cache keyed by SQL text and lent to one Query at a time.

#include "platform/db/backend.h"

#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace velto::db {

namespace {

class SqliteBackend;

struct CachedStmt {
    sqlite3_stmt* stmt = nullptr;
    QHash<QString, int> columns;
    bool columnsBuilt = false;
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
    int changes() const override { return changes_; }
    void reset() override
    {
        sqlite3_reset(c_->stmt);
        rc_ = SQLITE_DONE;
        pending_ = false;
    }
    const QHash<QString, int>& columnMap() override
    {
        if (!c_->columnsBuilt) {
            c_->columns = buildColumnMap(*this);
            const int n = columnCount();
            c_->declKinds.resize(n);
            for (int i = 0; i < n; ++i) c_->declKinds[i] = declKind(sqlite3_column_decltype(c_->stmt, i));
            c_->columnsBuilt = true;
        }
        return c_->columns;
    }

private:
    [[noreturn]] void fail() const;

    SqliteBackend* be_;
    QString key_;
    std::unique_ptr<CachedStmt> c_;
    int rc_ = SQLITE_DONE;
    bool pending_ = false;
    int changes_ = 0;
};

class SqliteBackend : public Backend {
public:
    explicit SqliteBackend(const ConnectionSettings& s)
    {
        const QByteArray path = s.path.isEmpty() ? QByteArray(":memory:") : s.path.toUtf8();
        int rc = sqlite3_open_v2(path.constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(QStringLiteral("Cannot open database %1: %2").arg(s.path, msg), QString());
        }
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_extended_result_codes(db_, 1);
        if (path != ":memory:") execRaw("PRAGMA journal_mode=WAL");
        execRaw("PRAGMA synchronous=NORMAL");
        execRaw("PRAGMA foreign_keys=OFF");
    }
    ~SqliteBackend() override
    {
        clearCache();
        sqlite3_close_v2(db_);
    }

    sqlite3* handle() const { return db_; }
    qint64 lastInsertRid() const override { return sqlite3_last_insert_rowid(db_); }

    std::unique_ptr<Statement> prepare(const QString& original, const ParsedSql& parsed) override
    {
        std::unique_ptr<CachedStmt> c;
        auto it = cache_.find(parsed.text);
        if (it != cache_.end() && !it->second.empty()) {
            c = std::move(it->second.back());
            it->second.pop_back();
        } else {
            c = std::make_unique<CachedStmt>();
            const QByteArray utf8 = parsed.text.toUtf8();
            int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                        &c->stmt, nullptr);
            if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), original);
            if (!c->stmt) throw DbError(QStringLiteral("Empty statement"), original);
        }
        return std::make_unique<SqliteStatement>(this, parsed.text, std::move(c), original, parsed);
    }

    void giveBack(const QString& key, std::unique_ptr<CachedStmt> c)
    {
        sqlite3_reset(c->stmt);
        sqlite3_clear_bindings(c->stmt);
        auto& v = cache_[key];
        if (v.size() < 4 && cache_.size() < 2000) v.push_back(std::move(c));
        else sqlite3_finalize(c->stmt);
    }

    void execScript(const QString& text, const QString& original) override
    {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, text.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_free(err);
            throw DbError(msg, original);
        }
    }

    void clearCache() override
    {
        for (auto& [k, v] : cache_)
            for (auto& c : v) sqlite3_finalize(c->stmt);
        cache_.clear();
    }

private:
    void execRaw(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    struct QStringHash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    sqlite3* db_ = nullptr;
    std::unordered_map<QString, std::vector<std::unique_ptr<CachedStmt>>, QStringHash> cache_;
};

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
    throw DbError(QString::fromUtf8(sqlite3_errmsg(be_->handle())), original_);
}

void SqliteStatement::bind(int pos, const Value& v)
{
    sqlite3_stmt* s = c_->stmt;
    const int i = pos + 1;
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case Value::Kind::Null: rc = sqlite3_bind_null(s, i); break;
    case Value::Kind::Int: rc = sqlite3_bind_int64(s, i, v.asInt()); break;
    case Value::Kind::Bool: rc = sqlite3_bind_int64(s, i, v.asBool() ? 1 : 0); break;
    case Value::Kind::Double:
    case Value::Kind::Money: rc = sqlite3_bind_double(s, i, v.asDouble()); break;
    case Value::Kind::Blob: {
        const QByteArray b = v.asBlob();
        rc = sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.asString().toUtf8();
        rc = sqlite3_bind_text64(s, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK) fail();
}

void SqliteStatement::execute()
{
    sqlite3_reset(c_->stmt);
    rc_ = sqlite3_step(c_->stmt);
    if (rc_ != SQLITE_ROW && rc_ != SQLITE_DONE) {
        QString msg = QString::fromUtf8(sqlite3_errmsg(be_->handle()));
        sqlite3_reset(c_->stmt);
        throw DbError(msg, original_);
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

Value SqliteStatement::column(int i) const
{
    sqlite3_stmt* s = c_->stmt;
    const int t = sqlite3_column_type(s, i);
    if (t == SQLITE_NULL) return Value();
    const char kind = i < int(c_->declKinds.size()) ? c_->declKinds[i] : 0;
    switch (t) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(s, i);
        if (kind == 'L') return Value(v != 0);
        if (kind == '$') return Value(Money::fromUnits(v));
        return Value(v);
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(s, i);
        if (kind == '$') return Value(Money::fromDouble(d));
        return Value(d);
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(s, i);
        const int n = sqlite3_column_bytes(s, i);
        return Value::blob(QByteArray(static_cast<const char*>(p), n));
    }
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        const int n = sqlite3_column_bytes(s, i);
        QString text = QString::fromUtf8(p, n);
        switch (kind) {
        case 'D': return Value(QDate::fromString(text.left(10), Qt::ISODate));
        case 'T': return Value(Value(text).asTime());
        case 'Y': return Value(Value(text).asDateTime());
        case '$': return Value(Money::parse(text).value_or(Money()));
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
