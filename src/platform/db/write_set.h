#pragma once
// SQLite has one writer per database file. Work that reads much and writes
// little per unit (a pay run's employees) can still be computed on several
// threads: each computes on a private copy of the database in memory, the
// rows each unit changed there are taken as a write set, and the one
// connection on the file applies the write sets, in the units' order, with
// prepared statements. Nothing of it on PostgreSQL, whose connections write
// side by side.

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace velto::db {

class Database;

// A copy of an SQLite database's own tables (not its temporary ones) in
// memory, as the source's connection reads them now. The source must have
// no transaction open.
std::unique_ptr<Database> CopyIntoMemory(Database& source);

// About the memory a copy of the SQLite database's own tables takes while
// a run computes on it: twice its pages in use (measured: the rows its
// employees write there and the pages' own keeping).
qint64 CopyMemoryBytes(Database& source);

// The rows one unit of work changed on a copy: each row's net change
// (inserted, changed or deleted), with its values. Cheap to copy.
class WriteSet {
public:
    WriteSet();
    ~WriteSet();
    WriteSet(const WriteSet&);
    WriteSet& operator=(const WriteSet&);
    WriteSet(WriteSet&&) noexcept;
    WriteSet& operator=(WriteSet&&) noexcept;
    bool isEmpty() const;
    // Rows inserted, changed, deleted.
    int insertions() const;
    int changes() const;
    int deletions() const;

    struct Data;

private:
    friend class WriteRecorder;
    friend class WriteSetApplier;
    std::shared_ptr<const Data> d_;
};

// A number that changes whenever another connection commits to the
// database (SQLite's data version): a copy taken when it read one value
// holds what the database holds while it reads the same.
qint64 OthersCommitVersion(Database& db);

// Watches the rows an SQLite connection changes in its own tables. What it
// gives is the net change since it began: a row inserted and then changed
// is one insert, a change rolled back is none.
class WriteRecorder {
public:
    // left: upper-case names of tables whose changes are not recorded.
    WriteRecorder(Database& db, const QSet<QString>& left);
    ~WriteRecorder();
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    // The changes since the recorder began, or since the last take; the
    // recording starts again from here. Raises when they change a row that
    // an earlier take gave as inserted: the writer numbers those rows
    // itself, so such a change could not be told where to go.
    WriteSet take();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Applies write sets that a WriteRecorder took on a copy of the writer's
// database, through the writer's connection, in its open transaction:
// deletions, then changes, then insertions. A row the copy inserted takes
// the writer's next RID (the insertions of a set go in the order the copy
// numbered them), and a self-numbering column takes the writer's next
// number, as if the writer had inserted the rows itself. Rows deleted or
// changed are found by RID: they were in the database when the copy was
// made.
class WriteSetApplier {
public:
    explicit WriteSetApplier(Database& writer);
    ~WriteSetApplier();
    WriteSetApplier(const WriteSetApplier&) = delete;
    WriteSetApplier& operator=(const WriteSetApplier&) = delete;

    // In the writer's open transaction, after whatever is queued. A
    // failure may leave part of the set written, part of one statement's
    // rows included: the caller rolls the transaction back. (A savepoint a
    // set would copy every page the set touches first.)
    void apply(const WriteSet& writes);

    // As apply, except that the set's insertions may wait to go in with
    // those of the sets queued after it, many rows of a table a statement:
    // every table ends as apply of each set in turn leaves it (the same
    // RIDs and numbers), as each table's rows still go in in the sets'
    // order and a set's deletions and changes of a table come after the
    // rows queued before it for that table. A failure, here or in flush,
    // may come from any set queued since the last flush, and drops what is
    // queued: the caller rolls the transaction back and applies the sets
    // again one at a time.
    void queue(const WriteSet& writes);
    // Writes every insertion queued.
    void flush();
    bool hasQueued() const;

    // Makes ready, before the first set comes, what writing the tables'
    // rows takes: their columns and numbering, and the statements queue
    // and flush write them with, the largest first. Tables the database
    // does not hold are passed over, and what cannot be made here is made
    // when first needed (and raises there). It may run on a thread of its
    // own while nothing else uses the writer's connection; it stops
    // between two statements once `stop` is set.
    void prepare(const QStringList& tables, const std::atomic<bool>& stop);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velto::db
