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

struct LogCopier::Worker {
    explicit Worker(const ConnectionSettings& settings) : db(settings) {}

    void loop()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return pending || stopping; });
            const bool last = stopping;
            pending = false;
            lock.unlock();
            copy();
            lock.lock();
            ++done;
            if (last) return;
        }
    }

    void copy()
    {
        // PASSIVE never waits on the writer or a reader: it copies what no
        // snapshot still needs and leaves the rest to the next one.
        try {
            db.execScript(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (const DbError&) {
            // The pages stay in the log, which stays correct; the writer's
            // own copying takes them at the backstop or after the run.
        }
    }

    Database db;
    std::mutex mutex;
    std::condition_variable wake;
    bool pending = false;
    bool stopping = false;
    int done = 0;
    std::thread thread;
};

LogCopier::LogCopier(Database& writer)
    : writer_(writer)
{
    const ConnectionSettings& s = writer.settings();
    if (s.engine != Engine::SQLite || s.path.isEmpty() || s.path == QLatin1String(":memory:"))
        return;
    try {
        worker_ = std::make_unique<Worker>(s);
    } catch (const DbError&) {
        return;   // the writer keeps copying by itself
    }
    writer_.execScript(copyingAt(4 * kSqliteOwnCopyPages));
    worker_->thread = std::thread([w = worker_.get()] { w->loop(); });
}

LogCopier::~LogCopier()
{
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_one();
    worker_->thread.join();
    try {
        writer_.execScript(copyingAt(kSqliteOwnCopyPages));
    } catch (...) {
        // A destructor cannot report; the connection keeps the backstop.
    }
}

void LogCopier::committed()
{
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->pending = true;
    }
    worker_->wake.notify_one();
}

int LogCopier::copies() const
{
    if (!worker_) return 0;
    std::lock_guard lock(worker_->mutex);
    return worker_->done;
}

struct LogCopyBehind::Worker {
    explicit Worker(const ConnectionSettings& s) : settings(s) {}

    void loop()
    {
        std::unique_lock lock(mutex);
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

    bool due() const { return pending && holds == 0; }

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
    // Opened by the first start(), before the thread; the thread's alone
    // from then on.
    std::unique_ptr<Database> db;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool pending = false;
    bool running = false;
    bool stopping = false;
    int holds = 0;
    int done = 0;
    std::thread thread;
};

LogCopyBehind::LogCopyBehind(const ConnectionSettings& settings)
    : worker_(std::make_unique<Worker>(settings))
{
}

LogCopyBehind::~LogCopyBehind()
{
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
    try {
        if (!w.thread.joinable()) {
            w.db = std::make_unique<Database>(s);
            w.thread = std::thread([&w] { w.loop(); });
        }
    } catch (...) {
        w.db.reset();
        return false;   // the caller copies
    }
    {
        std::lock_guard lock(w.mutex);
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
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&] { return !w.running && !w.due(); });
}

int LogCopyBehind::copies() const
{
    std::lock_guard lock(worker_->mutex);
    return worker_->done;
}

} // namespace velto::db
