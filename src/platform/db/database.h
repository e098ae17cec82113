#pragma once
// A connection to one database: the data folder's or one company's.

#include "platform/error.h"
#include "platform/db/schema.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velto::db {

class Query;

enum class Engine { SQLite, PostgreSQL };

// Every database error: "<driver message> SQL : <sql>".
class DbError : public velto::Error {
public:
    DbError(const QString& driverMessage, const QString& sql, bool busy = false);
    const QString& driverMessage() const { return driver_; }
    const QString& sql() const { return sql_; }
    // Another connection held what the statement needed past the wait
    // (SQLite "database is locked", a PostgreSQL deadlock or lock timeout):
    // the same work may succeed when tried again.
    bool busy() const { return busy_; }

private:
    QString driver_;
    QString sql_;
    bool busy_ = false;
};

struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    // SQLite: the file, or ":memory:".
    QString path;
    // PostgreSQL. host may be a socket folder.
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
    // PostgreSQL: schema to work in (search_path); empty = default.
    QString schema;
};

class Backend;
class LogCopyBehind;

// SQL differences between the engines, in one place.
class Dialect {
public:
    explicit Dialect(Engine e) : engine_(e) {}
    Engine engine() const { return engine_; }
    // "name" quoted in the case the engine keeps (PostgreSQL folds to lower).
    QString quote(const QString& identifier) const;
    // The real name of the system's "#NAME" per-connection temporary table.
    QString tempName(const QString& hashName) const;
    // " LIMIT n"
    QString limit(int n) const;
    // " FOR UPDATE" on PostgreSQL: the rows read stay locked until the
    // transaction ends, so a count read and raised in it cannot be read by
    // another connection in between. Empty on SQLite, whose transactions
    // (BEGIN IMMEDIATE) already hold the whole file's write lock.
    QString forUpdate() const;
    // The year, month or day (part "YEAR", "MONTH", "DAY") of a date
    // column as an integer expression; stored query conditions need it.
    QString datePart(const char* part, const QString& columnSql) const;
    // Column type text for a column definition.
    QString columnType(const ColumnDef& c) const;

    // Money in SQL. SQLite keeps amounts as binary floating point, so a sum
    // or a computed amount carries noise (0.07 added 10,000 times and taken
    // away again is not 0). Sums and comparisons of amounts go through these:
    //   "SELECT EMPNO FROM PAY GROUP BY EMPNO HAVING " + d.moneySum("AMT") + " <> 0"
    //   "WHERE " + d.moneyValue("GROSS - DEDUCT") + " = :NET"
    // The sum of an amount expression, exact to 4 decimals (NULL when no
    // row has a value).
    QString moneySum(const QString& expr) const;
    // An amount expression rounded to 4 decimals, for comparing.
    QString moneyValue(const QString& expr) const;

private:
    Engine engine_;
};

// Identifiers taken from data (report columns, table names in settings) must
// pass this before they go into SQL text: letters, digits, "_", "#", "$".
bool isSafeIdentifier(const QString& name);
// A column name that the system's tables declare: a safe identifier, or one
// with inner hyphens ("E-MAIL_ADDRESS"). Such a name is always quoted.
bool isSafeColumnName(const QString& name);

// Part of the name of the index SQLite keeps on each self-numbering column
// ("<table>_AIX_<column>"): it belongs to the numbering, not to the table's
// declared indexes, so index rebuilds must leave it in place.
inline constexpr char AutoIncIndexMarker[] = "_AIX_";

// A declared index on a self-numbering column, for tables whose rows are
// looked up by that column alone: PostgreSQL gives an identity column no
// index of its own. It takes the name of SQLite's numbering index, so one
// index serves there, and index rebuilds leave it in place like that one.
inline IndexDef IdentityIndexDef(const QString& column)
{
    return IndexDef(QLatin1String(AutoIncIndexMarker).mid(1) + column, QStringList{column});
}

// What a statement's text tells of a table whose write is held back:
// whether it names the table and, asked only when it does, whether it is a
// plain insert of new rows into it. A statement run again is asked of the
// same few tables, and the search of a long text for a name in any case is
// not cheap.
struct NamedTable {
    QString table;
    bool named = false;
    std::optional<bool> plainInsert;
};

class Database {
public:
    explicit Database(const ConnectionSettings& settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Convenience: an SQLite database on a file (or ":memory:").
    static std::unique_ptr<Database> openSqlite(const QString& path);

    const ConnectionSettings& settings() const { return settings_; }
    Engine engine() const { return dialect_.engine(); }
    const Dialect& dialect() const { return dialect_; }

    // Runs a statement (or several separated by ";") with no parameters and
    // no result. Schema changes made through it clear the statement cache.
    void execScript(const QString& sql);

    // Transactions. Nested begin() becomes a savepoint. On SQLite the
    // outermost one takes the write lock at once, waiting for another
    // connection's write to end (a transaction that read first and wrote
    // later could not wait: SQLite fails its write at once when another
    // connection wrote in between).
    void begin();
    // The outermost transaction of work that writes only this connection's
    // TEMP tables: on SQLite it takes no write lock of the database file
    // (its reads see the file as of the first of them, as a whole), so it
    // neither waits for another user's write nor holds up one. Elsewhere,
    // and nested, as begin().
    void beginLocal();
    // Raises when nothing was committed: PostgreSQL ends a transaction in
    // which a statement failed with a rollback. The transaction is over
    // either way.
    // readsAfter: queries that read, opened after the commit as
    // Query::openTogether opens them; on PostgreSQL the commit goes to the
    // server in their exchange.
    void commit(const std::vector<Query*>& readsAfter = {});
    void rollback();
    // Undoes the innermost level (not the outermost) with the connection's
    // next exchange, which the caller makes at once: a write of the level
    // still waiting for its answer and failing raises there, where a plain
    // rollback drops it.
    void rollbackBeforeNext();
    int transactionDepth() const { return depth_; }
    // Savepoints released with the connection's next exchange instead of an
    // exchange of their own (on PostgreSQL; SQLite releases them at once).
    // An error of a write queued inside a savepoint is then raised by a
    // later exchange, possibly once the savepoint's level is over, or only
    // dropped by a rollback to a later savepoint: only a caller that undoes
    // the whole transaction when failedExchanges() moved may ask for it.
    void releaseSavepointsLater(bool later) { releasesLater_ = later; }
    bool releasesSavepointsLater() const { return releasesLater_; }
    // Exchanges with the server whose answers held an error, whether the
    // error was raised or dropped (0 on SQLite, which raises every error).
    quint64 failedExchanges() const;

    // Planner statistics of the key columns of tables that grew much since
    // they were last gathered (PostgreSQL; SQLite's planner does well
    // enough without).
    // A run that fills empty tables calls it after its first rows: plans
    // made while a table looked empty pick any index, and a lookup through
    // a one-column index slows with every row the run adds.
    // Of `keyedReads`, tables read only through lookups of their keys (the
    // plan of such a lookup stays right however much the table changed),
    // only those whose statistics were never gathered.
    void refreshStatistics(const QStringList& tables, const QStringList& keyedReads = {});

    // Schema.
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    // Columns in table order, without RID; empty when the table is missing.
    // Cached until the next schema change made through this connection.
    const QList<ColumnInfo>& columnInfo(const QString& table);
    // The column shapes this connection holds (as columnInfo read them),
    // for another connection to the same database to take (adoptColumnShapes);
    // temporary tables are left out, being this connection's own.
    QHash<QString, QList<ColumnInfo>> columnShapes() const;
    // Shapes another connection to the same database read, for the tables
    // this one has not read itself: a new connection that takes them asks
    // the catalogue nothing the other one asked already (on PostgreSQL a
    // round trip a table). They are held as its own reads are, until a
    // schema change through this connection.
    void adoptColumnShapes(const QHash<QString, QList<ColumnInfo>>& shapes);
    // Key columns of an index that createTable/createIndexes made; empty
    // when there is none of that name.
    QStringList indexColumns(const QString& table, const QString& index);
    void createTable(const TableDef& def);       // with its indexes
    void createIndexes(const TableDef& def);     // those missing
    void createTempTable(const TableDef& def);   // def.name() is "#NAME"
    void dropTable(const QString& table);        // no error when missing
    void addColumn(const QString& table, const ColumnDef& column);
    // After rows were written with explicit values in an autoincrement
    // column: the next row without a value numbers on from the highest.
    // (SQLite numbers from the highest anyway.)
    void syncAutoIncrement(const QString& table, const QString& column);
    // Drops every cached prepared statement (after schema changes).
    void clearStatementCache();

    // PostgreSQL server administration (connects to the server's "postgres"
    // database with the given settings' credentials).
    static void createPgDatabase(const ConnectionSettings& server, const QString& name);
    static void dropPgDatabase(const ConnectionSettings& server, const QString& name);
    static bool pgDatabaseExists(const ConnectionSettings& server, const QString& name);

    // A named lock of this connection: held until unlock() or until the
    // connection closes, so that a program that ended without unlocking
    // leaves nothing behind. False at once when another connection holds
    // it (or this one does already). PostgreSQL: an advisory lock of the
    // session; SQLite: a lock on a byte of a file beside the database, which
    // the system drops with the file handle (a database in memory has no
    // other connection, so its locks are this connection's alone).
    bool tryLock(const QString& name);
    void unlock(const QString& name);

    Backend& backend() { return *backend_; }
    // The copier that puts this connection's write-ahead log back into the
    // SQLite file behind it, on a thread and connection of its own, made
    // when first asked for; closing the database finishes its copy first.
    LogCopyBehind& logCopyBehind();
    // Exchanges with the server that waited for an answer (PostgreSQL; 0 on
    // SQLite): what a heavy path costs beyond its statements' work.
    quint64 roundTrips() const;

    // Writes made through this connection, in order. Cursors compare them
    // with the moment they read their rows, so that no cursor serves a row
    // that a statement of the same connection changed since.
    quint64 writeSequence() const { return writeSeq_; }
    // The sequence number of the last write to the table (upper-case real
    // name), or of the last write whose table is unknown, whichever is later.
    // A rollback counts as a write to every table.
    quint64 lastWriteTo(const QString& realTable) const;
    // The same, where a rollback counts only for the tables its level wrote
    // (every table when it wrote one whose table is unknown): for a cache
    // that holds the table's rows as read and nothing beside them.
    quint64 lastChangeOf(const QString& realTable) const;
    // The tables (upper-case real names) written after the sequence number;
    // an empty name among them when a write whose table is unknown came
    // after it.
    QStringList tablesWrittenSince(quint64 sequence) const;
    // table empty: any table may have changed (scripts, rollbacks).
    void noteWrite(const QString& realTable);
    // Numbers the outermost transactions of this connection (0: none yet).
    quint64 transactionSerial() const { return txSerial_; }
    // The open transaction has written through this connection.
    bool transactionHasWritten() const { return depth_ > 0 && txWritten_; }
    // SQLite keeps the last inserted rowid, so inserts need no RETURNING.
    bool hasLastInsertRid() const { return engine() == Engine::SQLite; }

    // A write of one row held back inside a transaction, so that a later
    // write of the same row that sets at least its columns takes its place
    // and one statement goes instead of two. It counts as a write to its
    // table when held. Several rows and tables may be held at once: the
    // writes of a table are sent, in the order held, before any statement
    // that names the table; all of them before a statement whose tables
    // the layer cannot tell (scripts), before a savepoint begins and before
    // a commit; a rollback drops them with the level they belong to.
    // Outside a transaction a write is sent at once.
    struct HeldWrite {
        QString table;   // upper-case real name, as statements name it
        QString key;     // the row, as its holder tells rows apart
        QString sql;
        std::vector<std::pair<QString, Value>> binds;
        // A write of the row alone that a plain insert of new rows into the
        // table (INSERT ... VALUES) cannot see: such an insert may go
        // before it.
        bool passesInserts = false;
        // Writes of one row each that may go as one statement: for a count
        // of rows, the statement that makes them all, each row's places
        // named as this write's with the row's number after the name
        // (:AMOUNT0, :RID0, :AMOUNT1, ...). Held writes sent one after
        // another with the same sql and this go as one statement.
        std::function<QString(int)> together = {};
    };
    // A write held of the same row is replaced (the caller took it with
    // takeHeldWrite, or the later write covers it); those of other rows
    // stay held.
    void holdWrite(HeldWrite write);
    // The write held of the row, which is then not sent; nullopt when
    // there is none (it was sent, or none was held).
    std::optional<HeldWrite> takeHeldWrite(const QString& table, const QString& key);
    void sendHeldWrite();
    // What a statement's text tells of the tables asked so far (see
    // NamedTable); its holder keeps it while the text stays the same.
    using NamedTables = std::vector<NamedTable>;
    // Called before a statement of the connection runs.
    void beforeStatement(const QString& sql, NamedTables* named = nullptr)
    {
        if (!held_.empty())
            sendHeldWritesSeenBy(sql, named);
    }

private:
    void begin(bool local);
    static bool isPlainInsertInto(const QString& sql, const QString& table);
    // Sends the held writes that the statement may see (those of the
    // tables it names), in the order held; the others, of other tables,
    // stay held.
    void sendHeldWritesSeenBy(const QString& sql, NamedTables* named);
    // In the order given; a run of writes that may go together goes as one
    // statement.
    void sendAll(const std::vector<HeldWrite>& writes);
    void send(const HeldWrite& w);
    void sendTogether(const HeldWrite* first, int count);
    ConnectionSettings settings_;
    Dialect dialect_;
    std::unique_ptr<Backend> backend_;
    int depth_ = 0;
    // Where each open level (the transaction, then its savepoints) began:
    // the schema-change sequence number, so that a rollback tells whether
    // it undid a schema change.
    struct Level {
        quint64 schemaSeq = 0;
        quint64 writeSeq = 0;   // the connection's writes when the level began
    };
    QList<Level> levels_;
    quint64 schemaSeq_ = 0;   // schema changes (clearStatementCache) through this connection
    void noteUndone(const std::optional<Level>& level);
    QHash<QString, QList<ColumnInfo>> columnCache_;
    quint64 writeSeq_ = 0;
    quint64 txSerial_ = 0;
    bool txWritten_ = false;
    quint64 anyTableSeq_ = 0;
    quint64 undoSeq_ = 0;   // the last rollback (what names no table counts it as a write)
    QHash<QString, quint64> tableSeq_;
    QHash<QString, qint64> locks_;   // name -> key, held by this connection
    int lockFile_ = -1;              // SQLite: the file the locks are taken on
    std::vector<HeldWrite> held_;
    bool releasesLater_ = false;
    std::unique_ptr<LogCopyBehind> logCopyBehind_;
};

// Rolls back unless commit() was called. Nested ones become savepoints.
class Transaction {
public:
    explicit Transaction(Database& db);
    // Work that writes only TEMP tables (Database::beginLocal).
    struct Local {};
    Transaction(Database& db, Local);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // Commits, then opens the reading queries (in one exchange on
    // PostgreSQL).
    void commitWith(const std::vector<Query*>& reads);

private:
    Database& db_;
    bool done_ = false;
};

} // namespace velto::db
