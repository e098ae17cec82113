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

} // namespace velto::db
