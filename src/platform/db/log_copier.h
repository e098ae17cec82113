#pragma once
// While one connection writes many batches into an SQLite file (a pay run),
// the pages its commits leave in the write-ahead log are copied back into
// the database file by the database's own copier (its thread and
// connection), instead of by the writer: the commit that fills the log
// would otherwise stop the writer for the whole copy. Nothing on PostgreSQL
// or an in-memory database.

#include <memory>

namespace velto::db {

class Database;
struct ConnectionSettings;

// The log pages at which an SQLite connection copies the log back itself:
// a run's pages are copied once per many batches instead of every few.
inline constexpr int kSqliteOwnCopyPages = 16384;

class LogCopyBehind;

class LogCopier {
public:
    // Takes the copying from the writer for the copier's life.
    explicit LogCopier(Database& writer);
    // Gives the writer back its own copying, and copies what is left: by
    // the time it returns, unless copyBehindAtEnd.
    ~LogCopier();
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // After each of the writer's commits: the copy runs behind it.
    void committed();
    // The end does not wait for the last copy, which goes on behind the
    // writer's caller: the copy of a log the writer found long, or of its
    // last batches, need not be in the writer's time.
    void copyBehindAtEnd() { copyBehind_ = true; }
    // Whether the copying runs apart from the writer (false on PostgreSQL
    // or an in-memory database).
    bool active() const { return behind_ != nullptr; }
    // Copies finished since the copier began, for tests.
    int copies() const;

private:
    Database& writer_;
    LogCopyBehind* behind_ = nullptr;
    int copiesBefore_ = 0;
    bool copyBehind_ = false;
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
    // the one under way; the call returns at once (the copier's connection
    // opens on its thread). False when the copier cannot copy (no log, or
    // its connection could not open): then the log is the caller's to copy.
    bool start();
    // While held no copy begins (one asked for waits for the last release):
    // readers of the file past their snapshot's log (overlays) see nothing
    // of the file change but what their snapshot reads from the log. A copy
    // under way is stopped and waited for first, so that none copies a
    // commit made after the hold.
    void hold();
    void release();
    // Until no copy runs, nor waits to begin with nothing holding it; the
    // writer's copying handed over (handOver) is its own again after it.
    void wait();
    // As start, for the log of the writer's connection (its database's),
    // and the writer gets its own copying back at `pages` log pages, except
    // that its commits leave the log to the copier while the copier has a
    // copy to make or makes it: the first commit after a long run's end
    // would otherwise copy the whole log itself, in its caller's time,
    // before the copier's thread began. False as start: then nothing is
    // handed over and the writer's copying is plainly back.
    bool handOver(Database& writer, int pages);
    // The writer's copying as handOver left it, back at once: before its
    // setting is read or changed (while handed over, PRAGMA
    // wal_autocheckpoint reads 0). On the writer's thread, as handOver.
    void takeBack();
    // Copies finished, for tests.
    int copies() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace velto::db
