#include "payrun/pay_run_driver.h"

namespace velto::payrun::run_driver {

void Driver::line(const QString& text)
{
    result_.windowLines.append(text);
    ++memoLines_;
    if (window_)
        window_->addLine(text);
}

bool Driver::standOn(const QString& code)
{
    const QList<SetupRow>& rows = stmts_.employee.rowsOf(pay_.RunEmployees, code);
    if (rows.isEmpty())
        return false;
    pay_.employeeRow = rows.first();
    return true;
}

void Driver::refreshStatistics()
{
    // The rows written so far tell the planner what this period's rows
    // look like (they were not there when the statistics were gathered,
    // and a table the run fills grows many times over). Only between full
    // batches: the last batch of a loop leaves nothing to plan for.
    if (!refreshesStatistics_ || db_.transactionDepth() > 0)
        return;
    if (statisticsAsked_) {
        ++*statisticsAsked_;
        return;
    }
    db_.refreshStatistics(runTables(), runKeyedReadTables());
}

int Driver::batchLimit() const
{
    // The run's tables are often near empty when it starts (the first
    // period of the year or of a company): the plans of the statements
    // that read an employee's rows back scan them whole, and each scan
    // grows with the rows written. The connection that refreshes the
    // statistics commits its first batch after one window, so that the
    // planner learns of the rows before they are many.
    if (firstBatch_ && refreshesStatistics_ && db_.engine() == db::Engine::PostgreSQL)
        return kWorkerChunk;
    return kRunBatchEmployees;
}

void Driver::endDueBatch()
{
    if (batchDue_)
        endBatch();
}

void Driver::openBatch()
{
    if (!batch_) {
        batch_ = std::make_unique<db::Transaction>(db_);
        batchEmployees_ = 0;
        batchAge_.start();
    }
}

void Driver::endBatch()
{
    // A batch of releases unanswered commits only when no failure came back
    // in it; the commit reads the answers of its last writes.
    if (unanswered_ && batch_) {
        bool failed = unansweredBatchFailed();
        if (!failed) {
            try {
                batch_->commit();
            } catch (const db::DbError&) {
                failed = true;
            }
        }
        if (failed) {
            runBatchAgain();
            return;
        }
    }
    unanswered_.reset();
    db_.releaseSavepointsLater(false);
    // A set that cannot go in is raised once the sets before it are kept.
    std::exception_ptr unwritten;
    try {
        writeQueuedRows();
    } catch (...) {
        unwritten = std::current_exception();
    }
    // The batch's sets are let go on a thread of their own while it
    // commits: their rows were allocated on the workers' threads, and
    // freeing them here took the writer 3 % of its time (a thousand
    // employees' sets, 3 ms, before the last commit too).
    std::future<void> released;
    if (!batchWrites_.isEmpty())
        released = std::async(std::launch::async, [sets = std::exchange(batchWrites_, {})]() mutable { sets.clear(); });
    batchDue_ = false;
    if (batch_)
        firstBatch_ = false;
    if (const std::unique_ptr<db::Transaction> batch = std::move(batch_); batch && !discardsBatches_) {
        // (A batch that is discarded is rolled back: the rows went with the
        // write sets.)
        batch->commit();
        if (logCopier_)
            logCopier_->committed();
        // On SQLite the run holds the one write lock from batch to batch: a
        // short pause lets another user's waiting save in.
        // (Not after the loop's last batch, nor after the last batch of
        // the workers' rows: no batch of the run's comes after it.)
        if (db_.engine() == db::Engine::SQLite && yieldsAfterCommit_ && !lastWritten_ && !loopEnding_)
            std::this_thread::sleep_for(std::chrono::milliseconds(kSqliteYieldMilliseconds));
    }
    if (unwritten)
        std::rethrow_exception(unwritten);
}

// A worker of a run on several connections: its own connection, steps,
// computation and driver; the set-up read once is the run's, read only, and
// the computation starts from the run's values: its services' session
// years, its record key, modes and SDF parameters. On
// SQLite the connection is to a copy of the database of its own, or to the
// file through an overlay of its own, and each employee's outcome carries
// the rows he changed there.
class DriverWorker : public EmployeeWorker {
public:
    DriverWorker(std::unique_ptr<db::Database> db, const PayRunSession& session, const PayRunOptions& options,
                 const PayRunSteps& runSteps, const EmployeeServices& run, const RecordKey& key, const RecordMode& mode,
                 const FundState& funds, const QStringList& codes, ui::Prompt& prompt, bool gathersStatistics, bool onCopy,
                 bool onOverlay)
        : db_(std::move(db))
        , ownSteps_(runSteps.forWorker(*db_, prompt))
        , steps_(withPasses(ownSteps_->steps(), runSteps.passes))
        , pay_(*db_, run.setup())
        , codes_(codes)
        , driver_(*db_, session, options, steps_, prompt, progress_, nullptr, (configure(run, key, mode, funds), pay_), result_)
    {
        driver_.errorLog().keepCopies();
        if (!gathersStatistics)
            driver_.leaveStatisticsToOthers();
        onOverlay_ = onOverlay;
        if (onOverlay)
            driver_.computeOnOverlay();
        if (onCopy) {
            if (!onOverlay)
                driver_.computeOnCopy();
            // The formulas' scratch rows of the employee stay on the copy:
            // they are read back within his computation only, and every
            // copy numbers its own.
            recorder_.emplace(*db_, QSet<QString>{QStringLiteral("FORTRX")});
        }
    }
    void take(int begin, int end) override
    {
        share_ = codes_.mid(begin, end - begin);
        begin_ = begin;
    }
    EmployeeOutcome process(int index) override
    {
        const Money before = pay_.log.LogCount;
        if (!onOverlay_) {
            driver_.runOne(share_, index - begin_);
            EmployeeOutcome outcome = driver_.takeOutcome(before);
            if (recorder_)
                outcome.writes = recorder_->take();
            return outcome;
        }
        // A read of the file that failed outside the employee's own
        // transaction is handed to the run with his outcome: once another
        // user has copied a log into the file under this worker (see
        // Driver::runEmployeeLoop) the run computes him again and it is of
        // no account; otherwise the run raises it.
        try {
            driver_.runOne(share_, index - begin_);
            EmployeeOutcome outcome = driver_.takeOutcome(before);
            outcome.writes = recorder_->take();
            driver_.endDueBatch();
            return outcome;
        } catch (const ui::UnexpectedPrompt&) {
            throw;
        } catch (const std::exception&) {
            EmployeeOutcome outcome = driver_.takeOutcome(before);
            outcome.unreadable = std::current_exception();
            try {
                driver_.endBatch();
                recorder_->take();
            } catch (...) {
            }
            return outcome;
        }
    }
    void askStatisticsOf(std::atomic<int>* asked) { driver_.askStatisticsOf(asked); }
    void settle() override { driver_.endBatch(); }

private:
    void configure(const EmployeeServices& run, const RecordKey& key, const RecordMode& mode, const FundState& funds);
    // The worker's steps with the run's pass table.
    static PayRunSteps withPasses(const PayRunSteps& own, const PayPassTable* passes)
    {
        return {own.recurring, own.items, passes ? passes : own.passes, own.forWorker};
    }

    std::unique_ptr<db::Database> db_;
    std::unique_ptr<WorkerPayRunSteps> ownSteps_;
    PayRunSteps steps_;
    EmployeePay pay_;
    const QStringList& codes_;
    QStringList share_;
    int begin_ = 0;
    ui::CountingProgress progress_;
    PayRunResult result_;
    Driver driver_;
    std::optional<db::WriteRecorder> recorder_;
    bool onOverlay_ = false;
};

void DriverWorker::configure(const EmployeeServices& run, const RecordKey& key, const RecordMode& mode, const FundState& funds)
{
    // The run's values as runPayroll set them (the SDF parameters included,
    // read and checked once by the run); its choices are the worker's
    // driver's own run context, made from the same options.
    pay_.sessionYear = run.sessionYear;
    pay_.sessionLeaveYear = run.sessionLeaveYear;
    pay_.load().key.RunCode = key.RunCode;
    pay_.load().key.Period = key.Period;
    pay_.mode.RecomputeRecurringRows = mode.RecomputeRecurringRows;
    pay_.funds.SdfWageCeiling = funds.SdfWageCeiling;
    pay_.funds.SdfRate = funds.SdfRate;
    pay_.funds.SdfMinimum = funds.SdfMinimum;
    pay_.mode.SingleRecordMode = mode.SingleRecordMode;
}

// The single worker: the run's own driver and connection.
class DriverOnRunConnection : public EmployeeWorker {
public:
    DriverOnRunConnection(Driver& driver, const QStringList& codes) : driver_(driver), codes_(codes)
    {
        driver_.releaseSavepointsLater();
    }
    void take(int, int) override {}
    // The driver writes straight into the run's result.
    EmployeeOutcome process(int index) override
    {
        driver_.runOne(codes_, index);
        return {};
    }
    void settle() override { driver_.endBatch(); }

private:
    Driver& driver_;
    const QStringList& codes_;
};

void Driver::runVoluntaryCpfLoop(const QStringList& selection)
{
    if (!steps_.statutory)
        return;
    QStringList codes = selection;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    pay_.load().key.RunCode = QStringLiteral("E");
    progress_.start(int(codes.size()), result_.caption);
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    for (int i = 0; i < codes.size(); ++i) {
        if (!progress_.step())
            break;
        const QString& code = codes.at(i);
        pay_.RunEmployees.codes = &codes;
        pay_.RunEmployees.index = i;
        pay_.RunEmployees.end = -1;
        pay_.RunEmployees.startWrites = db_.writeSequence();
        if (!standOn(code))
            continue;
        processEmployee(code, [this] {
            pay_.cpf.CpfYearRecompute = false;
            pay_.cpf.CpfWageForRecompute = pay_.funds.SindaWageAddition = pay_.funds.FundWageAddition = pay_.cpf.YtdOwCapped = Money();
            pay_.cpf.CpfOrdinaryWage = pay_.otherCycles.OtherCyclesOwWage = pay_.cpf.YtdAwPaid = pay_.cpf.CpfAdditionalWage = Money();
            pay_.otherCycles.OtherCyclesAwWage = pay_.otherCycles.OtherCyclesCpfAwWage = pay_.otherCycles.OtherCyclesCpfOwWage = Money();
            if (memoLines_ > 999) {
                memoLines_ = 0;
                if (window_)
                    window_->clear();
            }
            const bool done = ProcessVoluntaryCpfEmployee(
                pay_, pay_.in(), *steps_.statutory, pay_.cpf, pay_.funds, pay_.otherCycles, [this] { LoadEmployeeContext(pay_, rows_); },
                [this](const QString& l) { line(l); });
            return done ? Outcome::Processed : Outcome::Skipped;
        });
    }
    endBatch();
    progress_.end();
}

LoopPlan Driver::loopPlanOf(const QStringList& codes, std::optional<db::LogKeptFromFile>& held)
{
    const bool dealt = steps_.forWorker && db_.transactionDepth() == 0 && !codes.isEmpty();
    // SQLite has one writer: with workers asked for, the employees are
    // computed apart from this connection, which writes their rows; with
    // one, on this connection. On a file each worker reads the file through
    // an overlay of its own that keeps only the pages it changes; in memory
    // (or when the file's log cannot be read) each computes on a whole copy
    // of the database, as many as fit in the memory given.
    int workers = dealt ? std::max(1, options_.workers) : 1;
    bool onCopies = dealt && db_.engine() == db::Engine::SQLite && workers > 1;
    const bool fileBacked = OnDatabaseFile(db_.settings());
    // The overlays read the database as the log's last commit left it when
    // the run began: the pages the log holds up to it from the log, the
    // rest from the file (nothing is copied for them). The commits of
    // others since are told by the data version taken before: one has every
    // employee still to write computed again on this connection
    // (writeComputedRows), from the file and its log as they are then.
    // Nothing of this run copies the log into the file while the workers
    // read it (held, below, and no log copier); another user's connection
    // copies only after a commit of its own, and the run's commits hold the
    // one write lock, so a worker can read a page of the file changed under
    // it only after a commit that the run's next batch finds before it
    // writes anything computed since. Such a worker's outcome is never
    // written: a read it could not make sense of fails his employee, or
    // comes with his outcome when outside it (EmployeeOutcome::unreadable),
    // and is dropped with the outcome.
    if (onCopies && fileBacked) {
        copiesVersion_ = db::OthersCommitVersion(db_);
        held.emplace(db_, earlyLog_ ? earlyLog_->take() : nullptr);
        if (!held->snapshot())
            held.reset();
    }
    const bool onOverlays = held.has_value();
    if (onCopies && !onOverlays) {
        const qint64 copy = std::max<qint64>(1, db::CopyMemoryBytes(db_));
        const qint64 fit = std::max<qint64>(0, options_.sqliteCopiesBytes) / copy;
        onCopies = fit > 0;
        workers = onCopies ? std::min(WorkersWithChunks(workers, codes.size()), int(std::min<qint64>(fit, workers)))
                           : 1;
    } else if (onOverlays) {
        // No more overlays than the loop has chunks for: a worker left
        // without one costs its overlay and gives nothing. The chunks are
        // those of the ramp the workers' outcomes are dealt with (below):
        // a loop of a hundred employees keeps every worker asked for busy.
        workers = std::min(workers, PacedChunkCount(int(codes.size()), workers, DealPace{true}));
    } else if (db_.engine() == db::Engine::PostgreSQL) {
        // No more connections to the server than the loop has chunks for.
        workers = WorkersWithChunks(workers, codes.size());
    }
    result_.copies = onCopies && !onOverlays ? workers : 0;
    result_.overlays = onOverlays ? workers : 0;
    return {workers, onCopies, onOverlays, fileBacked};
}

void Driver::runEmployeeLoop(const QStringList& selection)
{
    const QStringList codes = LoopCodes(selection);
    progress_.start(int(codes.size()), result_.caption);
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    std::optional<db::LogKeptFromFile> held;
    const LoopPlan plan = loopPlanOf(codes, held);
    const int workers = plan.workers;
    const bool onCopies = plan.onCopies, onOverlays = plan.onOverlays, fileBacked = plan.fileBacked;
    std::vector<std::unique_ptr<db::Database>> copies;
    std::optional<db::WriteSetApplier> applier;
    const auto noApplier = qScopeGuard([this] { applier_ = nullptr; });
    if (onCopies) {
        if (!onOverlays)
            copiesVersion_ = db::OthersCommitVersion(db_);
        copiesStale_ = false;
        // A file is copied by each worker at once, on a reading connection
        // of its own; a database in memory has no other connection, so it
        // is copied here, once a worker. (A copy taken after another user's
        // commit is older than nothing the run writes from it: that commit
        // has every employee still to write computed again.)
        if (!fileBacked)
            for (int w = 0; w < workers; ++w)
                copies.push_back(db::CopyIntoMemory(db_));
        applier.emplace(db_);
        applier_ = &*applier;
        // The lines this connection's own employees log are put in order
        // with the workers' in the end.
        log_.keepCopies();
    }
    // On the server the workers compute on connections of their own and
    // this one waits for their outcomes: it gathers the statistics
    // meanwhile, those the run's start refreshes beside the workers' first
    // employees (a worker's statements are planned again once they are in),
    // and those a worker asks for once its batch has gone in. Nothing else
    // uses this connection until the workers are done.
    const bool statisticsBeside = db_.engine() == db::Engine::PostgreSQL && !onCopies && workers > 1;
    std::atomic<int> statisticsAsked = 0;
    std::future<void> startStatistics;
    // The lines the workers' transactions kept, in the employees' order.
    QStringList logged;
    bool workersLogged = false;
    DriverOnRunConnection single(*this, codes);
    std::atomic<int> workersMade = 0;
    const db::ConnectionSettings overlaySettings = db_.settings();
    // The workers' connections take the column shapes this connection read
    // (at logon and in the run's set-up), taken here on its own thread: a
    // worker's first employee would otherwise ask the catalogue for each
    // table its statements name (on the server a round trip each; on SQLite
    // a read of the table's columns, some hundreds for the employee master,
    // a few milliseconds a worker before its first outcome). Overlays and
    // copies hold the same schema as the file.
    // They are what this connection itself goes on using for the run: the
    // schema changes only with the upgrade at logon, and a change made
    // through a worker's own connection drops them there, as its own reads.
    const QHash<QString, QList<db::ColumnInfo>> shapes = db_.columnShapes();
    const EmployeeWorkerFactory factory = [&](ui::Prompt& prompt) -> std::unique_ptr<EmployeeWorker> {
        const int made = workersMade++;
        std::unique_ptr<db::Database> on;
        if (!onCopies) {
            if (opening_)
                on = opening_->take();
            if (!on)
                on = std::make_unique<db::Database>(db_.settings());
        }
        else if (onOverlays)
            on = db::OpenOverlay(overlaySettings, held->snapshot());
        else if (!fileBacked)
            on = std::move(copies.at(made));
        else {
            db::Database reader(db_.settings());
            on = db::CopyIntoMemory(reader);
        }
        on->adoptColumnShapes(shapes);
        // An overlay's tables do not grow (its batches are rolled back):
        // what their statistics said at the start stays true.
        auto worker = std::make_unique<DriverWorker>(std::move(on), session_, options_, steps_, pay_, pay_.key, pay_.mode, pay_.funds,
                                                     codes, prompt, made == 0 && !onOverlays, onCopies, onOverlays);
        if (made == 0 && statisticsBeside)
            worker->askStatisticsOf(&statisticsAsked);
        return worker;
    };
    // While the workers open their connections and compute their first
    // employees this connection has nothing to write: it makes the
    // statements it will write their rows with meanwhile, on a thread of
    // its own, which stops (between two statements) once the connection is
    // wanted here.
    std::atomic<bool> stopPreparing = false;
    std::future<void> preparing;
    const auto writerReady = [&] {
        if (!preparing.valid())
            return;
        stopPreparing = true;
        preparing.get();
    };
    const DealHooks hooks{
        [this] { return progress_.step(); },
        [&] {
            // Every employee computed so far is written and kept before
            // the question, whatever the answer.
            writerReady();
            if (onCopies)
                endBatch();
            return prompt_.confirm(QStringLiteral("Abort Payroll process ?"));
        },
        [&](int index, EmployeeOutcome&& o) {
            writerReady();
            // (Not for the loop's last employees: they are computed by the
            // time their plans could change.)
            // The start's gathering is over before this connection is
            // looked at again: it is the gathering thread's until then.
            if (statisticsAsked.exchange(0) > 0 && codes.size() - index - 1 >= qsizetype(workers) * kWorkerChunk) {
                if (startStatistics.valid())
                    startStatistics.get();
                if (db_.transactionDepth() == 0)
                    db_.refreshStatistics(runTables(), runKeyedReadTables());
            }
            if (onCopies) {
                writeComputedRows(o.writes, o.unreadable, codes, index);
                if (copiesStale_) {
                    // Computed here: the worker's outcome is not his.
                    const QStringList own = log_.takeKept();
                    if (!own.isEmpty()) {
                        workersLogged = true;
                        logged += own;
                    }
                    return;
                }
            }
            if (!o.windowLines.isEmpty() && memoLines_ > 999) {
                memoLines_ = 0;
                if (window_)
                    window_->clear();
            }
            for (const QString& l : std::as_const(o.windowLines))
                line(l);
            result_.processed += o.processed;
            result_.skipped += o.skipped;
            result_.failed += o.failed;
            result_.failures += o.failures;
            result_.withErrors += o.withErrors;
            pay_.log.LogCount += o.logCount;
            if (!o.logged.isEmpty()) {
                workersLogged = true;
                logged += o.logged;
            }
        }};
    // The log the run leaves goes back into the file behind it, on the
    // database's copier: the copy of a long run's log takes seconds, which
    // the run's caller need not wait for.
    if (held)
        held->copyBehindAtEnd();
    if (startStatistics_ && !statisticsBeside && db_.transactionDepth() == 0)
        db_.refreshStatistics(runTables(), runKeyedReadTables());
    inBatches([&] {
        if (startStatistics_ && statisticsBeside)
            startStatistics = std::async(std::launch::async, [this] { db_.refreshStatistics(runTables(), runKeyedReadTables()); });
        // A failed loop waits for them too before the connection is used.
        const auto gathered = qScopeGuard([&] {
            if (startStatistics.valid())
                startStatistics.wait();
        });
        if (applier_)
            preparing = std::async(std::launch::async, [&] { applier_->prepare(runTables(), stopPreparing); });
        const auto prepared = qScopeGuard([&] {
            stopPreparing = true;
            if (preparing.valid())
                preparing.wait();
        });
        // On SQLite this connection writes what the workers computed, in a
        // fraction of a worker's time for each employee: the first runs dealt
        // are short (DealPace).
        result_.aborted = DealEmployees(int(codes.size()), workers, onCopies ? nullptr : &single, factory, prompt_, hooks,
                                        DealPace{onCopies});
        if (startStatistics.valid())
            startStatistics.get();
    }, !onOverlays);
    // Each worker wrote its employees' lines as it committed them; the log
    // reads in the employees' order, as one worker leaves it.
    if (workersLogged)
        log_.rewrite(db_, log_.takePending() + logged);
    progress_.end();
}

void Driver::writeComputedRows(const db::WriteSet& writes, const std::exception_ptr& unreadable, const QStringList& codes,
                               int index)
{
    const bool newBatch = !batch_;
    // Another user's save may hold the file past the engine's wait when a
    // batch begins: the rows are written once it is over.
    for (int attempt = 1;; ++attempt) {
        try {
            openBatch();
            break;
        } catch (const db::DbError& e) {
            if (!e.busy() || attempt >= kBusyAttempts)
                throw;
            batch_.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
        }
    }
    // Another user's commit before this batch may have changed what an
    // employee still to write was computed from: those are computed again
    // here, in the batch that writes them, as a run on one connection
    // computes them (what the copies computed before it was committed
    // before that change).
    if (newBatch && !copiesStale_)
        copiesStale_ = db::OthersCommitVersion(db_) != copiesVersion_;
    lastWritten_ = index + 1 == codes.size();
    if (copiesStale_) {
        writeQueuedRows();
        runOne(codes, index);
        return;
    }
    if (unreadable)
        std::rethrow_exception(unreadable);
    // The employee's rows go in whole or not at all: when they cannot,
    // the batch is rolled back and written again without them, and the
    // failure ends the run (a computation's own failures were met on the
    // copy: what fails here is the file). His insertions wait to go in with
    // the next employees' rows of the same tables, a statement of many rows
    // a table: fewer statements and index descents than one employee's
    // rows at a time.
    batchWrites_.push_back(writes);
    try {
        applier_->queue(writes);
    } catch (...) {
        writeBatchAgain();
    }
    // The workers' last employee ends the batch at once: its commit goes
    // on while the workers close their connections.
    if (++batchEmployees_ >= kSqliteWriterBatchEmployees || batchAge_.elapsed() >= kRunBatchMilliseconds || lastWritten_)
        endBatch();
}

void Driver::writeQueuedRows()
{
    // (A flush with nothing queued only lets go of the sets it held.)
    if (!applier_)
        return;
    try {
        applier_->flush();
    } catch (...) {
        writeBatchAgain();
    }
}

void Driver::writeBatchAgain()
{
    const int employees = batchEmployees_;
    // The batch rolled back and its first sets written again, each alone.
    const auto writeFirst = [this](qsizetype count) {
        batch_.reset();
        openBatch();
        for (qsizetype i = 0; i < count; ++i)
            applier_->apply(batchWrites_[i]);
    };
    qsizetype written = 0;
    try {
        writeFirst(0);
        for (; written < batchWrites_.size(); ++written)
            applier_->apply(batchWrites_[written]);
    } catch (...) {
        // The sets from the one that failed on are not written.
        batchWrites_.resize(written);
        writeFirst(written);
        batchEmployees_ = int(written);
        throw;
    }
    batchEmployees_ = employees;
}


} // namespace velto::payrun::run_driver
