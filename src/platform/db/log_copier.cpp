#include "platform/db/log_copier.h"

#include "platform/db/database.h"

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

} // namespace velto::db
