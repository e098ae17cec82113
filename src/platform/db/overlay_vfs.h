#pragma once
// A connection to an SQLite file that reads the file itself and keeps every
// page it writes to itself, in memory: a pay run's workers compute on the
// file the run's connection writes through, each at the cost of the pages
// it changes, instead of a whole copy of the database each.
//
// Such a connection reads the database as a snapshot of the file and its
// write-ahead log holds it (the pages of the log's last commit then from
// the log, the rest from the file), or as the file alone holds it; nothing
// may copy the log into the file while it reads, as the pages it reads from
// the file would change under it. Its own log, journals and temporary
// files are in memory and its locks are nobody else's business: no other
// connection ever sees what it writes.

#include <QtGlobal>

#include <functional>
#include <memory>

struct sqlite3;

namespace velto::db {

class Database;
struct ConnectionSettings;

// The database an SQLite file and its write-ahead log hold at one moment:
// the pages of the log's last commit, found in the log.
struct LogSnapshot;

// The database's snapshot now, taken outside any transaction of db's. Null
// when the database is not a file with a log, or its log cannot be read.
// earlier: a snapshot of the same log taken before, whose frames are not
// read again while the log was not written again from its start since.
std::shared_ptr<const LogSnapshot> TakeLogSnapshot(Database& db,
                                                   const std::shared_ptr<const LogSnapshot>& earlier = nullptr);

// The same, in two halves: what the snapshot needs of the connection, taken
// now on the connection's thread, and the reading of the log, which the
// function returned does on any thread, as often as called. Empty when the
// database is not a file with a log.
std::function<std::shared_ptr<const LogSnapshot>()> LogSnapshotReader(Database& db);

// A connection through the overlay to the SQLite file of the settings (a
// file, not a database in memory): to the file alone, or to the database
// as the snapshot holds it. Its page cache is smaller than
// an ordinary connection's: the pages it reads stay in the system's file
// cache, shared by every such connection.
std::unique_ptr<Database> OpenOverlay(const ConnectionSettings& file,
                                      const std::shared_ptr<const LogSnapshot>& log = nullptr);

// Whether a connection was opened by OpenOverlay.
bool IsOverlay(Database& db);

// The memory an overlay connection holds for what it wrote: the pages it
// changed and its own log. 0 for any other connection.
qint64 OverlayBytes(Database& db);

// Copies the whole write-ahead log of an SQLite file into the file, without
// waiting on anyone: true when every committed page is in the file now,
// false when a reader of an older state or another writer kept some in
// the log (or the database is not a file with a log).
bool CopyWholeLogIntoFile(Database& db);

// For as long as overlays read the file: the writer copies none of its log
// into the file by itself (its later commits stay in the log, past the
// snapshot the overlays read), nor does the database's copier
// (Database::logCopyBehind), and the snapshot is taken when the copying
// stops. At the end the writer's own copying is as it was, and the log is
// copied in when the writer's last commit would have copied it by itself:
// there, or behind the writer (copyBehindAtEnd). Whoever else copies the
// log is the caller's to keep away.
class LogKeptFromFile {
public:
    // earlier: as TakeLogSnapshot's.
    explicit LogKeptFromFile(Database& writer, const std::shared_ptr<const LogSnapshot>& earlier = nullptr);
    ~LogKeptFromFile();
    LogKeptFromFile(const LogKeptFromFile&) = delete;
    LogKeptFromFile& operator=(const LogKeptFromFile&) = delete;

    // The database when the copying stopped, for the overlays to open on;
    // null when it cannot be read.
    const std::shared_ptr<const LogSnapshot>& snapshot() const { return snapshot_; }
    // The log the end would copy is left to the database's copier: the
    // end returns without waiting for it.
    void copyBehindAtEnd() { copyBehind_ = true; }

private:
    static int logged(void* self, sqlite3* db, const char* schema, int pages);

    Database& writer_;
    qint64 ownCopyPages_ = 0;
    qint64 pagesInLog_ = 0;    // after the writer's last commit
    bool copyBehind_ = false;
    std::shared_ptr<const LogSnapshot> snapshot_;
};

} // namespace velto::db
