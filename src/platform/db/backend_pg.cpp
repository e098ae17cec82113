// PostgreSQL backend on libpq. Statements are prepared once per connection
// under generated names; results come back as text and are typed by the
// column's type.

#include "platform/db/backend.h"

#include <libpq-fe.h>
#include <algorithm>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velto::db {

namespace {

// Type ids of the built-in types we read.
enum : Oid {
    OID_BOOL = 16, OID_BYTEA = 17, OID_INT8 = 20, OID_INT2 = 21, OID_INT4 = 23, OID_OID = 26,
    OID_FLOAT4 = 700, OID_FLOAT8 = 701, OID_NUMERIC = 1700, OID_DATE = 1082, OID_TIME = 1083,
    OID_TIMESTAMP = 1114, OID_TIMESTAMPTZ = 1184, OID_TEXT = 25, OID_BPCHAR = 1042, OID_VARCHAR = 1043
};

class PgBackend;

// A NUMERIC as the server writes it, when it is plain: an optional minus,
// up to fourteen digits and up to four decimals, which Money holds exactly
// (a record's read gives dozens of amounts a row). Anything else is left
// to the general reading.
std::optional<Money> plainMoney(const char* p, int len)
{
    int i = 0;
    const bool neg = len > 0 && p[0] == '-';
    if (neg)
        ++i;
    qint64 units = 0;
    const int unitsStart = i;
    for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i)
        units = units * 10 + (p[i] - '0');
    const int unitDigits = i - unitsStart;
    if (unitDigits == 0 || unitDigits > 14)
        return std::nullopt;
    qint64 fraction = 0;
    int decimals = 0;
    if (i < len && p[i] == '.') {
        for (++i; i < len && p[i] >= '0' && p[i] <= '9' && decimals < 4; ++i, ++decimals)
            fraction = fraction * 10 + (p[i] - '0');
        if (decimals == 0)
            return std::nullopt;
    }
    if (i != len)
        return std::nullopt;
    for (int d = decimals; d < 4; ++d)
        fraction *= 10;
    const qint64 raw = units * Money::Scale + fraction;
    return Money::fromRaw(neg ? -raw : raw);
}

// A statement's text as the connection names its prepared statements by
// it, with the hash its parsing took: the text is not hashed again each
// time the statement runs (a record's reads run to thousands of
// characters).
struct StatementText {
    QString text;
    size_t hash = 0;
};
struct StatementTextHash {
    size_t operator()(const StatementText& t) const { return t.hash; }
};
struct StatementTextEqual {
    bool operator()(const StatementText& a, const StatementText& b) const
    {
        // Texts that share their data (a statement's copy of the name's
        // key) are alike without being compared.
        return a.hash == b.hash && ((a.text.constData() == b.text.constData() && a.text.size() == b.text.size()) || a.text == b.text);
    }
};

struct PgResult {
    PGresult* r = nullptr;
    PgResult() = default;
    explicit PgResult(PGresult* p) : r(p) {}
    ~PgResult() { if (r) PQclear(r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(PgResult&& o) noexcept { if (r) PQclear(r); r = o.r; o.r = nullptr; return *this; }
};

// The answer of an insert queued in the pipeline, filled when the exchange
// that carries it is read. While `waiting`, the backend still has it queued.
struct QueuedAnswer {
    PgResult result;
    bool waiting = true;
};

// Deadlock, lock wait timed out, or a serialization failure: the work may
// succeed when tried again.
bool isBusyState(const char* sqlState)
{
    return sqlState && (qstrcmp(sqlState, "40P01") == 0 || qstrcmp(sqlState, "55P03") == 0 || qstrcmp(sqlState, "40001") == 0);
}

QString resultError(PGconn* c, PGresult* r)
{
    QString m = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
    if (m.isEmpty()) m = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    return m;
}

class PgStatement : public Statement {
public:
    PgStatement(PgBackend* be, const QString& original, const ParsedSql& parsed)
        : be_(be), params_(parsed.params.size()), isNull_(parsed.params.size(), true), text_{parsed.text, parsed.textHash}
    {
        parsed_ = parsed;
        original_ = original;
    }
    // The text the connection knows the statement's preparation by.
    const StatementText& text() const { return text_; }
    void bind(int pos, const Value& v) override;
    void execute() override;
    std::shared_ptr<InsertedRid> executeInsert() override;
    bool executeAhead() override;
    std::shared_ptr<AheadWrite> executeWriteAhead() override;
    // The statement goes out with the connection's next exchange; its
    // answer (and the rows it changed, into `changes`) come with it.
    std::shared_ptr<QueuedAnswer> queueForAnswer(std::shared_ptr<int>& changes);
    void takeAhead() override;
    // The values to send, for a statement sent with others.
    std::vector<const char*> values() const
    {
        std::vector<const char*> vals(params_.size());
        for (size_t i = 0; i < params_.size(); ++i) vals[i] = isNull_[i] ? nullptr : params_[i].constData();
        return vals;
    }
    // The answer of a statement sent with others, under its server name.
    void takeResult(PGresult* r, const QByteArray& name)
    {
        pendingChanges_.reset();
        res_ = PgResult(r);
        resultName_ = name;
        row_ = -1;
        const char* n = PQcmdTuples(res_.r);
        changes_ = (n && *n) ? atoi(n) : 0;
        mapBuilt_ = false;
    }
    bool fetch() override
    {
        if (!res_.r) return false;
        ++row_;
        return row_ < PQntuples(res_.r);
    }
    int columnCount() const override { return res_.r ? PQnfields(res_.r) : 0; }
    QString columnName(int i) const override { return QString::fromUtf8(PQfname(res_.r, i)); }
    Value column(int i) const override;
    bool rawText(int i, QByteArrayView& out) const override
    {
        const Oid t = PQftype(res_.r, i);
        if ((t != OID_TEXT && t != OID_BPCHAR && t != OID_VARCHAR) || PQgetisnull(res_.r, row_, i)) return false;
        out = QByteArrayView(PQgetvalue(res_.r, row_, i), PQgetlength(res_.r, row_, i));
        return true;
    }
    int changes() const override;
    bool deferred() const override { return pendingChanges_ != nullptr; }
    const QHash<QString, int>& columnMap() override
    {
        if (!mapBuilt_) {
            // A prepared statement answers with the same columns each time
            // (a SELECT * of the employee master has hundreds): the map is
            // built again only when they differ. The server refuses to run a
            // statement it prepared once its columns would change, and the
            // statement is prepared again under a new name, so an answer of
            // the name the map was built from has its columns unread.
            if (resultName_.isEmpty() || resultName_ != mapName_) {
                if (!sameColumns()) {
                    map_ = buildColumnMap(*this);
                    mapNames_.clear();
                    names_.clear();
                    for (int i = 0; i < columnCount(); ++i) {
                        mapNames_.emplace_back(PQfname(res_.r, i));
                        names_ << columnName(i);
                    }
                }
                mapName_ = resultName_;
            }
            mapBuilt_ = true;
        }
        return map_;
    }
    QStringList columnNames() override
    {
        columnMap();
        return names_;
    }

private:
    bool sameColumns() const
    {
        const int n = columnCount();
        if (n != int(mapNames_.size()))
            return false;
        for (int i = 0; i < n; ++i)
            if (mapNames_[i] != PQfname(res_.r, i))
                return false;
        return true;
    }

    PgBackend* be_;
    std::vector<QByteArray> params_;
    std::vector<bool> isNull_;
    StatementText text_;
    PgResult res_;
    int row_ = -1;
    int changes_ = 0;
    // A write queued in the connection's pipeline: its row count arrives
    // with the next exchange.
    std::shared_ptr<int> pendingChanges_;
    // A read sent ahead, whose answer takeAhead() takes.
    std::shared_ptr<QueuedAnswer> ahead_;
    QByteArray aheadName_;   // the server's name it was sent under
    int deferrable_ = -1; // -1: not decided yet
    QHash<QString, int> map_;
    std::vector<QByteArray> mapNames_; // the columns map_ was built from
    QStringList names_;                // the same, as text
    // The server's name of the prepared statement that gave res_ (empty:
    // not known), and of the one whose answer the map was last checked on.
    QByteArray resultName_;
    QByteArray mapName_;
    bool mapBuilt_ = false;
};

class PgBackend : public Backend {
public:
    explicit PgBackend(const ConnectionSettings& s)
    {
        QList<QByteArray> keys, vals;
        auto add = [&](const char* k, const QString& v) {
            if (!v.isEmpty()) { keys << k; vals << v.toUtf8(); }
        };
        add("host", s.host);
        add("port", QString::number(s.port));
        add("user", s.user);
        add("password", s.password);
        add("dbname", s.database);
        add("application_name", QStringLiteral("velto"));
        // The session's settings go in the start-up packet, not in an
        // exchange after it: a run opens a connection for each of its
        // workers. The schema is checked before it goes into the options'
        // text, which the server splits at blanks.
        // (Options given here take the place of PGOPTIONS: a user's own go
        // first, as libpq would have sent them.)
        QString options = QString::fromLocal8Bit(qgetenv("PGOPTIONS")).trimmed();
        if (!options.isEmpty())
            options += QLatin1Char(' ');
        options += QStringLiteral("-c client_min_messages=warning");
        if (!s.schema.isEmpty()) {
            if (!isSafeIdentifier(s.schema)) throw DbError(QStringLiteral("Invalid schema name"), s.schema);
            options += QStringLiteral(" -c search_path=\"%1\"").arg(s.schema.toLower());
        }
        add("options", options);
        std::vector<const char*> k, v;
        for (int i = 0; i < keys.size(); ++i) { k.push_back(keys[i].constData()); v.push_back(vals[i].constData()); }
        k.push_back(nullptr);
        v.push_back(nullptr);
        conn_ = PQconnectdbParams(k.data(), v.data(), 0);
        if (PQstatus(conn_) != CONNECTION_OK) {
            QString msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(QStringLiteral("Cannot connect to database %1: %2").arg(s.database, msg), QString());
        }
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    }
    ~PgBackend() override
    {
        if (!conn_) return;
        try { flush(false); } catch (...) {}
        PQfinish(conn_);
    }

    PGconn* conn() const { return conn_; }

    // Writes inside a transaction whose answers nobody waits for (no
    // RETURNING) are queued in libpq's pipeline and sent with the next
    // statement that needs an answer: a pay run's employee makes a dozen
    // such writes between two reads, and each would otherwise cost a round
    // trip. An error of a queued write is raised by the exchange that reads
    // it (at the latest the savepoint's release or the commit), with the
    // write's own SQL, so the transaction that made it still fails.
    static bool writeWithoutAnswer(const ParsedSql& parsed)
    {
        return parsed.kind == ParsedSql::Kind::Write && !parsed.isDdl
            && !parsed.text.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
    }
    // After a write sent ahead on its own (queueOnItsOwn) the server is
    // outside any transaction, though the pipeline is open.
    bool canQueue() const { return !syncedAhead_ && (pipeline_ || PQtransactionStatus(conn_) == PQTRANS_INTRANS); }
    bool pipelining() const { return pipeline_; }

    // A prepared statement into the pipeline, after those queued.
    void sendPrepared(const char* name, int n, const char* const* vals, const QString& original)
    {
        enterPipeline(original);
        if (!PQsendQueryPrepared(conn_, name, n, vals, nullptr, nullptr, 0))
            sendFailed(original);
    }
    // A send the connection refused ends the exchange: what was queued
    // before it is read, and the refusal raised.
    [[noreturn]] void sendFailed(const QString& original)
    {
        const QString msg = resultError(conn_, nullptr);
        flush(false);
        throw DbError(msg, original);
    }

    std::shared_ptr<int> queue(const char* name, int n, const char* const* vals, const QString& original)
    {
        sendPrepared(name, n, vals, original);
        auto changes = std::make_shared<int>(-1);
        pending_.push_back(Pending{original, changes, false});
        if (pending_.size() >= kMaxQueued) flush(true);
        else sendNow();
        return changes;
    }

    // Queues a statement whose answer is kept for whoever asks it later.
    std::shared_ptr<QueuedAnswer> queueWithAnswer(const char* name, int n, const char* const* vals, const QString& original,
                                                  std::shared_ptr<int>& changes)
    {
        sendPrepared(name, n, vals, original);
        changes = std::make_shared<int>(-1);
        auto answer = std::make_shared<QueuedAnswer>();
        pending_.push_back(Pending{original, changes, false, false, answer});
        if (pending_.size() >= kMaxQueued) flush(true);
        else sendNow();
        return answer;
    }

    // Outside a transaction: the write goes out now, as an exchange of its
    // own that commits it (its own sync), whose answers the connection's
    // next exchange reads. Only a transaction's start may follow it
    // unanswered (enterPipeline), and that transaction's commit waits for
    // the answer first: nothing sent after a write that failed commits.
    std::shared_ptr<AheadWrite> queueOnItsOwn(const char* name, int n, const char* const* vals, const QString& original,
                                              std::shared_ptr<int>& changes)
    {
        sendPrepared(name, n, vals, original);
        changes = std::make_shared<int>(-1);
        auto outcome = std::make_shared<AheadWrite>();
        pending_.push_back(Pending{original, changes, false, false, nullptr, {}, {}, outcome});
        if (!PQpipelineSync(conn_))
            sendFailed(original);
        pending_.push_back(Pending{original, nullptr, false, false, nullptr, {}, {}, nullptr, true});
        syncedAhead_ = true;
        aheadQueued_ = true;
        sendNow();
        return outcome;
    }

    // The error of a write sent ahead that an exchange read without
    // raising (a rollback's): raised before the connection sends anything
    // else but a rollback.
    void raisePassedOver()
    {
        if (!passedOver_) return;
        const auto [msg, sql] = *std::exchange(passedOver_, std::nullopt);
        throw DbError(msg, sql);
    }

    // Sends a statement after the queued writes and reads every answer in
    // one exchange; returns the statement's own result.
    PGresult* sendLast(const char* name, int n, const char* const* vals, const QString& original)
    {
        sendPrepared(name, n, vals, original);
        pending_.push_back(Pending{original, nullptr, true});
        return flush(true);
    }

    // Sends the statements after the queued writes and reads every answer
    // in one exchange.
    void executeTogether(const std::vector<Statement*>& statements) override;

    // Reads the answers of everything queued and leaves pipeline mode.
    // raise: the first error is thrown (else dropped, as before a rollback).
    // kept: every answer a caller reads, in order (else only the first is
    // returned).
    PGresult* flush(bool raise, std::vector<PGresult*>* kept = nullptr)
    {
        if (!pipeline_) return nullptr;
        PQpipelineSync(conn_);
        ++roundTrips_;
        QString error, errorSql;
        bool busy = false;
        PGresult* last = nullptr;
        // Statements whose Parse the server did not take (an error before
        // it in the exchange, or its own): not prepared, so not named.
        std::vector<std::pair<StatementText, QByteArray>> unprepared;
        for (const Pending& p : pending_) {
            if (p.sync) {
                // The end of a write's own exchange inside this one.
                while (PGresult* r = PQgetResult(conn_)) {
                    const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                    PQclear(r);
                    if (end) break;
                }
                continue;
            }
            bool parsed = false;
            bool failed = false;
            while (PGresult* r = PQgetResult(conn_)) {
                const auto st = PQresultStatus(r);
                if (!p.parseName.isEmpty() && st == PGRES_COMMAND_OK) parsed = true;
                if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
                    // After an error inside the transaction the server
                    // answers a commit with a rollback.
                    if (p.commit && error.isEmpty() && qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0) {
                        error = QStringLiteral("The transaction was rolled back after an earlier error; nothing was committed");
                        errorSql = p.original;
                    }
                    if (p.changes) {
                        const char* t = PQcmdTuples(r);
                        *p.changes = (t && *t) ? atoi(t) : 0;
                    }
                    if (p.answer && st == PGRES_TUPLES_OK && !p.answer->result.r) {
                        p.answer->result = PgResult(r);
                        continue;
                    }
                    if (p.keep && kept) { kept->push_back(r); continue; }
                    if (p.keep && !last) { last = r; continue; }
                } else if (st == PGRES_FATAL_ERROR && error.isEmpty()) {
                    error = resultError(conn_, r);
                    errorSql = p.original;
                    busy = isBusyState(PQresultErrorField(r, PG_DIAG_SQLSTATE));
                }
                if (st == PGRES_FATAL_ERROR || st == PGRES_PIPELINE_ABORTED) failed = true;
                PQclear(r);
            }
            if (p.outcome) {
                p.outcome->told = true;
                p.outcome->failed = failed;
            }
            if (!p.parseName.isEmpty() && !parsed) unprepared.emplace_back(p.parseText, p.parseName);
        }
        // The sync's own result.
        bool synced = false;
        while (PGresult* r = PQgetResult(conn_)) {
            synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (synced) break;
        }
        // Without it the connection failed on the way: nothing queued may
        // pass for done.
        if (!synced && error.isEmpty()) {
            error = resultError(conn_, nullptr);
            if (error.isEmpty()) error = QStringLiteral("The connection to the database server was lost");
            errorSql = pending_.empty() ? QString() : pending_.front().original;
        }
        bool aheadFailed = false;
        for (const Pending& p : pending_) {
            if (p.outcome) {
                // A connection lost on the way answers for nothing.
                if (!synced) p.outcome->failed = true;
                aheadFailed = aheadFailed || p.outcome->failed;
            }
            if (!p.answer) continue;
            p.answer->waiting = false;
            // An answer of a transaction that failed is no answer.
            if (!error.isEmpty()) p.answer->result = PgResult();
        }
        if (!error.isEmpty()) ++failedExchanges_;
        pending_.clear();
        PQexitPipelineMode(conn_);
        pipeline_ = false;
        syncedAhead_ = false;
        aheadQueued_ = false;
        // A write sent ahead is the first of its exchange: the first error.
        if (aheadFailed && !raise && !error.isEmpty()) passedOver_.emplace(error, errorSql);
        for (const auto& [text, name] : unprepared) forgetUnprepared(text, name);
        dropEvicted();
        if (!error.isEmpty()) {
            if (last) PQclear(last);
            if (kept) {
                for (PGresult* r : *kept) PQclear(r);
                kept->clear();
            }
            if (raise) throw DbError(error, errorSql, busy);
            return nullptr;
        }
        return last;
    }

    std::unique_ptr<Statement> prepare(const QString& original, const ParsedSql& parsed) override
    {
        return std::make_unique<PgStatement>(this, original, parsed);
    }

    // The server-side name of a statement. One new to the connection is
    // prepared in the exchange that first runs it: its Parse goes into the
    // pipeline ahead of the caller's own Bind and Execute, which the caller
    // sends next, so preparing costs no round trip of its own (a worker's
    // first employee prepares some sixty). The most recently used ones stay
    // prepared; past the limit the least recently used is deallocated on
    // the server once the connection is out of the pipeline.
    QByteArray statementName(const PgStatement& st)
    {
        const StatementText& text = st.text();
        auto it = names_.find(text);
        if (it != names_.end()) {
            lru_.splice(lru_.begin(), lru_, it->second);
            return it->second->name;
        }
        const QString& original = st.originalSql();
        enterPipeline(original);
        QByteArray name = "v" + QByteArray::number(++counter_);
        if (!PQsendPrepare(conn_, name.constData(), text.text.toUtf8().constData(), int(st.parsed().params.size()), nullptr)) {
            const QString msg = resultError(conn_, nullptr);
            flush(false);
            throw DbError(msg, original);
        }
        ++prepared_;
        lru_.push_front(Named{text, name});
        pending_.push_back(Pending{original, nullptr, false, false, nullptr, text, name});
        names_.emplace(text, lru_.begin());
        while (lru_.size() > kLimit) {
            evicted_.push_back(lru_.back().name);
            names_.erase(lru_.back().text);
            lru_.pop_back();
        }
        return name;
    }
    bool isPrepared(const PgStatement& st) const { return names_.find(st.text()) != names_.end(); }
    void forget(const PgStatement& st)
    {
        auto it = names_.find(st.text());
        if (it == names_.end()) return;
        evicted_.push_back(it->second->name);
        lru_.erase(it->second);
        names_.erase(it);
    }

    // A name whose Parse failed exists only here.
    void forgetUnprepared(const StatementText& text, const QByteArray& name)
    {
        auto it = names_.find(text);
        if (it != names_.end() && it->second->name == name) {
            lru_.erase(it->second);
            names_.erase(it);
        }
        evicted_.erase(std::remove(evicted_.begin(), evicted_.end(), name), evicted_.end());
    }

    void execScript(const QString& text, const QString& original) override
    {
        // A transaction's start goes out with its first statement that
        // waits for an answer.
        if (text == QLatin1String("BEGIN") && (syncedAhead_ || (!pipeline_ && PQtransactionStatus(conn_) == PQTRANS_IDLE))) {
            // Behind a write sent ahead it goes unanswered too: the
            // transaction's commit reads that write's answer first.
            raisePassedOver();
            syncedAhead_ = false;
            enterPipeline(original);
            if (PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                pending_.push_back(Pending{original, nullptr, false});
                return;
            }
            const QString msg = resultError(conn_, nullptr);
            flush(false);
            throw DbError(msg, original);
        }
        // A savepoint goes out with the writes that follow it; its release
        // reads their answers (an error there fails the savepoint's work).
        if (text.startsWith(QLatin1String("SAVEPOINT ")) && !text.contains(QLatin1Char(';')) && canQueue()) {
            enterPipeline(original);
            if (PQsendQueryParams(conn_, text.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                pending_.push_back(Pending{original, nullptr, false});
                return;
            }
            const QString msg = resultError(conn_, nullptr);
            flush(false);
            throw DbError(msg, original);
        }
        if (text.startsWith(QLatin1String("RELEASE SAVEPOINT ")) && !text.contains(QLatin1Char(';')) && pipeline_) {
            if (!PQsendQueryParams(conn_, text.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                const QString msg = resultError(conn_, nullptr);
                flush(false);
                throw DbError(msg, original);
            }
            pending_.push_back(Pending{original, nullptr, false});
            flush(true);
            return;
        }
        // Going back to a savepoint: what the queued writes answer no longer
        // matters, and the rollback goes out with the next exchange (the
        // transaction goes on; an error of it is that exchange's).
        if (text.startsWith(QLatin1String("ROLLBACK TO SAVEPOINT ")) && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            const bool pair = parts.size() == 2 && parts[1].trimmed().startsWith(QLatin1String("RELEASE SAVEPOINT "));
            if (pair || parts.size() == 1) {
                flush(false);
                enterPipeline(original, true);
                for (const QString& part : parts) {
                    if (!PQsendQueryParams(conn_, part.trimmed().toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                        const QString msg = resultError(conn_, nullptr);
                        flush(false);
                        throw DbError(msg, original);
                    }
                    pending_.push_back(Pending{original, nullptr, false});
                }
                return;
            }
        }
        // Rolling back: what the queued writes answer no longer matters.
        const bool rollingBack = text.startsWith(QLatin1String("ROLLBACK"));
        flush(!rollingBack);
        if (!rollingBack) raisePassedOver();
        PgResult r(PQexec(conn_, text.toUtf8().constData()));
        ++roundTrips_;
        const auto st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            throw DbError(resultError(conn_, r.r), original, isBusyState(PQresultErrorField(r.r, PG_DIAG_SQLSTATE)));
    }

    // After an error inside a transaction the server answers COMMIT with a
    // rollback and no error: that is a failed commit.
    void commit() override
    {
        // Nothing commits behind a write sent ahead before its answer came.
        if (aheadQueued_) flush(true);
        if (pipeline_) {
            // The commit goes out with the writes queued before it.
            if (!PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                const QString msg = resultError(conn_, nullptr);
                flush(false);
                throw DbError(msg, QStringLiteral("COMMIT"));
            }
            pending_.push_back(Pending{QStringLiteral("COMMIT"), nullptr, true});
            std::vector<PGresult*> kept;
            flush(true, &kept);
            const bool rolledBack = kept.empty() || qstrcmp(PQcmdStatus(kept.front()), "ROLLBACK") == 0;
            for (PGresult* r : kept) PQclear(r);
            if (rolledBack)
                throw DbError(QStringLiteral("The transaction was rolled back after an earlier error; nothing was committed"),
                              QStringLiteral("COMMIT"));
            return;
        }
        flush(true);
        raisePassedOver();
        const bool failed = PQtransactionStatus(conn_) == PQTRANS_INERROR;
        PgResult r(PQexec(conn_, "COMMIT"));
        ++roundTrips_;
        const auto st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK) throw DbError(resultError(conn_, r.r), QStringLiteral("COMMIT"));
        if (failed || qstrcmp(PQcmdStatus(r.r), "ROLLBACK") == 0)
            throw DbError(QStringLiteral("The transaction was rolled back after an earlier error; nothing was committed"),
                          QStringLiteral("COMMIT"));
    }

    // The commit waits in the queue for the statements the caller sends
    // next; their exchange reads its answer.
    void commitBeforeNext() override
    {
        if (aheadQueued_) flush(true);
        enterPipeline(QStringLiteral("COMMIT"));
        if (!PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0)) {
            const QString msg = resultError(conn_, nullptr);
            flush(false);
            throw DbError(msg, QStringLiteral("COMMIT"));
        }
        pending_.push_back(Pending{QStringLiteral("COMMIT"), nullptr, false, true});
    }

    // In the pipeline the server skips what follows a failed write up to
    // the exchange's end, the rollback too: the exchange raises the write's
    // error and the transaction stays failed for its owner to roll back.
    void rollbackToSavepointBeforeNext(const QString& rollback, const QString& release) override
    {
        const QString original = rollback + QStringLiteral("; ") + release;
        if (!pipeline_) {
            execScript(original, original);
            return;
        }
        for (const QString& part : {rollback, release}) {
            if (!PQsendQueryParams(conn_, part.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                const QString msg = resultError(conn_, nullptr);
                flush(false);
                throw DbError(msg, original);
            }
            pending_.push_back(Pending{original, nullptr, false});
        }
    }

    // Queued after the savepoint's writes; whatever reads their answers
    // next raises an error of theirs.
    void releaseSavepointBeforeNext(const QString& release) override
    {
        if (!pipeline_) {
            execScript(release, release);
            return;
        }
        if (!PQsendQueryParams(conn_, release.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
            const QString msg = resultError(conn_, nullptr);
            flush(false);
            throw DbError(msg, release);
        }
        pending_.push_back(Pending{release, nullptr, false});
        if (pending_.size() >= kMaxQueued) flush(true);
        else sendNow();
    }
    quint64 failedExchanges() const override { return failedExchanges_; }

    bool inTransaction() const override
    {
        return !syncedAhead_ && (pipeline_ || PQtransactionStatus(conn_) != PQTRANS_IDLE);
    }

    // Plans made before a schema change are dropped on the server too.
    void clearCache() override
    {
        for (const Named& n : lru_) evicted_.push_back(n.name);
        lru_.clear();
        names_.clear();
        dropEvicted();
    }

    quint64 roundTrips() const override { return roundTrips_; }
    void countRoundTrip() { ++roundTrips_; }

    StatementStats statementStats() override
    {
        flush(true);
        dropEvicted();
        StatementStats st;
        st.cached = int(lru_.size());
        PgResult r(PQexec(conn_, "SELECT COUNT(*) FROM pg_prepared_statements"));
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK) st.live = atoi(PQgetvalue(r.r, 0, 0));
        st.prepared = prepared_;
        return st;
    }

private:
    // DEALLOCATE is refused inside a failed transaction: names wait here
    // until the connection can take it.
    void dropEvicted()
    {
        if (evicted_.empty() || pipeline_ || PQtransactionStatus(conn_) == PQTRANS_INERROR) return;
        QByteArray sql;
        for (const QByteArray& n : evicted_) sql += "DEALLOCATE " + n + ";";
        PgResult r(PQexec(conn_, sql.constData()));
        ++roundTrips_;
        evicted_.clear();
    }

    // What is queued goes to the server now, not when its answers are
    // wanted: the server works through an employee's writes while his
    // computation goes on, and the exchange that reads them waits only for
    // those still running. Their answers are read as before: an error, or
    // a connection that took nothing, fails the exchange that reads them.
    void sendNow() { PQflush(conn_); }

    // A statement behind a write sent ahead waits for that write's answer
    // (but a transaction's start: see execScript); undoing: a rollback,
    // which an error passed over does not stop.
    void enterPipeline(const QString& original, bool undoing = false)
    {
        if (syncedAhead_) flush(true);
        if (!undoing) raisePassedOver();
        if (pipeline_) return;
        if (!PQenterPipelineMode(conn_)) throw DbError(resultError(conn_, nullptr), original);
        pipeline_ = true;
    }

    struct Pending {
        QString original;
        std::shared_ptr<int> changes = {}; // the row count, when someone may ask
        bool keep = false;             // the result the caller reads
        bool commit = false;           // a commit whose answer is checked here
        std::shared_ptr<QueuedAnswer> answer = {}; // kept for a later reader
        StatementText parseText = {};  // a Parse: the statement prepared
        QByteArray parseName = {};     // and its name
        std::shared_ptr<AheadWrite> outcome = {}; // a write sent ahead on its own
        bool sync = false;             // the end of that write's exchange
    };
    static constexpr size_t kMaxQueued = 64;
    std::vector<Pending> pending_;
    bool pipeline_ = false;
    // The last thing queued is a write sent ahead with its own sync.
    bool syncedAhead_ = false;
    // A write sent ahead waits in the queue for its answer.
    bool aheadQueued_ = false;
    // The error of a write sent ahead that no one was told yet.
    std::optional<std::pair<QString, QString>> passedOver_;

    static constexpr size_t kLimit = 256;
    struct Named {
        StatementText text;
        QByteArray name;
    };
    PGconn* conn_ = nullptr;
    std::list<Named> lru_;   // most recently used first
    std::unordered_map<StatementText, std::list<Named>::iterator, StatementTextHash, StatementTextEqual> names_;
    std::vector<QByteArray> evicted_;
    quint64 counter_ = 0;
    quint64 prepared_ = 0;
    quint64 roundTrips_ = 0;
    quint64 failedExchanges_ = 0;
};

void PgStatement::bind(int pos, const Value& v)
{
    isNull_[pos] = v.isNull();
    switch (v.kind()) {
    case Value::Kind::Null: params_[pos].clear(); break;
    case Value::Kind::Double:
        checkFiniteNumber(v.asDouble());
        params_[pos] = QByteArray::number(v.asDouble(), 'g', 17);
        break;
    case Value::Kind::Money: {
        const Money m = v.asMoney();
        checkStorable(m);
        params_[pos] = m.toString(4).toLatin1();
        break;
    }
    case Value::Kind::Bool: params_[pos] = v.asBool() ? "t" : "f"; break;
    case Value::Kind::Blob: params_[pos] = "\\x" + v.asBlob().toHex(); break;
    default: {
        checkBoundDate(v);
        const QString text = v.asString();
        checkBoundText(text);
        params_[pos] = text.toUtf8();
        break;
    }
    }
}

int PgStatement::changes() const
{
    if (pendingChanges_ && *pendingChanges_ < 0) be_->flush(true);
    return pendingChanges_ ? *pendingChanges_ : changes_;
}

void PgStatement::execute()
{
    ahead_.reset();
    PGconn* c = be_->conn();
    std::vector<const char*> vals(params_.size());
    for (size_t i = 0; i < params_.size(); ++i) vals[i] = isNull_[i] ? nullptr : params_[i].constData();
    pendingChanges_.reset();
    if (deferrable_ < 0) deferrable_ = PgBackend::writeWithoutAnswer(parsed_) ? 1 : 0;
    if (deferrable_ == 1 && be_->canQueue()) {
        const QByteArray name = be_->statementName(*this);
        res_ = PgResult();
        resultName_.clear();
        row_ = -1;
        changes_ = 0;
        mapBuilt_ = false;
        pendingChanges_ = be_->queue(name.constData(), int(vals.size()), vals.data(), original_);
        return;
    }
    // A statement the connection holds prepared, outside the pipeline, is
    // run in an exchange of its own.
    if (!be_->pipelining() && be_->isPrepared(*this)) {
        be_->raisePassedOver();
        const QByteArray name = be_->statementName(*this);
        res_ = PgResult(PQexecPrepared(c, name.constData(), int(vals.size()), vals.data(), nullptr, nullptr, 0));
        resultName_ = name;
        be_->countRoundTrip();
        const auto st = PQresultStatus(res_.r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            row_ = -1;
            const char* n = PQcmdTuples(res_.r);
            changes_ = (n && *n) ? atoi(n) : 0;
            mapBuilt_ = false;
            return;
        }
        // Another connection changed a table under a prepared statement:
        // prepare it again once, below.
        const char* code = PQresultErrorField(res_.r, PG_DIAG_SQLSTATE);
        if (!(code && qstrcmp(code, "0A000") == 0 && PQtransactionStatus(c) == PQTRANS_IDLE)) {
            QString msg = resultError(c, res_.r);
            const bool busy = isBusyState(code);
            res_ = PgResult();
            resultName_.clear();
            throw DbError(msg, original_, busy);
        }
        be_->forget(*this);
    }
    // In the pipeline, or new to the connection: prepared (when new) and run
    // in one exchange, after whatever is queued.
    const QByteArray name = be_->statementName(*this);
    res_ = PgResult();
    resultName_.clear();
    res_ = PgResult(be_->sendLast(name.constData(), int(vals.size()), vals.data(), original_));
    resultName_ = name;
    row_ = -1;
    const char* n = PQcmdTuples(res_.r);
    changes_ = (n && *n) ? atoi(n) : 0;
    mapBuilt_ = false;
}

namespace {

// The RID of an insert that went into the pipeline: read when the exchange
// that carries it comes back (one is made for it when nothing went since).
class QueuedRid : public InsertedRid {
public:
    QueuedRid(PgBackend* be, std::shared_ptr<QueuedAnswer> answer, QString original)
        : be_(be), answer_(std::move(answer)), original_(std::move(original))
    {
    }
    qint64 value() override
    {
        if (rid_) return *rid_;
        // The backend clears `waiting` at every exchange it reads, and
        // when it closes: while set, it is there.
        if (answer_->waiting) be_->flush(true);
        PGresult* r = answer_->result.r;
        if (!r || PQntuples(r) < 1 || PQnfields(r) < 1 || PQgetisnull(r, 0, 0))
            throw DbError(QStringLiteral("The insert's row id did not come back"), original_);
        rid_ = QByteArray(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0)).toLongLong();
        answer_->result = PgResult();
        return *rid_;
    }

    bool told() const override { return rid_ || !answer_->waiting; }

private:
    PgBackend* be_;
    std::shared_ptr<QueuedAnswer> answer_;
    QString original_;
    std::optional<qint64> rid_;
};

} // namespace

std::shared_ptr<QueuedAnswer> PgStatement::queueForAnswer(std::shared_ptr<int>& changes)
{
    const QByteArray name = be_->statementName(*this);
    std::vector<const char*> vals = values();
    res_ = PgResult();
    resultName_.clear();
    aheadName_ = name;
    row_ = -1;
    changes_ = 0;
    mapBuilt_ = false;
    return be_->queueWithAnswer(name.constData(), int(vals.size()), vals.data(), original_, changes);
}

std::shared_ptr<InsertedRid> PgStatement::executeInsert()
{
    pendingChanges_.reset();
    if (!be_->canQueue()) return Statement::executeInsert();
    std::shared_ptr<QueuedAnswer> answer = queueForAnswer(pendingChanges_);
    return std::make_shared<QueuedRid>(be_, std::move(answer), original_);
}

std::shared_ptr<AheadWrite> PgStatement::executeWriteAhead()
{
    ahead_.reset();
    pendingChanges_.reset();
    if (!PgBackend::writeWithoutAnswer(parsed_) || be_->canQueue() || PQtransactionStatus(be_->conn()) == PQTRANS_INTRANS)
        return nullptr;
    const QByteArray name = be_->statementName(*this);
    std::vector<const char*> vals = values();
    res_ = PgResult();
    resultName_.clear();
    row_ = -1;
    changes_ = 0;
    mapBuilt_ = false;
    return be_->queueOnItsOwn(name.constData(), int(vals.size()), vals.data(), original_, pendingChanges_);
}

bool PgStatement::executeAhead()
{
    ahead_.reset();
    pendingChanges_.reset();
    if (!be_->canQueue()) return false;
    std::shared_ptr<int> changes;
    ahead_ = queueForAnswer(changes);
    return true;
}

void PgStatement::takeAhead()
{
    const std::shared_ptr<QueuedAnswer> answer = std::exchange(ahead_, nullptr);
    if (!answer) throw DbError(QStringLiteral("No read was sent ahead"), original_);
    // The backend clears `waiting` at every exchange it reads.
    if (answer->waiting) be_->flush(true);
    if (!answer->result.r) throw DbError(QStringLiteral("The read's answer did not come back"), original_);
    res_ = std::move(answer->result);
    resultName_ = aheadName_;
    row_ = -1;
    changes_ = 0;
    mapBuilt_ = false;
}

void PgBackend::executeTogether(const std::vector<Statement*>& statements)
{
    if (statements.size() == 1) {
        statements.front()->execute();
        return;
    }
    // The statements new to the connection are prepared in the same
    // exchange, ahead of them.
    std::vector<QByteArray> names;
    names.reserve(statements.size());
    for (Statement* s : statements)
        names.push_back(statementName(*static_cast<PgStatement*>(s)));
    for (size_t i = 0; i < statements.size(); ++i) {
        auto* st = static_cast<PgStatement*>(statements[i]);
        const std::vector<const char*> vals = st->values();
        sendPrepared(names[i].constData(), int(vals.size()), vals.data(), st->originalSql());
        pending_.push_back(Pending{st->originalSql(), nullptr, true});
    }
    const bool carriesCommit = std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.commit; });
    std::vector<PGresult*> kept;
    try {
        flush(true, &kept);
    } catch (const DbError&) {
        // Outside a transaction each statement is tried again on its own,
        // which prepares again a statement whose table another connection
        // changed; inside one the error stands, and so does a failed
        // commit that went with them.
        if (carriesCommit || PQtransactionStatus(conn_) != PQTRANS_IDLE) throw;
        for (Statement* s : statements) s->execute();
        return;
    }
    if (kept.size() != statements.size()) {
        for (PGresult* r : kept) PQclear(r);
        throw DbError(QStringLiteral("The server did not answer every statement"), statements.front()->originalSql());
    }
    for (size_t i = 0; i < statements.size(); ++i)
        static_cast<PgStatement*>(statements[i])->takeResult(kept[i], names[i]);
}

Value PgStatement::column(int i) const
{
    if (PQgetisnull(res_.r, row_, i)) return Value();
    const char* p = PQgetvalue(res_.r, row_, i);
    const int len = PQgetlength(res_.r, row_, i);
    switch (PQftype(res_.r, i)) {
    case OID_BOOL: return Value(p[0] == 't');
    case OID_INT2:
    case OID_INT4:
    case OID_INT8:
    case OID_OID: return Value(qint64(QByteArray::fromRawData(p, len).toLongLong()));
    case OID_FLOAT4:
    case OID_FLOAT8: return Value(QByteArray::fromRawData(p, len).toDouble());
    case OID_NUMERIC: {
        if (const std::optional<Money> m = plainMoney(p, len)) return Value(*m);
        const QByteArray t = QByteArray::fromRawData(p, len);
        const int dot = t.indexOf('.');
        if (dot < 0 || len - dot - 1 <= 4) {
            if (auto m = moneyFromText(QString::fromLatin1(t))) return Value(*m);
        }
        return Value(t.toDouble());
    }
    case OID_DATE: return Value(isoDate(p, len));
    case OID_TIME: return Value(Value(QString::fromLatin1(p, len)).asTime());
    case OID_TIMESTAMP:
    case OID_TIMESTAMPTZ: return Value(Value(QString::fromLatin1(p, len)).asDateTime());
    case OID_BYTEA: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
        QByteArray b(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return Value::blob(b);
    }
    default: return Value(QString::fromUtf8(p, len));
    }
}

} // namespace

std::unique_ptr<Backend> makePgBackend(const ConnectionSettings& s)
{
    return std::make_unique<PgBackend>(s);
}

} // namespace velto::db
