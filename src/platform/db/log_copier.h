#pragma once
// While one connection writes many batches into an SQLite file (a pay run),
// the pages its commits leave in the write-ahead log are copied back into
// the database file by a thread of their own, on a connection of their own,
// instead of by the writer: the commit that fills the log would otherwise
// stop the writer for the whole copy. Nothing on PostgreSQL or an in-memory
// database.

#include <memory>

namespace velto::db {

class Database;
struct ConnectionSettings;

// The log pages at which an SQLite connection copies the log back itself:
// a run's pages are copied once per many batches instead of every few.
inline constexpr int kSqliteOwnCopyPages = 16384;

class LogCopier {
public:
    // Takes the copying from the writer for the copier's life.
    explicit LogCopier(Database& writer);
    // Copies what is left and gives the writer back its own copying.
    ~LogCopier();
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // After each of the writer's commits: the copy runs behind it.
    void committed();
    // Whether the copying runs apart from the writer (false on PostgreSQL,
    // an in-memory database, or when the second connection cannot open).
    bool active() const { return bool(worker_); }
    // Copies the copier finished, for tests.
    int copies() const;

private:
    struct Worker;
    Database& writer_;
    std::unique_ptr<Worker> worker_;
};

// A database's own copier (Database::logCopyBehind): the log a long run
// left goes back into the file after the run has returned, not before. It
// copies as PASSIVE does, so it never waits on another connection's read or
// write, nor makes one wait; until it is done the log holds what the file
// does not, as after any commit. Nothing on PostgreSQL or an in-memory
// database.
class LogCopyBehind {
public:
    explicit LogCopyBehind(const ConnectionSettings& settings);
    // Finishes the copy under way, or waiting, before its database closes.
    ~LogCopyBehind();
    LogCopyBehind(const LogCopyBehind&) = delete;
    LogCopyBehind& operator=(const LogCopyBehind&) = delete;

    // A copy of the whole log as it is now, on the copier's thread, after
    // the one under way; the call returns at once. False when the copier
    // cannot copy (no log, or its connection cannot open): then the log is
    // the caller's to copy.
    bool start();
    // While held no copy begins (one asked for waits for the last release):
    // readers of the file past their snapshot's log (overlays) see nothing
    // of the file change but what their snapshot reads from the log. A copy
    // under way is stopped and waited for first, so that none copies a
    // commit made after the hold.
    void hold();
    void release();
    // Until no copy runs, nor waits to begin with nothing holding it.
    void wait();
    // Copies finished, for tests.
    int copies() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace velto::db
