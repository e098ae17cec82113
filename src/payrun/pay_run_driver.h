#pragma once
// The pay run's driver: the loop over the selected employees, its batches
// and workers, and the computation of one employee or one record, shared by
// the driver's files. Only they include it.

#include "payrun/pay_run.h"
#include "payengine/volcpf_passes.h"

#include "common/records/pay_record_tables.h"
#include "common/values/rounding.h"
#include "payengine/basic_salary.h"
#include "payengine/pay_header_store.h"
#include "payrules/hire_proration.h"
#include "payengine/employee_loading.h"
#include "payengine/backpay_passes.h"
#include "payengine/bonus_passes.h"
#include "payengine/claims_passes.h"
#include "payengine/encashment_passes.h"
#include "payengine/item_steps.h"
#include "payengine/ns_pay_passes.h"
#include "payengine/recurring_item_steps.h"
#include "payengine/contract_event_passes.h"
#include "payengine/employee_passes.h"
#include "payengine/other_cycle_rows.h"
#include "payrun/pay_run_start.h"
#include "payengine/rate_base_passes.h"
#include "payrun/run_lock.h"
#include "payengine/run_rules.h"
#include "payengine/run_setup.h"
#include "payrun/run_workers.h"
#include "platform/db/log_copier.h"
#include "platform/db/overlay_vfs.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/write_set.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace velto::payrun::run_driver {

const QString kEmpCode = QStringLiteral("EMPCODE");
const QString kPeriodCol = QStringLiteral("PERIOD");
const QString kCycleCol = QStringLiteral("CYCLE");

// The messages of one employee wait for the end of the employee's
// transaction, so that a rollback does not take the notices with it.
class ErrorLog : public payrules::PayLog {
public:
    ErrorLog(db::Database& db, const QString& userId)
        : insert_(db, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, :MSG)"))
        , userId_(userId.left(8)) // the column's width
    {
    }
    void logMessage(const QString& message) override { pending_.append(message); }
    // The message logged last is the error's line.
    void noteEmployeeError() override
    {
        if (!employeeError_)
            errorLine_ = pending_.isEmpty() ? QString() : pending_.last();
        employeeError_ = true;
    }
    // The line of the employee's first error, if his work met one; cleared.
    std::optional<QString> takeEmployeeError()
    {
        if (!std::exchange(employeeError_, false))
            return std::nullopt;
        return errorLine_;
    }
    // An attempt's messages are dropped when the employee is tried again.
    int pendingCount() const { return int(pending_.size()); }
    void dropFrom(int count)
    {
        pending_.resize(count);
        employeeError_ = false;
    }
    // Writes the waiting messages; they stay waiting until kept() says
    // the transaction that wrote them committed (a failure found at the
    // commit rolls them back, and they are written again with its message).
    void write()
    {
        for (const QString& m : std::as_const(pending_)) {
            insert_.bind(QStringLiteral("USERID"), userId_).bind(QStringLiteral("MSG"), m);
            insert_.exec();
        }
    }
    void kept()
    {
        if (keepsCopies_)
            keptLines_ += pending_;
        pending_.clear();
    }
    // Where the log stood, for going back there when the transactions that
    // wrote its lines since were undone together.
    struct Mark {
        QStringList pending;
        qsizetype kept = 0;
    };
    Mark mark() const { return {pending_, keptLines_.size()}; }
    void backTo(const Mark& m)
    {
        pending_ = m.pending;
        keptLines_.resize(m.kept);
        employeeError_ = false;
    }
    // A worker of a run on several connections tells the run which lines
    // its employee's transaction kept, so that the run can put the log in
    // the employees' order in the end.
    void keepCopies() { keepsCopies_ = true; }
    QStringList takeKept() { return std::exchange(keptLines_, {}); }
    QStringList takePending() { return std::exchange(pending_, {}); }
    // The user's log replaced by these lines, in this order.
    void rewrite(db::Database& db, const QStringList& lines)
    {
        db::Transaction t(db);
        db::Query::run(db, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID=:USERID"), {{QStringLiteral("USERID"), userId_}});
        for (const QString& m : lines) {
            insert_.bind(QStringLiteral("USERID"), userId_).bind(QStringLiteral("MSG"), m);
            insert_.exec();
        }
        t.commit();
    }

private:
    db::Query insert_;
    QString userId_;
    QStringList pending_;
    bool keepsCopies_ = false;
    QStringList keptLines_;
    bool employeeError_ = false;
    QString errorLine_;
};

// An employee's header of the run or his mid-month header of the period,
// as the loop looks at them before computing him.
struct HeaderState {
    QString cycle;
    bool locked = false;
    db::Value basic;
    db::Value payDay;
};

// The employee's header of the run's cycle and the mid-month one, among
// his header rows of the period.
inline std::pair<const HeaderState*, const HeaderState*> OwnAndMidMonthHeaders(const QList<HeaderState>& rows, const QString& runCode)
{
    const HeaderState* own = nullptr;
    const HeaderState* midMonth = nullptr;
    for (const HeaderState& h : rows) {
        if (h.cycle == runCode)
            own = &h;
        else
            midMonth = &h;
    }
    return {own, midMonth};
}

// Statements the loop reuses for every employee.
struct LoopStatements {
    explicit LoopStatements(db::Database& db)
        : employee(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO IN (:WINDOW)"), QStringLiteral("EMP_NO"),
                   {QStringLiteral("EMPLOYEE")}, WindowOptions{48, true})
        , header(db, QStringLiteral("SELECT BASIC, PAYDAY, SICKLV_BAL, CPFEMPEE, CPFEMPER FROM P_HTRX "
                                    "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
        , headerBasic(db, QStringLiteral("UPDATE P_HTRX SET BASIC=:BASIC WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
        , ytdAndHeader(db, QStringLiteral(
              "SELECT (SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE) AS YN, "
              "(SELECT EMPLOYEECPF FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE) AS YEE, "
              "(SELECT EMPLOYERCPF FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE) AS YER, "
              "(SELECT CPFEMPEE FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE) AS HEE, "
              "(SELECT CPFEMPER FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE) AS HER"))
        , itemFind(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND ALLW_DED_CODE=:CODE ORDER BY NO, RID"))
        , itemInsert(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT, RATE, FREQUENCY) "
                                        "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT, :RATE, :FREQUENCY)"))
        , itemUpdate(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT, RATE=:RATE, FREQUENCY=:FREQUENCY WHERE RID=:RID"))
        , itemAmount(db, QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                        "AND ALLW_DED_CODE=:CODE ORDER BY NO, RID"))
        , histFind(db, QStringLiteral("SELECT RID FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE ORDER BY ID, ALW_CODE, RID"))
        , histUpdate(db, QStringLiteral("UPDATE P_HIST1 SET MAR=:MAR WHERE RID=:RID"))
        , bonusUpdate(db, QStringLiteral("UPDATE BONUS SET CPFER=:CPFER, TOTAL=BONUS+:CPFER WHERE USERID=:USERID AND EMPCODE=:EMPCODE"))
        , headerLock(db, QStringLiteral("SELECT ISLOCK FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
        // The run's header and the employee's mid-month header of the
        // period, for the employees the loop takes next, read at once: the
        // loop writes only the header of the employee it computes.
        , headerStates(db, QStringLiteral("SELECT EMPCODE, CYCLE, ISLOCK, BASIC, PAYDAY FROM P_HTRX WHERE PERIOD=:PERIOD "
                                          "AND CYCLE IN (:CYCLE, 'M') AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE, CYCLE"),
                       QStringLiteral("EMPCODE"), {QStringLiteral("P_HTRX")},
                       [](const db::Query& q) {
                           return HeaderState{q.value(1).asString(), q.value(2).asBool(), q.value(3), q.value(4)};
                       },
                       WindowOptions{48, false, true})
        , headerInsert(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :DAILY_RATE, :HOURLY_RATE)") + db::Query::returningRid(db))
        , headerInsertPayDay(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE, PAYDAY) "
                                                "VALUES (:PERIOD, :CYCLE, :EMPCODE, :DAILY_RATE, :HOURLY_RATE, :PAYDAY)") + db::Query::returningRid(db))
        , headerInsertBasic(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE, BASIC) "
                                               "VALUES (:PERIOD, :CYCLE, :EMPCODE, :DAILY_RATE, :HOURLY_RATE, :BASIC)") + db::Query::returningRid(db))
        , headerInsertBoth(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE, PAYDAY, BASIC) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :DAILY_RATE, :HOURLY_RATE, :PAYDAY, :BASIC)") + db::Query::returningRid(db))
        , headerRates(db, QStringLiteral("UPDATE P_HTRX SET DAILY_RATE=:DAILY, HOURLY_RATE=:HOURLY "
                                         "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"))
        , audit(db, QStringLiteral("INSERT INTO AUDITDET (USERID, DATE, TIME, EMPCODE, OPERATION, PERIOD, CYCLE) "
                                   "VALUES (:USERID, :DATE, :TIME, :EMPCODE, :OPERATION, :PERIOD, :CYCLE)"))
        , groupPeriod(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:G AND PERIOD=:PERIOD ORDER BY RID"))
        , weeklyYear(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_HDR WHERE PAY_GROUP='WEEKLY' AND YEAR=:Y"))
    {
        // The record's rows, the header last; the bank allotment pass
        // replaces its own rows, and only for an employee who had some.
        QStringList tables = common::PayRecordTableNames();
        tables.removeAll(QStringLiteral("BANKTRX"));
        tables.move(0, tables.size() - 1);
        for (const QString& t : tables)
            clear.push_back(std::make_unique<db::Query>(
                db, QStringLiteral("DELETE FROM %1 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE").arg(t)));
    }
    WindowedRows employee;
    db::Query header;
    db::Query headerBasic;
    db::Query ytdAndHeader;
    db::Query itemFind;
    db::Query itemInsert;
    db::Query itemUpdate;
    db::Query itemAmount;
    db::Query histFind;
    db::Query histUpdate;
    db::Query bonusUpdate;
    db::Query headerLock;
    WindowedReader<HeaderState> headerStates;
    db::Query headerInsert;
    db::Query headerInsertPayDay;
    db::Query headerInsertBasic;
    db::Query headerInsertBoth;
    db::Query headerRates;
    db::Query audit;
    db::Query groupPeriod;
    db::Query weeklyYear;
    std::vector<std::unique_ptr<db::Query>> clear;
};

// The loop's employees, each once, in order.
inline QStringList LoopCodes(const QStringList& selection)
{
    QStringList codes = selection;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// A run on an SQLite file computes on workers that read the file through
// overlays of their own, on the snapshot of the file's log that the loop
// takes. A long log takes as long to read as the run's set-up: it is read
// on another thread while the run reads its set-up, and the loop's snapshot
// reads only the frames the run's set-up (or anyone) committed after it.
class EarlyLogRead {
public:
    explicit EarlyLogRead(db::Database& db)
    {
        if (std::function<std::shared_ptr<const db::LogSnapshot>()> read = db::LogSnapshotReader(db))
            log_ = std::async(std::launch::async, std::move(read));
    }
    EarlyLogRead(const EarlyLogRead&) = delete;
    EarlyLogRead& operator=(const EarlyLogRead&) = delete;

    // The log as it was read; none when it could not be. Once.
    std::shared_ptr<const db::LogSnapshot> take() { return log_.valid() ? log_.get() : nullptr; }

private:
    std::future<std::shared_ptr<const db::LogSnapshot>> log_;
};

// The connections of a run's workers on the server, opened on threads of
// their own while the run reads its set-up (each takes a server process's
// start); a worker takes one as it starts, else opens its own.
class OpeningConnections {
public:
    OpeningConnections(const db::ConnectionSettings& settings, int count)
    {
        for (int i = 0; i < count; ++i)
            opening_.push_back(std::async(std::launch::async, [settings] { return std::make_unique<db::Database>(settings); }));
    }
    ~OpeningConnections()
    {
        // Those no worker took are closed.
        for (size_t i = next_; i < opening_.size(); ++i) {
            try {
                opening_[i].get();
            } catch (...) {
            }
        }
    }
    OpeningConnections(const OpeningConnections&) = delete;
    OpeningConnections& operator=(const OpeningConnections&) = delete;

    // The next one (its failure to open raised here), or null when none is left.
    std::unique_ptr<db::Database> take()
    {
        std::future<std::unique_ptr<db::Database>> next;
        {
            const std::lock_guard lock(m_);
            if (next_ >= opening_.size())
                return nullptr;
            next = std::move(opening_[next_++]);
        }
        return next.get();
    }

private:
    std::mutex m_;
    std::vector<std::future<std::unique_ptr<db::Database>>> opening_;
    size_t next_ = 0;
};

// The employee loop's workers, and what they compute on.
struct LoopPlan {
    int workers = 1;
    bool onCopies = false;
    bool onOverlays = false;
    bool fileBacked = false;
};

class Driver : private EmployeeRecord {
public:
    Driver(db::Database& db, const PayRunSession& session, const PayRunOptions& options, const PayRunSteps& steps,
           ui::Prompt& prompt, ui::Progress& progress, RunWindow* window, EmployeePay& pay, PayRunResult& result,
           bool recalculation = false)
        : db_(db), session_(session), options_(options), steps_(steps), prompt_(prompt), progress_(progress),
          window_(window), pay_(pay), result_(result),
          run_(RunContextOf(pay.setup(), session, options, recalculation)),
          log_(db, session.userId), stmts_(db), rows_(db), headers_(db)
    {
        pay_.logSink = &log_;
        pay_.attachRun(run_);
    }

    void runEmployeeLoop(const QStringList& codes);
    // The file's log, read while the run read its set-up.
    void readLogEarly(EarlyLogRead* early) { earlyLog_ = early; }
    // One employee of the loop: codes are those the windowed reads may take
    // ahead (the loop's, or a worker's share of them), index his place.
    void runOne(const QStringList& codes, int index);
    // A worker of a run on several connections: what the last employee
    // left in the result, taken out of it.
    EmployeeOutcome takeOutcome(Money logCountBefore);
    ErrorLog& errorLog() { return log_; }
    // Of the workers of a run on several connections one gathers the
    // statistics: two connections analysing a table wait for each other.
    void leaveStatisticsToOthers() { refreshesStatistics_ = false; }
    // The statistics the run's start refreshes: gathered by the loop, on
    // this connection, while the workers' connections take their first
    // employees (see runEmployeeLoop).
    void refreshStatisticsAtLoopStart() { startStatistics_ = true; }
    // The worker that gathers the statistics of a run on the server asks
    // the run's connection to, which only waits for the workers meanwhile:
    // an analysis on the worker's own connection holds its employees back.
    void askStatisticsOf(std::atomic<int>* asked) { statisticsAsked_ = asked; }
    // The workers' connections, opened ahead (see OpeningConnections).
    void takeConnectionsFrom(OpeningConnections* opening) { opening_ = opening; }
    // A worker computing on a copy of the database in memory: no other
    // connection waits for its commits.
    void computeOnCopy() { yieldsAfterCommit_ = false; }
    // A worker computing on the file through an overlay of its own: its
    // batches are rolled back once their rows are taken (the run's
    // connection writes them), so that what the overlay holds stays one
    // batch's pages.
    void computeOnOverlay()
    {
        yieldsAfterCommit_ = false;
        discardsBatches_ = true;
    }
    // On the server, the run's connection releases its employees'
    // savepoints with the exchange that comes next, not with one of their
    // own (see UnansweredBatch).
    void releaseSavepointsLater() { releasesLater_ = db_.engine() == db::Engine::PostgreSQL; }
    // Commits the employees done so far.
    void endBatch();
    // On an overlay: ends the batch if the last employee filled it.
    void endDueBatch();
    // The run from a time-clock file: the employees of its rows, in the
    // file's order.
    void runTimeClockLoop(const QStringList& selection, const QStringList& timeClockCodes);
    void runVoluntaryCpfLoop(const QStringList& selection);
    // The selection's own filter: employees outside the login year's pay
    // periods, and stopped payments, are not part of the run.
    bool inSelection();
    void line(const QString& text);
    // Recomputes the employee's existing record of the run (or makes the
    // record of a hire of the run's window) with the run's pass table; in
    // the caller's transaction, exceptions to the caller. False when there
    // was no record to compute.
    // window: where the employee stands in the caller's list of records
    // to recalculate (an import's rows), so that his rows are read with
    // those ahead of him; none: he is read alone.
    bool recalculate(const QString& code, const EmployeeWindow* window = nullptr);
    // One record's computation outside the run's loop (the editor's
    // recalculation and single steps): the employee's context, his record
    // and mid-month state; false when he is not in the run's list.
    bool openSingleRecord(const QString& code, const QStringList& codes, const EmployeeWindow* window = nullptr);
    bool writeRecordHeaderRates(const QString& code);
    EditorStepResult editorStep(const QString& code, EditorStep step, const QString& itemCode);

private:
    // What the basic-salary rules read for the employee in hand.
    payengine::BasicSalaryInputs basicInputs(const HeaderValues& header);
    // The basic pay and pay days the salary rules give, nothing written.
    payengine::BasicSalary basicOfRules(const HeaderValues& header);
    // The services the passes of a table compute with: the run's item and
    // recurring-item steps and this record.
    PassServices passServices();
    enum class Outcome { Processed, Skipped };
    Outcome employeeBody();
    Outcome timeClockBody();
    std::optional<QString> employmentSkipLine(bool timeClock);
    bool standOn(const QString& code);
    template <class Body>
    void processEmployee(const QString& code, Body&& body);
    template <class Loop>
    void inBatches(Loop&& loop, bool copiesLog = true);
    void openBatch();
    void refreshStatistics();
    // The employees after which the batch open is committed.
    int batchLimit() const;
    void computeEmployee();
    void clearRecord();
    bool headerExists() const override { return headerExists_; }
    HeaderValues readHeader() override;
    void writeHeaderRates() override;
    bool midMonthCurrent() const;
    void ownHeaderWritten(bool midMonthWasCurrent);
    void computeBasicSalary(const HeaderValues& header) override;
    void startValues(bool withUnion) override;
    void writePayDay() override;
    void keepEncashedAmount() override;
    // Writes the run's header that writeHeaderRates made, with what the
    // basic-pay step gave it, as one row; nothing when it is written.
    void flushHeader();
    bool ownKey(const QString& period, const QString& cycle, const QString& empCode) const
    {
        return period == pay_.key.Period && cycle == pay_.key.RunCode && empCode == pay_.key.EmpCode;
    }
    void postItem(const QString& code, int no, Money amount, Money rate, Money frequency);
    void checkYearToDate() override;
    void afterEmployee() override;
    QString dateText(QDate d) const { return d.isValid() ? d.toString(session_.shortDateFormat) : QString(); }
    QString prefix() const { return QStringLiteral("Employee Code [") + pay_.key.EmpCode; }
    bool kindIs(const char* k) const { return run_.runKind == QLatin1String(k); }

    db::Database& db_;
    const PayRunSession& session_;
    const PayRunOptions& options_;
    const PayRunSteps& steps_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    RunWindow* window_;
    EmployeePay& pay_;
    PayRunResult& result_;
    // What the run is, made once from its options and set-up.
    const RunContext run_;
    ErrorLog log_;
    // The windowed statements this loop reads, read together on a server.
    WindowReadGroup reads_;
    LoopStatements stmts_;
    EmployeeRows rows_;
    payengine::PayHeaderStore headers_;
    // A new header of the run waits in memory from writeHeaderRates until
    // the basic-pay step is over (startValues, or a read of the header), so
    // that its rates, pay days and basic go in with one insert instead of an
    // insert and two updates of the row just inserted.
    struct PendingHeader {
        QString period, cycle, empCode;
        Money dailyRate, hourlyRate;
        std::optional<double> payDay;
        std::optional<Money> basic;
    };
    std::optional<PendingHeader> pendingHeader_;
    // The PAYDAY this employee's header holds from the Driver's own last
    // write of it, while no other write to P_HTRX came since in the same
    // transaction: writing the same value again is left out.
    struct WrittenPayDay {
        QString period, cycle, empCode;
        double payDay = 0;
        quint64 seq = 0;
        quint64 transaction = 0;
    };
    std::optional<WrittenPayDay> payDayWritten_;
    void notePayDayWritten(double payDay);
    bool payDayAlreadyWritten(double payDay) const;
    int memoLines_ = 0;
    bool refreshesStatistics_ = true;
    bool startStatistics_ = false;
    std::atomic<int>* statisticsAsked_ = nullptr;
    bool firstBatch_ = true;
    OpeningConnections* opening_ = nullptr;
    bool yieldsAfterCommit_ = true;
    bool discardsBatches_ = false;
    bool batchDue_ = false;
    // How the loop computes its employees: the workers, and whether on
    // copies or overlays of the database (held keeps the log they read).
    LoopPlan loopPlanOf(const QStringList& codes, std::optional<db::LogKeptFromFile>& held);
    // The run's connection writes the rows its workers computed on copies.
    // Or, once another user committed since the copies were made, computes
    // the employee again on this connection, from what the file holds now.
    void writeComputedRows(const db::WriteSet& writes, const std::exception_ptr& unreadable, const QStringList& codes,
                           int index);
    // The rows still queued in the applier go in; when a set among them
    // cannot, as writeBatchAgain.
    void writeQueuedRows();
    // A failure of rows queued since the batch began, which went in with
    // other employees' rows: the batch is rolled back and its sets written
    // again one at a time. The first that fails raises, with those before
    // it written; when none does, the batch goes on.
    void writeBatchAgain();
    // While the loop's workers compute on copies or overlays: what writes
    // their rows, queued a table at a time.
    db::WriteSetApplier* applier_ = nullptr;
    // The database's commits by others when the copies were made; whether
    // one came since (then every employee still to write is computed here).
    qint64 copiesVersion_ = 0;
    bool copiesStale_ = false;
    EarlyLogRead* earlyLog_ = nullptr;
    bool lastWritten_ = false;   // the workers' last employee is in the batch
    bool loopEnding_ = false;    // the batch ending is the loop's last
    // The write sets of the batch open, for writing it again without one
    // that failed.
    QList<db::WriteSet> batchWrites_;
    db::LogCopier* logCopier_ = nullptr;   // while a loop's batches run on SQLite
    // Whether the employee's header of the run exists (found, written or
    // cleared in this employee's transaction).
    bool headerExists_ = false;
    // The employee's mid-month header, read with the lock of a run of
    // another cycle. It stays what it was while the only writes to P_HTRX
    // since are the loop's own to the run's header (the sequence tells).
    std::optional<payrules::MidMonthRecord> midMonthAhead_;
    quint64 midMonthSeq_ = 0;
    bool midMonthKnown_ = false;
    bool computing_ = false;
    // A recalculation of one record: an existing record keeps the basic and
    // pay days it holds (the user may have typed them), and the record's
    // audit line is the editor's.
    bool recalculating_ = false;
    // What the editor's input tells of the record recalculated alone.
    KnownEmptyRecord emptyRecord_;
    OthersCommits othersCommits_{db_};
    bool recordExisted_ = false;
    QHash<QString, std::optional<std::pair<QDate, QDate>>> groupPeriods_;
    // The employees' transactions are savepoints inside a batch that is
    // committed every so many employees or so much time: a commit per
    // employee costs more than the employee's computation on both engines
    // (SQLite writes every touched index page again, PostgreSQL flushes
    // its log), and a failing employee is still rolled back alone.
    std::unique_ptr<db::Transaction> batch_;
    int batchEmployees_ = 0;
    QElapsedTimer batchAge_;
    // A batch whose employees' savepoints are released with the next
    // exchange: an employee's writes then go on at the server while the
    // next one is computed, instead of his release waiting for them (one
    // round trip an employee). A write that fails is raised by a later
    // exchange, maybe another employee's, or only dropped by a rollback: on
    // any failure from the server the batch is rolled back and its
    // employees computed again one by one, each release answered, so that
    // a failing employee fails alone, as in a batch of answered releases.
    // What the result and log held when the batch began is put back first.
    struct UnansweredBatch {
        const QStringList* codes = nullptr;
        int first = 0;
        int last = 0;
        quint64 failedExchanges = 0;
        int processed = 0, skipped = 0, failed = 0;
        qsizetype failures = 0, withErrors = 0, windowLines = 0;
        int memoLines = 0;
        Money logCount;
        ErrorLog::Mark log;
    };
    // Thrown out of an employee of such a batch that met a failure.
    struct BatchFailed {};
    bool releasesLater_ = false;
    bool runningBatchAgain_ = false;
    std::optional<UnansweredBatch> unanswered_;
    void startUnansweredBatch(const QStringList& codes, int index);
    bool unansweredBatchFailed() const
    {
        return unanswered_ && db_.failedExchanges() != unanswered_->failedExchanges;
    }
    void runBatchAgain();
};

// The tables a run writes, and those it reads per employee too: the pay
// record's, the CPF ceilings and trail, and the audit lines.
inline QStringList runTables()
{
    return common::PayRecordTableNames() + QStringList{QStringLiteral("CPFMAX"), QStringLiteral("CPFTRX"), QStringLiteral("AUDITDET")};
}

// The tables a run reads per employee only by his key: gathering their
// statistics again (the employee master has hundreds of columns) would
// change none of those plans.
inline QStringList runKeyedReadTables()
{
    return {QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_PROS"), QStringLiteral("EMP_ALW"), QStringLiteral("EMP_CLD")};
}

// Tries of an employee whose work met another connection's lock past the
// engine's wait (on SQLite ten seconds each).
constexpr int kBusyAttempts = 4;
// The pause after each batch commit on SQLite: longer than a waiting
// connection's step between tries (platform/db), short beside a batch.
constexpr int kSqliteYieldMilliseconds = 5;


template <class Body>
void Driver::processEmployee(const QString& code, Body&& body)
{
    // What an attempt adds that a retry must not add again.
    const int logged = log_.pendingCount();
    const Money logCount = pay_.log.LogCount;
    const qsizetype lines = result_.windowLines.size();
    const int memoLines = memoLines_;
    for (int attempt = 1;; ++attempt) {
        pay_.log.PendingEmployeeMessage.clear();
        pay_.load().key.EmpCode = code;
        computing_ = false;
        midMonthKnown_ = false;
        try {
            openBatch();
            db::Transaction t(db_);
            const Outcome outcome = body();
            log_.write();
            t.commit();
            // An error dropped on the way (a rollback of the employee's own
            // reads past an earlier employee's failed write) fails the batch.
            if (unansweredBatchFailed())
                throw BatchFailed{};
            log_.kept();
            if (outcome == Outcome::Processed)
                ++result_.processed;
            else
                ++result_.skipped;
            if (const std::optional<QString> error = log_.takeEmployeeError())
                result_.withErrors.append({code, *error});
            break;
        } catch (const ui::UnexpectedPrompt&) {
            throw;
        } catch (const std::exception& e) {
            const auto* dbError = dynamic_cast<const db::DbError*>(&e);
            // The failure may be an earlier employee's write.
            if (unanswered_ && (dbError || unansweredBatchFailed()))
                throw BatchFailed{};
            if (dbError && dbError->busy() && attempt < kBusyAttempts) {
                // Another user's work held what this employee needed past
                // the wait: the employee's rows are back as they were, and
                // he is done again once that work is over.
                log_.dropFrom(logged);
                pay_.log.LogCount = logCount;
                result_.windowLines.resize(lines);
                memoLines_ = memoLines;
                if (!batch_ || db_.transactionDepth() == 0)
                    batch_.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
                continue;
            }
            // The employee's rows are back as they were; the run goes on.
            const QString message = dynamic_cast<const velto::Error*>(&e)
                ? static_cast<const velto::Error&>(e).message() : QString::fromUtf8(e.what());
            // Counted as failed, not as processed with errors.
            log_.takeEmployeeError();
            ++result_.failed;
            result_.failures.append({code, message});
            try {
                db::Transaction t(db_);
                pay_.LogMessage(message);
                if (computing_) {
                    // The failure may have been his audit line itself: his
                    // failure is logged whether or not the line goes in.
                    try {
                        db::Transaction line(db_);
                        afterEmployee();
                        line.commit();
                    } catch (const db::DbError& refused) {
                        if (refused.busy())
                            throw;
                    }
                }
                log_.write();
                t.commit();
                log_.kept();
            } catch (const db::DbError& again) {
                // Still held: the line waits for the next employee's
                // transaction; the run goes on.
                if (!again.busy())
                    throw;
            }
            break;
        }
    }
    if (batch_ && (++batchEmployees_ >= batchLimit() || batchAge_.elapsed() >= kRunBatchMilliseconds)) {
        // A batch that is rolled back ends once the employee's rows are
        // taken from it (endDueBatch), not before.
        if (discardsBatches_)
            batchDue_ = true;
        else {
            endBatch();
            refreshStatistics();
        }
    }
}

// No more workers than the loop has chunks for: a worker left without one
// costs its connection and gives nothing.
inline int WorkersWithChunks(qint64 workers, qint64 codes)
{
    return int(std::min<qint64>(workers, (codes + kWorkerChunk - 1) / kWorkerChunk));
}

// An SQLite database in a file of its own (not in memory, not a URI).
inline bool OnDatabaseFile(const db::ConnectionSettings& settings)
{
    return !settings.path.isEmpty() && settings.path != QLatin1String(":memory:")
        && !settings.path.startsWith(QLatin1String("file:"));
}

// The workers the employee loop of the run will deal to, as
// runEmployeeLoop counts them; 0 when it computes on the run's connection.
inline int LoopWorkers(db::Database& db, const PayRunOptions& options, const PayRunSteps& steps)
{
    if (!steps.forWorker || db.transactionDepth() > 0 || options.kind == QLatin1String("TIMECLK")
        || options.kind == QLatin1String("VOLCPF"))
        return 0;
    const int workers = WorkersWithChunks(std::max(1, options.workers), LoopCodes(options.employeeCodes).size());
    return workers > 1 ? workers : 0;
}

// Whatever leaves the loop, the employees done so far are kept.
template <class Loop>
void Driver::inBatches(Loop&& loop, bool copiesLog)
{
    // The log's pages go back into the file behind the run's commits, not
    // at the commit that fills the log (unless workers read the file).
    // What is left to copy when the loop is over is copied behind the
    // run's return too: the last copy takes as long as the log the loop
    // found plus its last batches, which the run's caller need not wait for.
    std::optional<db::LogCopier> copier;
    if (copiesLog && db_.engine() == db::Engine::SQLite && db_.transactionDepth() == 0) {
        copier.emplace(db_);
        copier->copyBehindAtEnd();
    }
    logCopier_ = copier ? &*copier : nullptr;
    const auto noCopier = qScopeGuard([this] { logCopier_ = nullptr; });
    try {
        loop();
    } catch (...) {
        try {
            endBatch();
        } catch (...) {
        }
        throw;
    }
    // No batch of this loop comes after the last: nothing to pause for.
    loopEnding_ = true;
    const auto ended = qScopeGuard([this] { loopEnding_ = false; });
    endBatch();
}

} // namespace velto::payrun::run_driver
