// The dealer of the run loop's employees, with workers that only record:
// outcomes come back in the loop's order whatever worker finishes first, a
// stop settles every worker before the question, a worker's prompt is
// asked on the calling thread, a worker that fails stops the dealing
// with its error raised after the others committed, and workers end once
// nothing is left for them to take.

#include "payrun/run_workers.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace velto::test {
namespace {

using namespace payrun;

// What every recording worker of a dealing shares.
struct DealRecord {
    std::mutex m;
    std::multiset<int> processed;
    std::vector<std::pair<int, int>> takes; // [begin, end) of each take, under m
    std::atomic<int> settles = 0;
    std::atomic<int> workersMade = 0;
    std::atomic<int> workersEnded = 0;
    std::atomic<int> inFlight = 0;
    std::atomic<bool> unsettledAtQuestion = false;
    int failAt = -1;        // the worker taking this index throws outside the employee
    int askAt = -1;         // the worker asks the prompt at this index
    QString answerLine;
};

class RecordingDealWorker : public EmployeeWorker {
public:
    RecordingDealWorker(DealRecord& r, ui::Prompt& prompt) : r_(r), prompt_(prompt) {}
    ~RecordingDealWorker() override { ++r_.workersEnded; }
    void take(int begin, int end) override
    {
        begin_ = begin;
        end_ = end;
        const std::lock_guard l(r_.m);
        r_.takes.emplace_back(begin, end);
    }
    EmployeeOutcome process(int index) override
    {
        if (index < begin_ || index >= end_)
            throw Error(QStringLiteral("index outside the share"));
        dirty_ = true;
        ++r_.inFlight;
        // Uneven work, so that workers finish out of order.
        std::this_thread::sleep_for(std::chrono::microseconds((index * 7919) % 300));
        if (index == r_.failAt) {
            --r_.inFlight;
            throw Error(QStringLiteral("connection lost"));
        }
        EmployeeOutcome o;
        if (index == r_.askAt) {
            const ui::Button b = prompt_.ask(QStringLiteral("Go on with %1?").arg(index), {ui::Button::Yes, ui::Button::No});
            o.windowLines << (b == ui::Button::Yes ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        o.windowLines << QStringLiteral("E%1").arg(index);
        o.processed = 1;
        o.logged << QStringLiteral("log %1").arg(index);
        o.logCount = Money::fromUnits(1);
        {
            const std::lock_guard l(r_.m);
            r_.processed.insert(index);
        }
        --r_.inFlight;
        return o;
    }
    void settle() override
    {
        dirty_ = false;
        ++r_.settles;
    }
    bool dirty() const { return dirty_; }

private:
    DealRecord& r_;
    ui::Prompt& prompt_;
    int begin_ = 0, end_ = 0;
    bool dirty_ = false;
};

struct DealRun {
    QStringList lines;
    QList<int> order;
    int steps = 0;
    int questions = 0;
    bool stopped = false;
};

// Deals `count` employees on `threads` workers; the progress refuses the
// step after `stopAfter` steps (negative: never) and the stop question is
// answered from `answers` in turn.
DealRun dealRecorded(DealRecord& r, int count, int threads, int stopAfter, QList<bool> answers, ui::Prompt& prompt,
                     const DealPace& pace = {})
{
    DealRun run;
    std::vector<RecordingDealWorker*> made;
    std::mutex madeLock;
    RecordingDealWorker single(r, prompt);
    const EmployeeWorkerFactory factory = [&](ui::Prompt& relay) -> std::unique_ptr<EmployeeWorker> {
        ++r.workersMade;
        auto w = std::make_unique<RecordingDealWorker>(r, relay);
        const std::lock_guard l(madeLock);
        made.push_back(w.get());
        return w;
    };
    const DealHooks hooks{
        [&] { return ++run.steps, stopAfter < 0 || run.steps <= stopAfter; },
        [&] {
            ++run.questions;
            if (r.inFlight.load() != 0)
                r.unsettledAtQuestion = true;
            {
                const std::lock_guard l(madeLock);
                for (RecordingDealWorker* w : made)
                    if (w->dirty())
                        r.unsettledAtQuestion = true;
            }
            return answers.isEmpty() ? true : answers.takeFirst();
        },
        [&](int index, EmployeeOutcome&& o) {
            run.order << index;
            run.lines += o.windowLines;
        }};
    run.stopped = DealEmployees(count, threads, &single, factory, prompt, hooks, pace);
    return run;
}

QStringList expectedLines(int from, int to)
{
    QStringList l;
    for (int i = from; i < to; ++i)
        l << QStringLiteral("E%1").arg(i);
    return l;
}

QList<int> expectedOrder(int count)
{
    QList<int> o;
    for (int i = 0; i < count; ++i)
        o << i;
    return o;
}

TEST(RunWorkersTest, OutcomesComeBackInTheLoopsOrderOnAnyNumberOfWorkers)
{
    for (const int threads : {1, 2, 4, 7}) {
        SCOPED_TRACE(threads);
        ui::ScriptedPrompt prompt;
        DealRecord r;
        const int count = 1000;
        const DealRun run = dealRecorded(r, count, threads, -1, {}, prompt);
        EXPECT_FALSE(run.stopped);
        EXPECT_EQ(run.order, expectedOrder(count));
        EXPECT_EQ(run.lines, expectedLines(0, count));
        EXPECT_EQ(r.processed.size(), size_t(count));   // each employee once
        EXPECT_EQ(std::set<int>(r.processed.begin(), r.processed.end()).size(), size_t(count));
        EXPECT_EQ(r.workersMade.load(), threads == 1 ? 0 : threads);
        EXPECT_EQ(run.steps, count);
        EXPECT_GE(r.settles.load(), threads == 1 ? 0 : threads); // every worker commits at its end
    }
}

// The runs of employees the workers take, in the loop's order: whole
// windows while plenty are left, then a share of the rest for each worker
// that shrinks to a few, so that no worker is left with a whole window to
// work through while the others wait at the end.
TEST(RunWorkersTest, WorkersTakeWholeWindowsThenShrinkingRunsTowardsTheEnd)
{
    struct Case {
        int count;
        int threads;
        std::vector<int> sizes;
    };
    const std::vector<Case> cases = {
        {1000, 4, {48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 47, 41, 36, 31, 27, 24, 21, 18,
                   16, 14, 12, 11, 9, 8, 7, 6, 6, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1}},
        {100, 2, {25, 18, 14, 10, 8, 6, 4, 4, 4, 4, 3}},
        {30, 4, {4, 4, 4, 4, 4, 4, 4, 2}},
        {3, 4, {3}},
        {700, 1, {700}}, // one worker on the calling thread takes the whole loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " on " << c.threads);
        ui::ScriptedPrompt prompt;
        DealRecord r;
        const DealRun run = dealRecorded(r, c.count, c.threads, -1, {}, prompt);
        EXPECT_EQ(run.order, expectedOrder(c.count));
        std::sort(r.takes.begin(), r.takes.end());
        std::vector<int> sizes;
        int next = 0;
        for (const auto& [begin, end] : r.takes) {
            EXPECT_EQ(begin, next); // the takes follow each other without a gap or an overlap
            next = end;
            sizes.push_back(end - begin);
        }
        EXPECT_EQ(sizes, c.sizes);
        // (one worker takes the loop whole, on the calling thread)
        if (c.threads > 1) {
            EXPECT_EQ(PacedChunkCount(c.count, c.threads, DealPace{false}), int(c.sizes.size()));
        }
    }
}

// Dealt for a caller that takes outcomes faster than a worker computes
// them: runs of two at the start, each then at most a sixth of the
// employees dealt before it, up to what the dealing without the ramp gives;
// the outcomes still come back in the loop's order, each employee once.
TEST(RunWorkersTest, ARampStartsWithShortRunsThatGrowWithTheEmployeesDealt)
{
    struct Case {
        int count;
        int threads;
        std::vector<int> sizes;
    };
    const std::vector<Case> cases = {
        {1000, 8, {2,  2,  2,  2,  2,  2,  2,  2,  2,  3,  3,  4,  4,  5,  6,  7,  8,  9,  11, 13, 15,
                   17, 20, 23, 27, 32, 37, 43, 43, 40, 38, 35, 33, 31, 29, 27, 26, 24, 23, 21, 20, 19,
                   17, 16, 15, 14, 14, 13, 12, 11, 10, 10, 9,  9,  8,  8,  7,  7,  6,  6,  5,  5,  5,
                   4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  3}},
        {100, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 7, 5, 5, 4, 4, 4, 4, 4, 4, 1}},
        {3, 4, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " on " << c.threads);
        ui::ScriptedPrompt prompt;
        DealRecord r;
        const DealRun run = dealRecorded(r, c.count, c.threads, -1, {}, prompt, DealPace{true});
        EXPECT_EQ(run.order, expectedOrder(c.count));
        EXPECT_EQ(run.lines, expectedLines(0, c.count));
        EXPECT_EQ(r.processed.size(), size_t(c.count));
        std::sort(r.takes.begin(), r.takes.end());
        std::vector<int> sizes;
        int next = 0;
        for (const auto& [begin, end] : r.takes) {
            EXPECT_EQ(begin, next);
            next = end;
            sizes.push_back(end - begin);
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(PacedChunkCount(c.count, c.threads, DealPace{true}), int(c.sizes.size()));
    }
}

TEST(RunWorkersTest, StopSettlesEveryWorkerBeforeTheQuestionAndKeepsWholeEmployees)
{
    for (const auto& [threads, ramp] : {std::pair{1, false}, std::pair{4, false}, std::pair{4, true}}) {
        SCOPED_TRACE(testing::Message() << threads << (ramp ? " ramped" : ""));
        ui::ScriptedPrompt prompt;
        DealRecord r;
        const DealRun run = dealRecorded(r, 500, threads, 130, {true}, prompt, DealPace{ramp});
        EXPECT_TRUE(run.stopped);
        EXPECT_EQ(run.questions, 1);
        EXPECT_FALSE(r.unsettledAtQuestion.load());
        // The employees before the refused step, each done once, none after.
        EXPECT_EQ(run.order, expectedOrder(130));
        EXPECT_EQ(run.lines, expectedLines(0, 130));
        EXPECT_EQ(r.processed, std::multiset<int>(run.order.begin(), run.order.end()));
    }
}

TEST(RunWorkersTest, AnsweringNoGoesOnWithTheEmployeeWhoseStepWasRefused)
{
    for (const auto& [threads, ramp] : {std::pair{1, false}, std::pair{4, false}, std::pair{4, true}}) {
        SCOPED_TRACE(testing::Message() << threads << (ramp ? " ramped" : ""));
        ui::ScriptedPrompt prompt;
        DealRecord r;
        // Steps from the 201st on are refused; the first two answers go on,
        // the third stops before employee 202.
        const DealRun run = dealRecorded(r, 400, threads, 200, {false, false, true}, prompt, DealPace{ramp});
        EXPECT_TRUE(run.stopped);
        EXPECT_EQ(run.questions, 3);
        EXPECT_FALSE(r.unsettledAtQuestion.load());
        EXPECT_EQ(run.order, expectedOrder(202));
        EXPECT_EQ(run.lines, expectedLines(0, 202));
    }
}

TEST(RunWorkersTest, AWorkersQuestionIsAskedOnTheCallingThread)
{
    ui::ScriptedPrompt prompt;
    prompt.answer(ui::Button::No, QStringLiteral("Go on with 77?"));
    DealRecord r;
    r.askAt = 77;
    const DealRun run = dealRecorded(r, 300, 4, -1, {}, prompt);
    QStringList expected = expectedLines(0, 300);
    expected.insert(77, QStringLiteral("no"));
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

TEST(RunWorkersTest, AnUnexpectedQuestionOfAWorkerEndsTheDealingWithItsError)
{
    ui::ScriptedPrompt prompt;   // no answer queued
    DealRecord r;
    r.askAt = 150;
    EXPECT_THROW(dealRecorded(r, 600, 4, -1, {}, prompt), ui::UnexpectedPrompt);
    EXPECT_LT(r.processed.size(), size_t(600));
}

TEST(RunWorkersTest, AWorkersFailureStopsTheDealingAfterTheOthersCommitted)
{
    ui::ScriptedPrompt prompt;
    DealRecord r;
    r.failAt = 222;
    try {
        dealRecorded(r, 2000, 4, -1, {}, prompt);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("connection lost"));
    }
    EXPECT_EQ(r.processed.count(222), 0u);
    EXPECT_LT(r.processed.size(), size_t(2000));
    // Every worker committed what it did.
    EXPECT_GE(r.settles.load(), 4);
}

// Once every employee is dealt, a worker left without a chunk ends (its
// connection closes) while the caller still takes the outcomes before its:
// the last outcome is handed on with every worker ended, each committed.
TEST(RunWorkersTest, WorkersEndOnceNothingIsLeftToTakeNotAfterTheLastOutcome)
{
    for (const int count : {30, 1000}) {
        SCOPED_TRACE(count);
        const int threads = 4;
        ui::ScriptedPrompt prompt;
        DealRecord r;
        const EmployeeWorkerFactory factory = [&](ui::Prompt& relay) -> std::unique_ptr<EmployeeWorker> {
            ++r.workersMade;
            return std::make_unique<RecordingDealWorker>(r, relay);
        };
        int endedAtLast = -1;
        QList<int> order;
        const DealHooks hooks{
            [] { return true; },
            [] { return true; },
            [&](int index, EmployeeOutcome&&) {
                order << index;
                if (index + 1 < count)
                    return;
                // (Bounded: a worker that waits for the caller's end never ends here.)
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (r.workersEnded.load() < threads && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                endedAtLast = r.workersEnded.load();
            }};
        EXPECT_FALSE(DealEmployees(count, threads, nullptr, factory, prompt, hooks));
        EXPECT_EQ(order, expectedOrder(count));
        EXPECT_EQ(r.workersMade.load(), threads);
        EXPECT_EQ(endedAtLast, threads);
        EXPECT_GE(r.settles.load(), threads);
    }
}

// On the server the cores up to four; on a file every core while the one
// writer keeps up, then one in eight left to the writer, and ten at most.
TEST(RunWorkersTest, DefaultWorkersByTheMachinesCores)
{
    struct Case {
        int cores;
        int server;
        int file;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {4, 4, 4}, {6, 4, 6}, {7, 4, 7},
                          {8, 4, 7}, {12, 4, 10}, {15, 4, 10}, {64, 4, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunWorkersFor(db::Engine::PostgreSQL, c.cores), c.server) << c.cores;
        EXPECT_EQ(RunWorkersFor(db::Engine::SQLite, c.cores), c.file) << c.cores;
    }
    const int cores = int(std::thread::hardware_concurrency());
    EXPECT_EQ(DefaultRunWorkers(db::Engine::SQLite), RunWorkersFor(db::Engine::SQLite, cores));
}

} // namespace
} // namespace velto::test
