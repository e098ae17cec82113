#pragma once
// How the run loop deals its employees out. With one worker on its own
// connection every employee is computed on the calling thread and the run's
// own connection, one after the other. Otherwise each worker is a thread
// with its own connection and its own steps, taking runs of consecutive
// employees; the calling thread keeps the progress, the cancel question and
// every prompt, and takes the workers' outcomes back in the loop's order,
// so the run's window lines and counts read as one worker gives them. On
// PostgreSQL the workers write their employees themselves; SQLite has one
// writer, so there each worker computes apart (through an overlay of the
// file, or on a copy of the database, of its own) and the calling thread
// writes what the outcomes carry.

#include "payrun/pay_run.h"
#include "platform/db/database.h"
#include "platform/db/write_set.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// What one employee of the loop left for the run's result.
struct EmployeeOutcome {
    QStringList windowLines;
    int processed = 0;
    int skipped = 0;
    int failed = 0;
    QList<PayRunFailure> failures;
    QList<PayRunFailure> withErrors;
    // The error-log lines his transaction committed, and their count as
    // the run counts them.
    QStringList logged;
    Money logCount;
    // A worker computing on a copy of the database: the rows his
    // transactions changed there (db::WriteRecorder), for the run's
    // connection to write.
    db::WriteSet writes;
    // A worker reading the database file: what stopped the employee
    // outside his own transaction, for the run to raise unless it computes
    // him again.
    std::exception_ptr unreadable;
};

class EmployeeWorker {
public:
    virtual ~EmployeeWorker() = default;
    // The worker takes the loop's employees [begin, end) next.
    virtual void take(int begin, int end) = 0;
    // Computes the employee at index of the loop in a transaction of his
    // own; his own failure is in the outcome, not thrown.
    virtual EmployeeOutcome process(int index) = 0;
    // Commits the employees done so far.
    virtual void settle() = 0;
};

// Made on the worker's own thread; prompts of its employees go through
// the given prompt, which asks on the calling thread.
using EmployeeWorkerFactory = std::function<std::unique_ptr<EmployeeWorker>(ui::Prompt& prompt)>;

struct DealHooks {
    // Before each employee; false: the user asked to stop.
    std::function<bool()> step;
    // Everything dealt so far is done and committed: true ends the run.
    std::function<bool()> confirmStop;
    // Each employee's outcome, in the loop's order.
    std::function<void(int index, EmployeeOutcome&& outcome)> done;
};

// The most employees a worker takes at once: the window of master rows a
// worker's statements read ahead in one round trip.
constexpr int kWorkerChunk = 48;
// The fewest it takes towards the end of the loop (but for its last few).
constexpr int kWorkerLastChunk = 4;

// The employees dealt next, with `remaining` still to deal among `threads`
// workers: whole windows while there are plenty, then a share of what is
// left that shrinks as the loop nears its end, so that the workers finish
// together instead of all but one waiting while it works through a whole
// window (on four connections that wait was about a sixth of a run of a
// thousand employees).
int NextChunk(int remaining, int threads);

// A caller that takes each outcome in a fraction of the time a worker
// computes it (the one writer of a run on SQLite) waits at the start for the
// worker of the first run, which works through it while the others' runs
// are done: the runs dealt first are short and grow with the employees
// dealt before them, so that the first outcomes come sooner and the
// caller goes on from one worker's run to the next instead of waiting.
struct DealPace {
    bool rampUp = false;
};

// The fewest a ramp deals at once: a run of one reads the employee alone,
// through statements of their own.
constexpr int kWorkerFirstChunk = 2;
// A ramp's run is at most this part of the employees dealt before it: a
// worker computes an employee in about six times the writer's time for
// him, so the run is done about when the writer reaches its end, the
// worker's reads of its window (a millisecond or so whatever its size)
// aside.
constexpr int kWorkerRampShare = 6;

// The run dealt next after `dealt` employees, with `remaining` still to deal
// among `threads` workers (NextChunk), ramped up at the start when asked.
int PacedChunk(int dealt, int remaining, int threads, const DealPace& pace);
// The runs the dealing makes of `count` employees among `threads` workers.
int PacedChunkCount(int count, int threads, const DealPace& pace);

// Deals the employees 0..count-1. With threads <= 1 and a `single`, it
// computes them all on the calling thread; otherwise `threads` workers made
// by `factory`.
// A worker's failure outside an employee (a lost connection) stops the
// dealing; what the others did is committed and the failure raised here.
// Returns whether the user stopped the run.
bool DealEmployees(int count, int threads, EmployeeWorker* single, const EmployeeWorkerFactory& factory,
                   ui::Prompt& prompt, const DealHooks& hooks, const DealPace& pace = {});

// The workers a run uses unless told, on a machine of `cores` cores: the
// cores, up to 4 on PostgreSQL, whose connections share the server's cores
// with every other user. On SQLite the workers only read the file (each
// through its own overlay) and hand their rows to the one writer, which
// writes an employee in about an eighth of the time a worker computes him:
// past a few workers the writer wants a core of its own (an eighth of the
// cores is left to it), and ten workers keep it busy.
int RunWorkersFor(db::Engine engine, int cores);
// The same on this machine.
int DefaultRunWorkers(db::Engine engine);

} // namespace velto::payrun
