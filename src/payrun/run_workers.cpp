#include "payrun/run_workers.h"

#include "platform/ui/prompt.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velto::payrun {

namespace {

// What the calling thread and the workers share; every member under `m`.
struct DealBoard {
    std::mutex m;
    std::condition_variable toWorkers;
    std::condition_variable toCaller;
    std::deque<std::pair<int, int>> chunks;   // [begin, end) not taken yet
    bool closing = false;                     // no more chunks come
    bool allDealt = false;                    // every employee is in a chunk
    bool stopping = false;                    // a failure: take nothing more
    std::map<int, EmployeeOutcome> outcomes;  // done, not yet handed on
    std::deque<std::function<void()>> callerJobs;
    std::exception_ptr failure;
    int settledWorkers = 0;                   // idle with their work committed
    int liveWorkers = 0;
};

// A worker's prompt: the question is asked on the calling thread (the
// window's thread), the worker waits for the answer.
class DealRelayPrompt : public ui::Prompt {
public:
    explicit DealRelayPrompt(DealBoard& board) : board_(board) {}

    void info(const QString& text, const QString& caption) override
    {
        relay([&](ui::Prompt& p) { p.info(text, caption); });
    }
    void warning(const QString& text, const QString& caption) override
    {
        relay([&](ui::Prompt& p) { p.warning(text, caption); });
    }
    void error(const QString& text, const QString& caption) override
    {
        relay([&](ui::Prompt& p) { p.error(text, caption); });
    }
    bool confirm(const QString& text, const QString& caption) override
    {
        bool answer = false;
        relay([&](ui::Prompt& p) { answer = p.confirm(text, caption); });
        return answer;
    }
    ui::Button ask(const QString& text, const QList<ui::Button>& buttons, ui::Button defaultButton, ui::Icon icon,
                   const QString& caption) override
    {
        ui::Button answer = ui::Button::None;
        relay([&](ui::Prompt& p) { answer = p.ask(text, buttons, defaultButton, icon, caption); });
        return answer;
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial,
                                   bool password) override
    {
        std::optional<QString> answer;
        relay([&](ui::Prompt& p) { answer = p.askText(caption, label, initial, password); });
        return answer;
    }

    ui::Prompt* target = nullptr;

private:
    template <class Ask>
    void relay(Ask&& ask)
    {
        std::mutex done;
        std::condition_variable answered;
        bool finished = false;
        std::exception_ptr raised;
        {
            const std::lock_guard lock(board_.m);
            board_.callerJobs.push_back([&] {
                try {
                    ask(*target);
                } catch (...) {
                    raised = std::current_exception();
                }
                const std::lock_guard l(done);
                finished = true;
                answered.notify_one();
            });
        }
        board_.toCaller.notify_one();
        std::unique_lock l(done);
        answered.wait(l, [&] { return finished; });
        if (raised)
            std::rethrow_exception(raised);
    }

    DealBoard& board_;
};

void workerLoop(DealBoard& board, const EmployeeWorkerFactory& factory, ui::Prompt& prompt)
{
    std::unique_ptr<EmployeeWorker> worker;
    bool settled = false;
    auto fail = [&board] {
        const std::lock_guard lock(board.m);
        if (!board.failure)
            board.failure = std::current_exception();
        board.stopping = true;
        board.toWorkers.notify_all();
        board.toCaller.notify_one();
    };
    try {
        worker = factory(prompt);
        for (;;) {
            std::pair<int, int> chunk;
            {
                std::unique_lock lock(board.m);
                if (!settled && board.chunks.empty() && !board.closing && !board.stopping) {
                    // Nothing to take: what this worker did is committed
                    // before it waits, so that a pause finds it settled.
                    lock.unlock();
                    worker->settle();
                    lock.lock();
                    settled = true;
                    ++board.settledWorkers;
                    board.toCaller.notify_one();
                }
                // With every employee dealt, a worker left without a chunk is
                // done: it ends (its connection closes) while the run still
                // writes the outcomes before its, not after the last.
                board.toWorkers.wait(lock, [&] {
                    return board.stopping || board.closing || board.allDealt || !board.chunks.empty();
                });
                if (board.stopping || board.chunks.empty())
                    break;
                chunk = board.chunks.front();
                board.chunks.pop_front();
                if (settled) {
                    settled = false;
                    --board.settledWorkers;
                }
            }
            worker->take(chunk.first, chunk.second);
            for (int i = chunk.first; i < chunk.second; ++i) {
                EmployeeOutcome outcome = worker->process(i);
                const std::lock_guard lock(board.m);
                board.outcomes.emplace(i, std::move(outcome));
                board.toCaller.notify_one();
            }
        }
        worker->settle();
    } catch (...) {
        fail();
        if (worker) {
            try {
                worker->settle();
            } catch (...) {
            }
        }
    }
    const std::lock_guard lock(board.m);
    --board.liveWorkers;
    if (settled)
        --board.settledWorkers;
    board.toCaller.notify_one();
}

bool dealOnOne(int count, EmployeeWorker& worker, const DealHooks& hooks)
{
    worker.take(0, count);
    for (int i = 0; i < count; ++i) {
        if (!hooks.step()) {
            // What is done stays done, whatever the answer.
            worker.settle();
            if (hooks.confirmStop())
                return true;
        }
        hooks.done(i, worker.process(i));
    }
    return false;
}

bool dealOnThreads(int count, int threads, const EmployeeWorkerFactory& factory, ui::Prompt& prompt,
                   const DealHooks& hooks, const DealPace& pace)
{
    DealBoard board;
    DealRelayPrompt relay(board);
    relay.target = &prompt;
    board.liveWorkers = threads;
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (int w = 0; w < threads; ++w)
        pool.emplace_back([&board, &factory, &relay] { workerLoop(board, factory, relay); });

    int dealt = 0;     // employees put on the board
    int handed = 0;    // outcomes handed on, in order
    int limit = count; // the run ends after these
    bool stopped = false;
    bool stepTaken = false; // the next employee's step was answered: go on
    // Employees dealt ahead of the last one handed on: enough to keep every
    // worker busy, few enough that a stop is soon settled.
    const int ahead = threads * kWorkerChunk * 2;

    // Runs the workers' prompts and hands the outcomes on in order; true
    // when a worker failed. Called with the board locked. topUp: it stops
    // handing on once the workers are owed employees, so that a slow taker
    // of outcomes (the writer of a run on SQLite) does not let them run dry.
    auto serve = [&](std::unique_lock<std::mutex>& lock, bool topUp) {
        while (!board.callerJobs.empty() || board.outcomes.count(handed)) {
            if (topUp && !stopped && dealt < count && dealt - handed < ahead - kWorkerChunk)
                break;
            if (!board.callerJobs.empty()) {
                std::function<void()> job = std::move(board.callerJobs.front());
                board.callerJobs.pop_front();
                lock.unlock();
                job();
                lock.lock();
                continue;
            }
            auto it = board.outcomes.find(handed);
            EmployeeOutcome outcome = std::move(it->second);
            board.outcomes.erase(it);
            lock.unlock();
            hooks.done(handed, std::move(outcome));
            lock.lock();
            ++handed;
        }
        return board.failure != nullptr;
    };

    std::exception_ptr callerFailure;
    try {
        std::unique_lock lock(board.m);
        while (handed < limit) {
            if (serve(lock, true))
                break;
            // Deal while the workers are not too far ahead of the window.
            while (!stopped && dealt < count && dealt - handed < ahead) {
                const int begin = dealt;
                const int end = begin + PacedChunk(begin, count - begin, threads, pace);
                bool pause = false;
                lock.unlock();
                int i = begin;
                for (; i < end; ++i) {
                    if (std::exchange(stepTaken, false))
                        continue;
                    if (!hooks.step()) {
                        pause = true;
                        break;
                    }
                }
                lock.lock();
                if (i > begin) {
                    board.chunks.emplace_back(begin, i);
                    board.toWorkers.notify_one();
                }
                dealt = i;
                if (dealt == count && !board.allDealt) {
                    board.allDealt = true;
                    board.toWorkers.notify_all();
                }
                if (!pause)
                    continue;
                // The user asked to stop: every employee dealt is finished
                // and committed before the question.
                auto settledAll = [&] {
                    return board.chunks.empty() && board.settledWorkers == board.liveWorkers && handed == dealt;
                };
                for (;;) {
                    if (serve(lock, false) || settledAll())
                        break;
                    board.toCaller.wait(lock, [&] {
                        return board.failure || !board.callerJobs.empty() || board.outcomes.count(handed) || settledAll();
                    });
                }
                if (board.failure)
                    break;
                lock.unlock();
                const bool stop = hooks.confirmStop();
                lock.lock();
                if (stop) {
                    stopped = true;
                    limit = dealt;
                } else {
                    // The employee the step was refused for goes on.
                    stepTaken = true;
                }
            }
            if (board.failure)
                break;
            if (handed >= limit)
                break;
            board.toCaller.wait(lock, [&] {
                return board.failure || !board.callerJobs.empty() || board.outcomes.count(handed)
                    || (!stopped && dealt < count && dealt - handed < ahead);
            });
        }
        lock.unlock();
    } catch (...) {
        callerFailure = std::current_exception();
    }
    {
        const std::lock_guard lock(board.m);
        board.closing = true;
        if (callerFailure)
            board.stopping = true;
        board.toWorkers.notify_all();
    }
    // Workers may still ask while they finish.
    for (;;) {
        std::unique_lock lock(board.m);
        board.toCaller.wait(lock, [&] { return board.liveWorkers == 0 || !board.callerJobs.empty(); });
        if (board.callerJobs.empty())
            break;
        std::function<void()> job = std::move(board.callerJobs.front());
        board.callerJobs.pop_front();
        lock.unlock();
        job();
    }
    for (std::thread& t : pool)
        t.join();
    if (callerFailure)
        std::rethrow_exception(callerFailure);
    if (board.failure)
        std::rethrow_exception(board.failure);
    return stopped;
}

} // namespace

bool DealEmployees(int count, int threads, EmployeeWorker* single, const EmployeeWorkerFactory& factory,
                   ui::Prompt& prompt, const DealHooks& hooks, const DealPace& pace)
{
    if (single && (threads <= 1 || !factory))
        return dealOnOne(count, *single, hooks);
    return dealOnThreads(count, std::max(1, threads), factory, prompt, hooks, pace);
}

int NextChunk(int remaining, int threads)
{
    const int share = remaining / (2 * std::max(1, threads));
    return std::min(remaining, std::clamp(share, kWorkerLastChunk, kWorkerChunk));
}

int PacedChunk(int dealt, int remaining, int threads, const DealPace& pace)
{
    const int chunk = NextChunk(remaining, threads);
    if (!pace.rampUp)
        return chunk;
    return std::min(chunk, std::max(kWorkerFirstChunk, dealt / kWorkerRampShare));
}

int PacedChunkCount(int count, int threads, const DealPace& pace)
{
    int chunks = 0;
    for (int dealt = 0; dealt < count; ++chunks)
        dealt += PacedChunk(dealt, count - dealt, threads, pace);
    return chunks;
}

int RunWorkersFor(db::Engine engine, int cores)
{
    cores = std::max(1, cores);
    if (engine != db::Engine::SQLite)
        return std::min(cores, 4);
    return std::min(cores - cores / 8, 10);
}

int DefaultRunWorkers(db::Engine engine) { return RunWorkersFor(engine, int(std::thread::hardware_concurrency())); }

} // namespace velto::payrun
