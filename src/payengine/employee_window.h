#pragma once
// Rows of the employees a run takes next, read for several of them by one
// statement. On a database server each read of an employee's own rows is a
// round trip; the loop takes the employees in a known order, so a statement
// can read the rows of the next few at once and serve them one by one.

#include "payengine/run_setup.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
class Query;
class Value;
}

namespace velto::payrun {

class WindowedStatement;
class WindowReadGroup;

// A pay record whose rows in some tables its caller knows to be none when
// the computation of its employee starts (the pay-record editor, which
// holds the record it wrote): a statement that reads only that record's
// rows of those tables finds nothing without asking.
struct KnownEmptyRecord {
    QString period;
    QString cycle;
    QStringList tables;   // real names, upper case
};

// Whether another connection committed to the database between two
// transactions of this one (SQLite's data version, which moves with every
// commit of another connection to the file and never with this one's).
// Read once per transaction: inside one the engine shows one state of the
// file (the transaction's read lock, or its write lock), so the mark read
// anywhere in it holds for every row it reads.
class OthersCommits {
public:
    explicit OthersCommits(db::Database& db) : db_(db) {}
    // The mark of the open transaction; none outside a transaction and on
    // PostgreSQL (whose rows carry no such mark: a row read earlier would
    // need its version checked, which costs the exchange it would save).
    std::optional<qint64> mark();

private:
    db::Database& db_;
    quint64 serial_ = 0;
    qint64 mark_ = 0;
};

// The employees of the run's loop, in the order it takes them, and the one
// being computed. Without a list (a single computation, the time-clock
// loop) every employee is read alone.
struct EmployeeWindow {
    const QStringList* codes = nullptr;
    int index = -1;
    // The connection's write sequence when the loop took this employee;
    // 0 (not told): any write may be his.
    quint64 startWrites = 0;
    // Where the transaction that reads the window ends (the run's batch):
    // what is read is good only until its commit, so employees from here
    // on are not read ahead. -1: the list's end.
    int end = -1;
    // The statements read for the same employees (the loop's): on a server
    // one that must read reads the others that must too in its exchange.
    WindowReadGroup* group = nullptr;
    // The employee's record known to hold no rows in some tables, as of
    // startWrites (a window of one employee only); nullptr: none known.
    const KnownEmptyRecord* emptyRecord = nullptr;
    // Rows read for the employee in an earlier transaction of the
    // connection may serve this one, while no other connection committed
    // since (the mark is the same) and this one changed none of the
    // statement's tables (a window of one employee only: a record computed
    // again, whose master rows would otherwise be read afresh each time).
    OthersCommits* othersCommits = nullptr;

    bool serves(const QString& code) const
    {
        return codes && index >= 0 && index < codes->size() && codes->at(index) == code;
    }
};

// How a windowed statement treats the rows it reads.
struct WindowOptions {
    WindowOptions(int width = 48, bool shareLock = false, bool ownRowsOnly = false, bool recordRows = false)
        : width(width), shareLock(shareLock), ownRowsOnly(ownRowsOnly), recordRows(recordRows)
    {
    }
    int width;
    // Master rows the employee is paid from: on PostgreSQL the statement
    // takes a share lock on them, so that no other user changes them
    // between the read and the commit of the transaction that read them
    // (the run's batch). Another user's change waits for that commit, or
    // the rows are read as it left them.
    bool shareLock;
    // The loop writes rows of the statement's tables only for the employee
    // it computes (his pay rows): such a write drops what was read for the
    // employees up to that one and keeps the rows of the employees ahead.
    // Otherwise any write to one of the tables reads the window again.
    bool ownRowsOnly;
    // The statement reads the employee's rows of one pay record only, the
    // record of the period and cycle bound as :PERIOD and :CYCLE: when the
    // window knows that record holds none in each of its tables
    // (EmployeeWindow::emptyRecord) and nothing wrote them since, it is
    // served none without a read.
    bool recordRows;
};

// The windowed statements one loop has read, so that on a database server
// a statement that must read a window takes the others that must read it
// too (their rows are gone stale or were never read for it) into the same
// exchange: an employee computed alone (a record recalculated, an import's
// row) otherwise pays an exchange for each table of his. Each statement's
// own rule of when its rows are stale still holds for what it was given:
// rows read early and written since are read again when asked for.
class WindowReadGroup {
public:
    WindowReadGroup() = default;
    ~WindowReadGroup();
    WindowReadGroup(const WindowReadGroup&) = delete;
    WindowReadGroup& operator=(const WindowReadGroup&) = delete;

private:
    friend class WindowedStatement;
    std::vector<WindowedStatement*> members_;
};

// One employee-keyed statement read a window of employees at a time.
// The statement's text holds "IN (:WINDOW)" where it tests the employee
// code, or joins ":WINDOW_ROWS W" (a one-column table of the codes, the
// column named column1 on both engines) on it, and selects that code
// under keyColumn. The join is for a table with another index on a
// range the statement tests too (a period): a server's plan made once
// for every window of codes may take that index for the IN list and
// scan all the employees' rows of the range, where the join looks up
// each code by the employee's key. The rows served for an
// employee are those the statement would read for that employee alone, in
// its order: the window is read again when one of `tables` (the real
// tables the statement reads, upper case) was written through the
// connection since (but see ownRowsOnly), after a rollback, when the
// outermost transaction changed (but see EmployeeWindow::othersCommits), or
// when a bound parameter changed. An
// employee outside the window is read alone.
// A statement may also test the code against ":FIRST_OF_WINDOW" and
// ":LAST_OF_WINDOW", the lowest and highest code of the window in the
// database's byte order: beside the IN list such a range keeps a plan from
// reading the period's rows of every employee, which grow as the run goes,
// where it takes the index for the range rather than a lookup per code.
// WindowCodeRange gives that test ("<column> within the range AND ") on
// PostgreSQL; SQLite looks each listed code up by his key whatever the
// table holds, and is given nothing.
QString WindowCodeRange(const db::Database& db, const QString& column);

class WindowedStatement {
public:
    WindowedStatement(db::Database& db, const QString& sql, const QString& keyColumn, const QStringList& tables,
                      const WindowOptions& options);
    virtual ~WindowedStatement();
    WindowedStatement(const WindowedStatement&) = delete;
    WindowedStatement& operator=(const WindowedStatement&) = delete;

    // A parameter of the statement other than the window.
    WindowedStatement& bind(const QString& name, const db::Value& value);
    // Whatever was read is read again (a write the table sequence cannot
    // tell apart, such as another cycle's row of a table the run writes).
    void forget() { valid_ = false; }
    // Statements run so far (the window's and the lone reads).
    int reads() const { return reads_; }

    // Makes ready, as rowsOf() would, the window's rows of several
    // statements that the employee is about to ask: those that must read
    // go to the server together (one exchange on PostgreSQL). An employee
    // the window does not serve is left to read alone at his ask.
    static void prepareTogether(const std::vector<WindowedStatement*>& statements, const EmployeeWindow& window,
                                const QString& code);

protected:
    // Makes the rows of the employee ready: true when they are the
    // window's (rowsFor), false when they were read alone (rowsAlone).
    bool prepare(const EmployeeWindow& window, const QString& code);

    // Called for each row read, with the row's employee code.
    virtual void startRows(const db::Query& q) = 0;
    virtual void takeRow(const QString& key, const db::Query& q, bool alone) = 0;
    virtual void dropRows(const QString& key) = 0;
    virtual void clearRows(bool alone) = 0;

private:
    friend class WindowReadGroup;
    enum class Freshness { Stale, Kept, Trimmed };
    Freshness freshness() const;
    // Stale rows read in an earlier transaction that still hold (see
    // EmployeeWindow::othersCommits), taken as read now.
    bool keptFromEarlier(const EmployeeWindow& window);
    // The employee's rows read by the one-place statement, kept apart from the window's.
    void readAlone(const QString& code);
    // The rows of an open query taken as read.
    void take(db::Query& q, bool alone);
    void noteRead();
    // Whether the window's rows must be read for the employee (rows the
    // loop's own writes made stale are dropped first).
    bool mustRead(const EmployeeWindow& window, const QString& code);
    // Whether the window tells the employee's rows are none (recordRows).
    bool knownEmpty(const EmployeeWindow& window, const QString& code) const;
    // mustRead, where rows the window tells are none are held as read
    // instead.
    bool needsRead(const EmployeeWindow& window, const QString& code);
    // The window's codes from the employee on, held as the next read's.
    QStringList takeWindow(const EmployeeWindow& window);
    // The statement bound for the window's codes, ready to open.
    db::Query& bound(const QStringList& codes);
    void join(WindowReadGroup* group);
    // Opens the statements bound for their windows (one exchange on a
    // server) and takes their rows.
    // mark: the open transaction's, when the rows may serve a later one.
    static void readTogether(const std::vector<WindowedStatement*>& reading, const std::vector<db::Query*>& queries,
                             std::optional<qint64> mark);
    static std::optional<qint64> markOf(const EmployeeWindow& window);

    db::Database& db_;
    QString keyColumn_;
    QStringList tables_;
    int width_;
    bool ownRowsOnly_;
    bool recordRows_;
    std::unique_ptr<db::Query> many_;
    std::unique_ptr<db::Query> one_;
    QHash<QString, db::Value> params_;
    // The window's parameter names (W0, W1 ...), made once: every read binds them.
    QStringList windowNames_;
    // The window's codes go to the server as one array (see serverWindowSqlOf).
    bool codesAsArray_ = false;
    // The statement tests the window's range of codes too.
    bool ranged_ = false;
    // The window's codes in loop order, and the first of them still held.
    QStringList covered_;
    int coveredFrom_ = 0;
    QSet<QString> held_;
    QList<quint64> seen_;
    quint64 seenAny_ = 0;
    quint64 transaction_ = 0;
    // lastChangeOf each table at the read (a rollback counts only for the
    // tables its level wrote), and the others' commit mark of the
    // transaction that read the rows, when they may serve a later one.
    QList<quint64> changed_;
    std::optional<qint64> readMark_;
    bool valid_ = false;
    int reads_ = 0;
    WindowReadGroup* group_ = nullptr;
};

// The rows of a windowed statement as `Row`, made once per row read.
template <class Row>
class WindowedReader : public WindowedStatement {
public:
    // make: the row from the statement's current row; start (optional):
    // called once per statement run, before its first row.
    using Make = std::function<Row(const db::Query&)>;
    using Start = std::function<void(const db::Query&)>;

    WindowedReader(db::Database& db, const QString& sql, const QString& keyColumn, const QStringList& tables,
                   Make make, const WindowOptions& options = {}, Start start = {})
        : WindowedStatement(db, sql, keyColumn, tables, options), make_(std::move(make)), start_(std::move(start))
    {
    }

    // The employee's rows; valid until the next call.
    const QList<Row>& rowsOf(const EmployeeWindow& window, const QString& code)
    {
        if (!prepare(window, code))
            return alone_;
        const auto it = rows_.constFind(code);
        return it == rows_.constEnd() ? none_ : *it;
    }

protected:
    void startRows(const db::Query& q) override
    {
        if (start_)
            start_(q);
    }
    void takeRow(const QString& key, const db::Query& q, bool alone) override
    {
        if (alone) {
            alone_.append(make_(q));
            return;
        }
        // The rows come by employee: a row of the same employee as the one
        // before goes to the same list without looking the key up again (a
        // calendar gives each employee some sixty rows).
        if (!last_ || key != lastKey_) {
            last_ = &rows_[key];
            lastKey_ = key;
        }
        last_->append(make_(q));
    }
    void dropRows(const QString& key) override
    {
        last_ = nullptr;
        rows_.remove(key);
    }
    void clearRows(bool alone) override
    {
        if (alone) {
            alone_.clear();
            return;
        }
        last_ = nullptr;
        rows_.clear();
    }

private:
    Make make_;
    Start start_;
    QHash<QString, QList<Row>> rows_;
    // The list the last row went to (a new key may move the others).
    QList<Row>* last_ = nullptr;
    QString lastKey_;
    QList<Row> alone_;
    const QList<Row> none_;
};

// Whole rows, every column by name.
class WindowedRows : public WindowedReader<SetupRow> {
public:
    WindowedRows(db::Database& db, const QString& sql, const QString& keyColumn, const QStringList& tables,
                 const WindowOptions& options = {});

private:
    std::shared_ptr<const SetupRow::ColumnIndex> index_;
    QStringList indexNames_;
};

} // namespace velto::payrun
