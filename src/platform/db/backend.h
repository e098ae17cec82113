#pragma once
// Engine backends behind Database and Query. Internal to the db layer.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace velto::db {

// SQL text after the system's notations were turned into the engine's:
// :NAME -> positional parameters, [NAME] -> quoted identifier,
// #NAME -> the temporary table's name.
struct ParsedSql {
    enum class Kind { Read, Write, Other };
    QString text;
    QStringList params;   // upper-case names by position
    bool isDdl = false;
    Kind kind = Kind::Other;
    // INSERT, UPDATE, DELETE: the upper-case real name of the table written;
    // empty when it cannot be told (then every table counts as written).
    QString target;
    // qHash(text), taken once with the text: an engine that keys its
    // prepared statements by their text looks them up by it each run.
    size_t textHash = 0;
};

ParsedSql parseSql(const QString& sql, const Dialect& dialect);

class Statement {
public:
    virtual ~Statement() = default;
    virtual void bind(int pos, const Value& v) = 0;   // 0-based
    // Runs the statement; the first fetch() then gives the first row.
    virtual void execute() = 0;
    virtual bool fetch() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    virtual Value column(int i) const = 0;
    // The column's bytes as the engine holds them (UTF-8) when it is a
    // plain text column with a value, as column() would decode them; valid
    // until the next fetch. False otherwise: column() reads it.
    virtual bool rawText(int, QByteArrayView&) const { return false; }
    virtual int changes() const = 0;
    // The statement was queued and its answer is not read yet (changes()
    // reads it).
    virtual bool deferred() const { return false; }
    // Runs an INSERT ... RETURNING RID: the RID it gave its row, which an
    // engine with a network between may read with its next exchange.
    virtual std::shared_ptr<InsertedRid> executeInsert();
    // Sends a read whose rows takeAhead() gives later; false when the
    // engine sends nothing ahead (takeAhead() is then not called).
    virtual bool executeAhead() { return false; }
    // Sends a write that commits on its own ahead of the connection's next
    // exchange (Query::writeAhead); nullptr when the engine does not, and
    // execute() runs it.
    virtual std::shared_ptr<AheadWrite> executeWriteAhead() { return nullptr; }
    virtual void takeAhead() {}
    // Ends the current run and frees what it holds (read snapshot, locks).
    virtual void reset() {}
    // Upper-case column name -> index, built once per prepared statement.
    virtual const QHash<QString, int>& columnMap() = 0;
    // The columns' names as the engine reports them, kept with the map.
    virtual QStringList columnNames() = 0;
    const ParsedSql& parsed() const { return parsed_; }
    const QString& originalSql() const { return original_; }

protected:
    ParsedSql parsed_;
    QString original_;
};

// How many statements are cached, live and prepared so far on a connection.
struct StatementStats {
    int cached = 0;        // kept for reuse (idle on SQLite, named on PostgreSQL)
    int live = 0;          // held by the engine for this connection
    quint64 prepared = 0;  // statements compiled since the connection opened
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<Statement> prepare(const QString& original, const ParsedSql& parsed) = 0;
    virtual void execScript(const QString& text, const QString& original) = 0;
    // Ends the outermost transaction; raises when the engine did not commit.
    virtual void commit() { execScript(QStringLiteral("COMMIT"), QStringLiteral("COMMIT")); }
    // Ends the outermost transaction with the next exchange, which the
    // caller makes at once and which raises when the engine did not
    // commit; an engine in the process commits here.
    virtual void commitBeforeNext() { commit(); }
    // Goes back to a savepoint and releases it with the next exchange, after
    // the writes queued before: one of them that fails raises there.
    virtual void rollbackToSavepointBeforeNext(const QString& rollback, const QString& release)
    {
        const QString text = rollback + QStringLiteral("; ") + release;
        execScript(text, text);
    }
    // Releases a savepoint with the connection's next exchange, which reads
    // the answers of the writes queued before it: an engine in the process
    // releases it here.
    virtual void releaseSavepointBeforeNext(const QString& release) { execScript(release, release); }
    // Exchanges so far whose answers held an error, raised or (a
    // rollback's) dropped; 0 on an engine in the process, whose errors are
    // all raised by the statement that made them.
    virtual quint64 failedExchanges() const { return 0; }
    // True while the engine has a transaction open on this connection.
    virtual bool inTransaction() const = 0;
    // Runs statements whose rows are read afterwards, in order; an engine
    // with a network between may send them in one exchange.
    virtual void executeTogether(const std::vector<Statement*>& statements)
    {
        for (Statement* s : statements)
            s->execute();
    }
    virtual void clearCache() = 0;
    virtual StatementStats statementStats() = 0;
    // Exchanges with the server so far (each waits for its answers); 0 on
    // an engine in the process.
    virtual quint64 roundTrips() const { return 0; }
    // RID of the last row inserted on this connection, where the engine
    // keeps it (SQLite); 0 otherwise.
    virtual qint64 lastInsertRid() const { return 0; }
    // The engine's own connection object (SQLite's sqlite3*), for the db
    // layer's engine-specific services; nullptr where there is none.
    virtual void* nativeHandle() { return nullptr; }
    // Parsed form of a statement text, cached.
    const ParsedSql& parsed(const QString& sql, const Dialect& d);
    void dropParsedCache() { parsedCache_.clear(); }

private:
    QHash<QString, ParsedSql> parsedCache_;
};

std::unique_ptr<Backend> makeSqliteBackend(const ConnectionSettings& s);
std::unique_ptr<Backend> makePgBackend(const ConnectionSettings& s);

// A RID known already, as an InsertedRid.
std::shared_ptr<InsertedRid> knownRid(qint64 rid);
// Shared by both backends: a column map from names.
QHash<QString, int> buildColumnMap(const Statement& st);
// "YYYY-MM-DD" (anything after the tenth character ignored); invalid when
// the text is not a date.
QDate isoDate(const char* p, qsizetype n);

} // namespace velto::db
