#include "platform/db/log_copier.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velto::db {

namespace {

// What the writer copies by itself at a commit when the log holds this many
// pages: its ordinary setting, and while a copier runs a backstop far above
// what the copier leaves, so that the log cannot grow without bound when
// the copy falls behind (a reader holding an old snapshot).
QString copyingAt(int pages)
{
    return QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(pages);
}

} // namespace

LogCopier::LogCopier(Database& writer)
    : writer_(writer)
{
    const ConnectionSettings& s = writer.settings();
    if (s.engine != Engine::SQLite || s.path.isEmpty() || s.path == QLatin1String(":memory:"))
        return;
    behind_ = &writer.logCopyBehind();
    behind_->takeBack();
    copiesBefore_ = behind_->copies();
    writer_.execScript(copyingAt(4 * kSqliteOwnCopyPages));
}

LogCopier::~LogCopier()
{
    if (!behind_) return;
    try {
        writer_.execScript(copyingAt(kSqliteOwnCopyPages));
    } catch (...) {
        // A destructor cannot report; the connection keeps the backstop.
    }
    if (!behind_->start()) {
        // No copier: the writer copies what no reader still needs.
        try {
            writer_.execScript(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (...) {
            // The pages stay in the log, which stays correct.
        }
        return;
    }
    if (!copyBehind_)
        behind_->wait();
}

void LogCopier::committed()
{
    if (behind_)
        behind_->start();
}

int LogCopier::copies() const
{
    return behind_ ? behind_->copies() - copiesBefore_ : 0;
}

struct LogCopyBehind::Worker {
    explicit Worker(const ConnectionSettings& s) : settings(s) {}

    void loop()
    {
        // Opened here, not in the caller's time: a connection's start costs
        // as much as many employees' rows.
        std::unique_ptr<Database> opened;
        try {
            opened = std::make_unique<Database>(settings);
        } catch (...) {
            const std::lock_guard lock(mutex);
            failed = true;   // the log stays its writer's to copy
            idle.notify_all();
            return;
        }
        std::unique_lock lock(mutex);
        db = std::move(opened);
        for (;;) {
            wake.wait(lock, [&] { return stopping || due(); });
            if (!due())
                return;   // closing, with nothing to copy
            pending = false;
            running = true;
            lock.unlock();
            const bool whole = copy();
            lock.lock();
            running = false;
            if (whole)
                ++done;
            else
                pending = true;   // stopped by a hold: again after it
            idle.notify_all();
        }
    }

    bool due() const { return pending && holds == 0 && !failed; }
    // A copy asked for and not yet over, held or not.
    bool owesCopy() const { return (pending || running) && !failed; }

    // The writer's commits while its copying is handed over (on its thread):
    // the copier copies the log, or the writer does as its own setting says
    // once the copier owes none.
    static int writerCommitted(void* self, sqlite3* h, const char* schema, int pages)
    {
        Worker& w = *static_cast<Worker*>(self);
        {
            const std::lock_guard lock(w.mutex);
            if (w.owesCopy())
                return SQLITE_OK;
        }
        const int own = w.writerPages;
        w.giveBack();
        if (own > 0 && pages >= own)
            sqlite3_wal_checkpoint(h, schema);
        return SQLITE_OK;
    }

    // (On the writer's thread.)
    void giveBack()
    {
        if (!writer)
            return;
        sqlite3_wal_autocheckpoint(writer, writerPages);
        writer = nullptr;
    }

    // False when a hold stopped it. PASSIVE copies what no reader's
    // snapshot still needs and leaves the rest in the log, for the next copy
    // or the writer's own copying; another connection copying already
    // (busy) copies the same pages.
    bool copy()
    {
        sqlite3* h = static_cast<sqlite3*>(db->backend().nativeHandle());
        int inLog = -1, copied = -1;
        return sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_PASSIVE, &inLog, &copied) != SQLITE_INTERRUPT;
    }

    const ConnectionSettings settings;
    // Opened by the thread the first start() begins; the thread's alone
    // (a hold reads it only while a copy runs).
    std::unique_ptr<Database> db;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool pending = false;
    bool running = false;
    bool stopping = false;
    bool failed = false;   // the connection could not open
    int holds = 0;
    int done = 0;
    std::thread thread;
    // The writer whose copying is handed over, and its own setting: the
    // writer's thread's alone.
    sqlite3* writer = nullptr;
    int writerPages = 0;
};

LogCopyBehind::LogCopyBehind(const ConnectionSettings& settings)
    : worker_(std::make_unique<Worker>(settings))
{
}

LogCopyBehind::~LogCopyBehind()
{
    worker_->giveBack();
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_one();
    if (worker_->thread.joinable())
        worker_->thread.join();
}

bool LogCopyBehind::start()
{
    Worker& w = *worker_;
    const ConnectionSettings& s = w.settings;
    if (s.engine != Engine::SQLite || s.path.isEmpty() || s.path == QLatin1String(":memory:"))
        return false;
    {
        std::lock_guard lock(w.mutex);
        if (w.failed)
            return false;   // the caller copies
        if (!w.thread.joinable()) {
            try {
                w.thread = std::thread([&w] { w.loop(); });
            } catch (...) {
                return false;
            }
        }
        w.pending = true;
    }
    w.wake.notify_one();
    return true;
}

void LogCopyBehind::hold()
{
    Worker& w = *worker_;
    std::unique_lock lock(w.mutex);
    ++w.holds;
    // The copy under way reads where the log's last commit is when it
    // begins, which may be after the hold: it is stopped (what it copied
    // stays correct, every page of it still in the log) and copied again
    // after the hold.
    if (w.running)
        sqlite3_interrupt(static_cast<sqlite3*>(w.db->backend().nativeHandle()));
    w.idle.wait(lock, [&] { return !w.running; });
}

void LogCopyBehind::release()
{
    Worker& w = *worker_;
    {
        std::lock_guard lock(w.mutex);
        --w.holds;
    }
    w.wake.notify_one();
}

void LogCopyBehind::wait()
{
    Worker& w = *worker_;
    {
        std::unique_lock lock(w.mutex);
        w.idle.wait(lock, [&] { return !w.running && !w.due(); });
    }
    w.giveBack();
}

bool LogCopyBehind::handOver(Database& writer, int pages)
{
    Worker& w = *worker_;
    w.giveBack();
    sqlite3* h = static_cast<sqlite3*>(writer.backend().nativeHandle());
    if (!start()) {
        sqlite3_wal_autocheckpoint(h, pages);
        return false;
    }
    w.writer = h;
    w.writerPages = pages;
    sqlite3_wal_hook(h, &Worker::writerCommitted, &w);
    return true;
}

void LogCopyBehind::takeBack() { worker_->giveBack(); }

int LogCopyBehind::copies() const
{
    std::lock_guard lock(worker_->mutex);
    return worker_->done;
}

} // namespace velto::db
