#pragma once
// SQL with :NAME parameters, always bound. "[NAME]" is a quoted identifier
// and "#NAME" a per-connection temporary table, on either engine.

#include "platform/db/value.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace velto::db {

class Database;
class Statement;
struct NamedTable;

// The RID an insert gave its row: known at once where the connection keeps
// the last one (SQLite); on PostgreSQL the insert asks for it (RETURNING
// RID) and, inside a transaction, its answer comes with the connection's
// next exchange instead of one of its own.
class InsertedRid {
public:
    virtual ~InsertedRid() = default;
    // Waits for the answer when it has not come yet; raises when the
    // insert failed. (A rollback since does not take the RID back: a
    // holder of the row checks its transaction.)
    virtual qint64 value() = 0;
    // Whether value() would wait for nothing.
    virtual bool told() const = 0;
};

// The typed getters shared by Query and Table. Column names are
// case-insensitive; an unknown column raises DbError.
class Record {
public:
    virtual ~Record() = default;
    virtual Value value(const QString& column) const = 0;

    QString text(const QString& c) const { return value(c).asString(); }
    Money money(const QString& c) const { return value(c).asMoney(); }
    qint64 integer(const QString& c) const { return value(c).asInt(); }
    double dbl(const QString& c) const { return value(c).asDouble(); }
    QDate date(const QString& c) const { return value(c).asDate(); }
    QTime time(const QString& c) const { return value(c).asTime(); }
    bool boolean(const QString& c) const { return value(c).asBool(); }
    // A "T"/"F" flag column: true only for "T".
    bool flag(const QString& c) const { return value(c).isT(); }
    QByteArray blob(const QString& c) const { return value(c).asBlob(); }
    bool isNull(const QString& c) const { return value(c).isNull(); }
};

// What became of a write sent ahead of the connection's next exchange
// (Query::writeAhead): told once that exchange was read, failed when the
// write did not run.
struct AheadWrite {
    bool told = false;
    bool failed = false;
};

class Query : public Record {
public:
    explicit Query(Database& db, const QString& sql = QString());
    ~Query() override;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql);   // closes and clears the bindings
    const QString& sql() const { return sql_; }
    Database& database() const { return db_; }

    // name without the colon
    Query& bind(const QString& name, const Value& v);
    void clearBindings();
    QStringList parameterNames() const;

    // Runs a statement; rows it returns are dropped.
    void exec();
    // Runs a query and stands on its first row (eof() when there is none).
    void open();
    // Runs an INSERT of one row and tells its RID (see InsertedRid). Its
    // text ends with returningRid(): the RETURNING RID the engine needs.
    std::shared_ptr<InsertedRid> execInsert();
    static QString returningRid(const Database& db);
    // Sends a read with the connection's next exchange (PostgreSQL, inside
    // a transaction), which someone makes anyway: takeAhead() then stands
    // on its first row as open() would, waiting for that exchange only when
    // it has not come yet. What the read sees is the database as it stood
    // when it was sent. Elsewhere takeAhead() reads.
    void openAhead();
    void takeAhead();
    // openAhead() sent the statement to go with the next exchange (else
    // takeAhead() runs it then).
    bool sentAhead() const { return ahead_; }
    // Opens several queries that read (no writes but, inside a
    // transaction, one whose rows come back by RETURNING), each standing
    // on its first row afterwards as open() leaves it; on PostgreSQL they
    // go to the server in one exchange, with any writes queued before them.
    static void openTogether(const std::vector<Query*>& queries);
    // Moves to the next row; false (and eof()) past the last.
    bool next();
    bool eof() const { return eof_; }
    bool isOpen() const { return open_; }
    void close();
    // Rows the last exec() changed (may wait for a queued write's answer).
    int rowsAffected() const;

    Value value(const QString& column) const override;
    Value value(int index) const;
    // The bytes of a plain text column of the current row as the engine
    // holds them (UTF-8, what value() decodes), valid until the next row:
    // a loop over many rows compares them without decoding each. False
    // for NULL and for any other column (read value()).
    bool rawText(int index, QByteArrayView& out) const;
    int columnCount() const;
    QStringList columnNames() const;   // as the engine reports them
    bool hasColumn(const QString& column) const;

    // One value of the first row of the first column, or NULL when none.
    static Value scalar(Database& db, const QString& sql,
                        std::initializer_list<std::pair<QString, Value>> params = {});
    // Runs one statement with parameters; returns rows affected.
    static int run(Database& db, const QString& sql,
                   std::initializer_list<std::pair<QString, Value>> params = {});
    // Runs one write whose row count nobody needs: inside a transaction on
    // PostgreSQL it goes with the next statement that waits for an answer
    // (its error is raised there, at the latest by the commit).
    static void write(Database& db, const QString& sql,
                      std::initializer_list<std::pair<QString, Value>> params = {});
    // Runs one write whose row count nobody needs and that commits on its
    // own: outside a transaction on PostgreSQL it goes out at once and its
    // answer comes with the connection's next exchange, which raises its
    // error. Nothing sent after it commits before that answer is read (a
    // write or a commit waits for it first); an error that a rollback's
    // exchange passed over is raised by the connection's next statement.
    // Elsewhere it runs at once, as run() does.
    static std::shared_ptr<const AheadWrite> writeAhead(Database& db, const QString& sql,
                                                        std::initializer_list<std::pair<QString, Value>> params = {});

private:
    void prepare();
    void bindAll();
    void execute(bool wantRows);
    int columnIndex(const QString& column) const;

    Database& db_;
    QString sql_;
    // The bound values by upper-case name, in the order first bound. A
    // statement is bound in the same order run after run: a search starts
    // after the last name found, so it mostly compares one name (a pay run
    // binds some five hundred values an employee).
    std::vector<std::pair<QString, Value>> binds_;
    mutable size_t bindHint_ = 0;
    const Value* boundValue(const QString& name) const;
    Value* boundSlot(QStringView name);
    std::unique_ptr<Statement> stmt_;
    // What the text tells of the tables of writes held back (see
    // Database::beforeStatement); cleared with the text.
    std::vector<NamedTable> namedTables_;
    bool open_ = false;
    bool eof_ = true;
    // The open statement's column count, taken when it ran: value(int)
    // checks every index of every row against it.
    int columns_ = 0;
    mutable int rowsAffected_ = 0;
    bool ahead_ = false; // openAhead() waits for takeAhead()
};

} // namespace velto::db
