#pragma once
// A connection to an SQLite file that reads the file itself and keeps every
// page it writes to itself, in memory: a pay run's workers compute on the
// file the run's connection writes through, each at the cost of the pages
// it changes, instead of a whole copy of the database each.
//
// Such a connection reads the database file only, never its write-ahead
// log: what it reads is what the file holds, so the log must be all in the
// file before it opens (CopyWholeLogIntoFile) and nothing may copy the log
// back into the file while it reads. Its own log, journals and temporary
// files are in memory and its locks are nobody else's business: no other
// connection ever sees what it writes.

#include <QtGlobal>

#include <memory>

struct sqlite3;

namespace velto::db {

class Database;
struct ConnectionSettings;

// A connection through the overlay to the SQLite file of the settings (a
// file, not a database in memory). Its page cache is smaller than
// an ordinary connection's: the pages it reads stay in the system's file
// cache, shared by every such connection.
std::unique_ptr<Database> OpenOverlay(const ConnectionSettings& file);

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
// into the file by itself (its commits stay in the log, where the overlays
// do not look), after the whole log was copied in. At the end the writer's
// own copying is as it was, and the log is copied in when the writer's last
// commit would have copied it by itself. Whoever else copies the log is the
// caller's to keep away.
class LogKeptFromFile {
public:
    explicit LogKeptFromFile(Database& writer);
    ~LogKeptFromFile();
    LogKeptFromFile(const LogKeptFromFile&) = delete;
    LogKeptFromFile& operator=(const LogKeptFromFile&) = delete;

    // Whether the file held everything committed when the copying stopped:
    // if not, overlays would read an older database.
    bool fileComplete() const { return complete_; }

private:
    static int logged(void* self, sqlite3* db, const char* schema, int pages);

    Database& writer_;
    qint64 ownCopyPages_ = 0;
    qint64 pagesInLog_ = 0;    // after the writer's last commit
    bool complete_ = false;
};

} // namespace velto::db
