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

namespace velto::payrun {

namespace {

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
std::pair<const HeaderState*, const HeaderState*> OwnAndMidMonthHeaders(const QList<HeaderState>& rows, const QString& runCode)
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
QStringList LoopCodes(const QStringList& selection)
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

class Driver : private EmployeeRecord {
public:
    Driver(db::Database& db, const PayRunSession& session, const PayRunOptions& options, const PayRunSteps& steps,
           ui::Prompt& prompt, ui::Progress& progress, RunWindow* window, EmployeePay& pay, PayRunResult& result,
           bool recalculation = false)
        : db_(db), session_(session), options_(options), steps_(steps), prompt_(prompt), progress_(progress),
          window_(window), pay_(pay), result_(result),
          run_(RunContext::forRun(pay.setup(), options.period, options.runCode, options.kind, recalculation)),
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
    bool kindIs(const char* k) const { return pay_.choices.RunKind == QLatin1String(k); }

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
};

// The tables a run writes, and those it reads per employee too: the pay
// record's, the CPF ceilings and trail, and the audit lines.
QStringList runTables()
{
    return common::PayRecordTableNames() + QStringList{QStringLiteral("CPFMAX"), QStringLiteral("CPFTRX"), QStringLiteral("AUDITDET")};
}

// The tables a run reads per employee only by his key: gathering their
// statistics again (the employee master has hundreds of columns) would
// change none of those plans.
QStringList runKeyedReadTables()
{
    return {QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_PROS"), QStringLiteral("EMP_ALW"), QStringLiteral("EMP_CLD")};
}

// Tries of an employee whose work met another connection's lock past the
// engine's wait (on SQLite ten seconds each).
constexpr int kBusyAttempts = 4;
// The pause after each batch commit on SQLite: longer than a waiting
// connection's step between tries (platform/db), short beside a batch.
constexpr int kSqliteYieldMilliseconds = 5;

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
        pay_.key.EmpCode = code;
        computing_ = false;
        midMonthKnown_ = false;
        try {
            openBatch();
            db::Transaction t(db_);
            const Outcome outcome = body();
            log_.write();
            t.commit();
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
                if (computing_)
                    afterEmployee();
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

// No more workers than the loop has chunks for: a worker left without one
// costs its connection and gives nothing.
int WorkersWithChunks(qint64 workers, qint64 codes)
{
    return int(std::min<qint64>(workers, (codes + kWorkerChunk - 1) / kWorkerChunk));
}

// An SQLite database in a file of its own (not in memory, not a URI).
bool OnDatabaseFile(const db::ConnectionSettings& settings)
{
    return !settings.path.isEmpty() && settings.path != QLatin1String(":memory:")
        && !settings.path.startsWith(QLatin1String("file:"));
}

// The workers the employee loop of the run will deal to, as
// runEmployeeLoop counts them; 0 when it computes on the run's connection.
int LoopWorkers(db::Database& db, const PayRunOptions& options, const PayRunSteps& steps)
{
    if (!steps.forWorker || db.transactionDepth() > 0 || options.kind == QLatin1String("TIMECLK")
        || options.kind == QLatin1String("VOLCPF"))
        return 0;
    const int workers = WorkersWithChunks(std::max(1, options.workers), LoopCodes(options.employeeCodes).size());
    return workers > 1 ? workers : 0;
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

// A worker of a run on several connections: its own connection, steps,
// computation and driver; the set-up read once is the run's, read only. On
// SQLite the connection is to a copy of the database of its own, or to the
// file through an overlay of its own, and each employee's outcome carries
// the rows he changed there.
class DriverWorker : public EmployeeWorker {
public:
    DriverWorker(std::unique_ptr<db::Database> db, const PayRunSession& session, const PayRunOptions& options,
                 const PayRunSteps& runSteps, const EmployeePay& run, const QStringList& codes, ui::Prompt& prompt,
                 bool gathersStatistics, bool onCopy, bool onOverlay)
        : db_(std::move(db))
        , ownSteps_(runSteps.forWorker(*db_, prompt))
        , steps_(withPasses(ownSteps_->steps(), runSteps.passes))
        , pay_(*db_, run.setup())
        , codes_(codes)
        , driver_(*db_, session, options, steps_, prompt, progress_, nullptr, (configure(run), pay_), result_)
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
    void configure(const EmployeePay& run);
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

void DriverWorker::configure(const EmployeePay& run)
{
    // The run's values as runPayroll set them (the SDF parameters included,
    // read and checked once by the run).
    pay_.choices.UserId = run.choices.UserId;
    pay_.choices.MaintenanceUser = run.choices.MaintenanceUser;
    pay_.sessionYear = run.sessionYear;
    pay_.sessionLeaveYear = run.sessionLeaveYear;
    pay_.key.RunCode = run.key.RunCode;
    pay_.key.Period = run.key.Period;
    pay_.choices.RunYear = run.choices.RunYear;
    pay_.choices.ProcessOption = run.choices.ProcessOption;
    pay_.choices.ProcessDescription = run.choices.ProcessDescription;
    pay_.choices.SpecialRunPaymentMode = run.choices.SpecialRunPaymentMode;
    pay_.choices.RecomputeRecurringRows = run.choices.RecomputeRecurringRows;
    pay_.bonus.BonusWithPeriodRun = run.bonus.BonusWithPeriodRun;
    pay_.choices.RunItemCode = run.choices.RunItemCode;
    pay_.choices.RemoveZeroValues = run.choices.RemoveZeroValues;
    pay_.choices.AdvanceRounding = run.choices.AdvanceRounding;
    pay_.bonus.BonusPaymentCode = run.bonus.BonusPaymentCode;
    pay_.bonus.BonusPeriodMode = run.bonus.BonusPeriodMode;
    pay_.bonus.BonusCalcMethod = run.bonus.BonusCalcMethod;
    pay_.bonus.BonusAddOn = run.bonus.BonusAddOn;
    pay_.bonus.BonusCutOff = run.bonus.BonusCutOff;
    pay_.bonus.BonusPayPeriod = run.bonus.BonusPayPeriod;
    pay_.bonus.BonusPayEffectiveDate = run.bonus.BonusPayEffectiveDate;
    pay_.bonus.BonusMapField = run.bonus.BonusMapField;
    pay_.bonus.BonusOrderIndex = run.bonus.BonusOrderIndex;
    pay_.bonus.ExcludeUnconfirmed = run.bonus.ExcludeUnconfirmed;
    pay_.bonus.ExcludeNpl = run.bonus.ExcludeNpl;
    pay_.bonus.ExcludeSick = run.bonus.ExcludeSick;
    pay_.bonus.ExcludeAnnual = run.bonus.ExcludeAnnual;
    pay_.bonus.ExcludeAbsent = run.bonus.ExcludeAbsent;
    pay_.bonus.ExcludeHosp = run.bonus.ExcludeHosp;
    pay_.bonus.ExcludeNplDays = run.bonus.ExcludeNplDays;
    pay_.bonus.ExcludeSickDays = run.bonus.ExcludeSickDays;
    pay_.bonus.ExcludeAnnualDays = run.bonus.ExcludeAnnualDays;
    pay_.bonus.ExcludeAbsentDays = run.bonus.ExcludeAbsentDays;
    pay_.bonus.ExcludeHospDays = run.bonus.ExcludeHospDays;
    pay_.choices.BonusRun = run.choices.BonusRun;
    pay_.choices.AdvanceRun = run.choices.AdvanceRun;
    pay_.choices.UnionItemCode = run.choices.UnionItemCode;
    pay_.choices.EncashPeriod = run.choices.EncashPeriod;
    pay_.choices.EncashDays = run.choices.EncashDays;
    pay_.choices.EncashByPercentage = run.choices.EncashByPercentage;
    pay_.choices.EncashmentItemCode = run.choices.EncashmentItemCode;
    pay_.choices.TerminationEncashmentMarker = run.choices.TerminationEncashmentMarker;
    pay_.funds.SdfWageCeiling = run.funds.SdfWageCeiling;
    pay_.funds.SdfRate = run.funds.SdfRate;
    pay_.funds.SdfMinimum = run.funds.SdfMinimum;
    pay_.choices.RunKind = run.choices.RunKind;
    pay_.choices.SingleRecordMode = run.choices.SingleRecordMode;
}

void Driver::runOne(const QStringList& codes, int index)
{
    const QString& code = codes.at(index);
    pay_.RunEmployees.codes = &codes;
    pay_.RunEmployees.index = index;
    pay_.RunEmployees.group = &reads_;
    // The employee's rows are read in the batch that writes his record: the
    // window read stays good for the whole batch. When another user holds
    // the database, the employee's own attempts wait for it.
    try {
        openBatch();
    } catch (const db::DbError& e) {
        if (!e.busy())
            throw;
    }
    pay_.RunEmployees.startWrites = db_.writeSequence();
    // The batch ends after so many more employees at most: rows read ahead
    // past it would be read again in the next one.
    pay_.RunEmployees.end = batch_ ? index + std::max(1, batchLimit() - batchEmployees_) : -1;
    if (!standOn(code) || !inSelection())
        return;
    processEmployee(code, [this] { return employeeBody(); });
}

bool Driver::openSingleRecord(const QString& code, const QStringList& codes, const EmployeeWindow* window)
{
    recalculating_ = true;
    if (window && window->serves(code)) {
        pay_.RunEmployees = *window;
    } else {
        // A window of one employee spares the reads it tells are not needed
        // (rows of other cycles); its statements have one place.
        pay_.RunEmployees = {};
        pay_.RunEmployees.codes = &codes;
        pay_.RunEmployees.index = 0;
        pay_.RunEmployees.startWrites = db_.writeSequence();
        if (pay_.choices.EditorInput && !pay_.choices.EditorInput->emptyTables.isEmpty()) {
            emptyRecord_ = {pay_.key.Period, pay_.key.RunCode, pay_.choices.EditorInput->emptyTables};
            pay_.RunEmployees.emptyRecord = &emptyRecord_;
        }
        // A record computed again (F6 after F6, a step of the editor after
        // another) takes his master rows as read the last time while
        // nobody else committed since.
        pay_.RunEmployees.othersCommits = &othersCommits_;
    }
    pay_.RunEmployees.group = &reads_;
    // The record's header and the mid-month one are read with the window's
    // other rows (on a server in their exchange), as the loop reads them.
    stmts_.headerStates.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode);
    if (!standOn(code))
        return false;
    pay_.log.PendingEmployeeMessage.clear();
    pay_.key.EmpCode = code;
    pendingHeader_.reset();
    payDayWritten_.reset();
    LoadEmployeeContext(pay_, rows_);
    const auto [own, midMonth] = OwnAndMidMonthHeaders(stmts_.headerStates.rowsOf(pay_.RunEmployees, pay_.key.EmpCode), pay_.key.RunCode);
    headerExists_ = own != nullptr;
    midMonthKnown_ = pay_.key.RunCode != QLatin1String("M");
    midMonthAhead_.reset();
    if (midMonthKnown_ && midMonth)
        midMonthAhead_ = payrules::MidMonthRecord{midMonth->basic.asMoney(), payrules::grainFromDouble(midMonth->payDay.asDouble())};
    midMonthSeq_ = db_.lastWriteTo(QStringLiteral("P_HTRX"));
    pay_.employee.TerminationCode = GetTerminationCode(pay_);
    return true;
}

bool Driver::recalculate(const QString& code, const EmployeeWindow* window)
{
    const QStringList codes{code};
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    if (!openSingleRecord(code, codes, window))
        return false;
    // Without a record only a hire of the run's window gets one, with the
    // items of a new record.
    if (!headerExists_ && pay_.employee.TerminationCode != QLatin1String("C"))
        return false;
    recordExisted_ = headerExists_;
    pay_.choices.SingleRecordMode = headerExists_;
    // A new record's recurring rows are prorated as the run prorates them;
    // an existing record's stay as they are.
    pay_.choices.RecomputeRecurringRows = !headerExists_ && pay_.choices.RunKind.isEmpty();
    // The editor rates no detail counts of a leaver's or a hire's record.
    pay_.choices.ZeroDetailCounts = pay_.choices.EditorInput && pay_.employee.TerminationCode != QLatin1String("N");
    pay_.choices.Recalculating = true;
    const auto done = qScopeGuard([this] {
        pay_.choices.SingleRecordMode = true;
        pay_.choices.ZeroDetailCounts = false;
        pay_.choices.Recalculating = false;
    });
    const Money logged = pay_.log.LogCount;
    try {
        computeEmployee();
    } catch (...) {
        log_.dropFrom(0);
        pay_.log.LogCount = logged;
        throw;
    }
    log_.write();
    log_.kept();
    return true;
}

EditorStepResult Driver::editorStep(const QString& code, EditorStep step, const QString& itemCode)
{
    EditorStepResult result;
    const QStringList codes{code};
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    if (!openSingleRecord(code, codes))
        return result;
    result.terminationCode = pay_.employee.TerminationCode;
    if (!headerExists_)
        return result;
    recordExisted_ = true;
    pay_.choices.SingleRecordMode = true;
    pay_.choices.RecomputeRecurringRows = false;
    const HeaderValues header = readHeader();
    pay_.totals.RunBasic = header.basic;
    pay_.totals.PayDays = header.payDay;
    startValues(true);
    const QString term = pay_.employee.TerminationCode;
    const QString linkClaim = pay_.setup().companyParameters
                                  ? pay_.setup().companyParameters->text(QStringLiteral("LINK_CLAIM"))
                                  : QString();
    const auto servicePoints = [this] {
        // A leaver of an earlier period gets no service points.
        const QDate terminated = pay_.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
        if (!terminated.isValid() || terminated >= pay_.window.RunStartDate)
            PostServicePointAllowance(pay_);
    };
    const auto basic = [&] {
        const payengine::BasicSalary b = basicOfRules(header);
        result.basic = b.basic;
        result.payDays = b.payDays;
    };
    switch (step) {
    case EditorStep::RecurringAndBasic:
        steps_.recurring.PostRecurringAllowances(pay_, false);
        servicePoints();
        basic();
        result.ran = true;
        break;
    case EditorStep::MedicalClaims:
        if (linkClaim == QLatin1String("F"))
            return result;
        TransferMedicalClaims(pay_);
        result.ran = true;
        break;
    case EditorStep::ClaimsAndLoans:
        if (term == QLatin1String("T"))
            return result;
        if (linkClaim != QLatin1String("F"))
            TransferMedicalClaims(pay_);
        steps_.items.PostLoanRepayments(pay_);
        result.ran = true;
        break;
    case EditorStep::Proration:
        // The customer who prorates in the special run: its recurring
        // items and their amounts, nothing of the pay.
        if (pay_.key.RunCode == QLatin1String("S") && pay_.variants.specialRunProration) {
            pay_.choices.RecomputeRecurringRows = true;
            steps_.recurring.PostRecurringAllowances(pay_, false);
            pay_.flags.FormulaPassDone = false;
            steps_.items.AllowanceAmount(pay_);
            pay_.choices.RecomputeRecurringRows = false;
            result.ran = true;
            result.specialRunOnly = true;
            break;
        }
        // Only the month's runs prorate, and only for staff employed in
        // the run's window.
        if ((pay_.key.RunCode != QLatin1String("E") && pay_.key.RunCode != QLatin1String("M")) || term == QLatin1String("T")
            || term == QLatin1String("NT") || term == QLatin1String("NA"))
            return result;
        pay_.choices.RecomputeRecurringRows = true;
        steps_.recurring.PostRecurringAllowances(pay_, false);
        servicePoints();
        pay_.flags.FormulaPassDone = false;
        steps_.items.AllowanceAmount(pay_);
        if (steps_.editorNsMakeUpPay)
            steps_.editorNsMakeUpPay(pay_);
        else
            ComputeNsMakeUpPay(pay_);
        ComputeBackPay(pay_);
        pay_.choices.RecomputeRecurringRows = false;
        basic();
        result.ran = true;
        break;
    case EditorStep::LeaveEncashment: {
        const QString encash = pay_.setup().companyParameters ? pay_.setup().companyParameters->text(QStringLiteral("CODE10"))
                                                             : QString();
        if (encash == QLatin1String("Z")) {
            const QDate confirmed = pay_.employeeRow.date(QStringLiteral("CONFIRM_ON_DATE"));
            if (confirmed.isValid() && confirmed > pay_.window.RunEndDate)
                return result;
        } else if (encash != QLatin1String("T")) {
            return result;
        }
        if (!TerminatedInRunPeriod(pay_))
            return result;
        const QString marker = pay_.choices.TerminationEncashmentMarker;
        pay_.choices.TerminationEncashmentMarker = QStringLiteral("TERM");
        ComputeLeaveEncashment(pay_, QStringLiteral("TERM"));
        pay_.choices.TerminationEncashmentMarker = marker;
        result.ran = true;
        break;
    }
    case EditorStep::LeavePayRates: {
        // The rates the run itself gives the row when it prices it.
        const RateBasePass rateBases = [this](const QString& mode) { steps_.items.ComputeRateBases(pay_, mode); };
        rateBases(QString());
        pay_.rates.CurrentItemCode = itemCode;
        PriceLeaveDetailRow(pay_, rateBases);
        // A code with a formula of its own: the formula gives the rates.
        steps_.items.PriceLeavePayByFormula(pay_);
        result.ran = true;
        break;
    }
    }
    flushHeader();
    return result;
}

payengine::BasicSalaryInputs Driver::basicInputs(const HeaderValues& header)
{
    payengine::BasicSalaryInputs in;
    in.source = pay_.choices.RunKind;
    in.career = &pay_.careerInputs;
    // In a run of another cycle the mid-month header is another cycle's row,
    // read with the lock of the run's own header when the employee has one.
    if (midMonthCurrent())
        in.midMonth = midMonthAhead_;
    else if (pay_.key.RunCode == QLatin1String("M") || pay_.otherCycleRows().mayHave(pay_, OtherCycleRows::Table::Header)) {
        // A mid-month run reads its own header.
        flushHeader();
        in.midMonth = headers_.midMonthRecord(pay_.key.Period, pay_.key.EmpCode);
    }
    in.timeClockDays = header.payDay;
    in.sickLeaveBalance = header.sickLeaveBalance;
    return in;
}

payengine::BasicSalary Driver::basicOfRules(const HeaderValues& header)
{
    return payengine::ComputeBasicSalary(pay_.ruleContext(), basicInputs(header));
}

bool Driver::writeRecordHeaderRates(const QString& code)
{
    const QStringList codes{code};
    pay_.RunEmployees.codes = &codes;
    pay_.RunEmployees.index = 0;
    pay_.RunEmployees.startWrites = db_.writeSequence();
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    if (!standOn(code))
        return false;
    pay_.log.PendingEmployeeMessage.clear();
    pay_.key.EmpCode = code;
    pendingHeader_.reset();
    payDayWritten_.reset();
    midMonthKnown_ = false;
    LoadEmployeeContext(pay_, rows_);
    const bool exists = db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C "
                                                             "AND EMPCODE=:E"),
                                          {{QStringLiteral("P"), pay_.key.Period}, {QStringLiteral("C"), pay_.key.RunCode},
                                           {QStringLiteral("E"), code}})
                            .asInt()
        > 0;
    if (exists)
        return false;
    headerExists_ = false;
    writeHeaderRates();
    flushHeader();
    return true;
}

EmployeeOutcome Driver::takeOutcome(Money logCountBefore)
{
    EmployeeOutcome o;
    o.windowLines = std::exchange(result_.windowLines, {});
    o.processed = std::exchange(result_.processed, 0);
    o.skipped = std::exchange(result_.skipped, 0);
    o.failed = std::exchange(result_.failed, 0);
    o.failures = std::exchange(result_.failures, {});
    o.withErrors = std::exchange(result_.withErrors, {});
    o.logged = log_.takeKept();
    o.logCount = Money::fromRaw(pay_.log.LogCount.raw() - logCountBefore.raw());
    return o;
}

// The single worker: the run's own driver and connection.
class DriverOnRunConnection : public EmployeeWorker {
public:
    DriverOnRunConnection(Driver& driver, const QStringList& codes) : driver_(driver), codes_(codes) {}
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
    pay_.key.RunCode = QStringLiteral("E");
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
                pay_, *steps_.statutory, [this] { LoadEmployeeContext(pay_, rows_); }, [this](const QString& l) { line(l); });
            return done ? Outcome::Processed : Outcome::Skipped;
        });
    }
    endBatch();
    progress_.end();
}

void Driver::runEmployeeLoop(const QStringList& selection)
{
    const QStringList codes = LoopCodes(selection);
    progress_.start(int(codes.size()), result_.caption);
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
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
    std::optional<db::LogKeptFromFile> held;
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
        auto worker = std::make_unique<DriverWorker>(std::move(on), session_, options_, steps_, pay_, codes, prompt,
                                                     made == 0 && !onOverlays, onCopies, onOverlays);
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

void Driver::runTimeClockLoop(const QStringList& selection, const QStringList& timeClockCodes)
{
    QHash<QString, QString> selected; // upper-case code -> EMP_NO
    for (const QString& c : selection)
        selected.insert(c.toUpper(), c);
    inBatches([&] {
        for (const QString& code : timeClockCodes) {
            const auto it = selected.constFind(code.toUpper());
            if (it == selected.constEnd() || !standOn(*it) || !inSelection()) {
                line(QStringLiteral("[TMS Transfer] Employee Code [") + code + QStringLiteral(" ] - not found "));
                continue;
            }
            if (*it != code) {
                line(QStringLiteral("Employee Code [") + code + QStringLiteral(" ] - not found "));
                continue;
            }
            processEmployee(code, [this] { return timeClockBody(); });
        }
    });
}

Driver::Outcome Driver::timeClockBody()
{
    pendingHeader_.reset();
    payDayWritten_.reset();
    const QString pre = QStringLiteral("Employee Code [") + pay_.key.EmpCode;
    const bool byHeader = pay_.key.RunCode != QLatin1String("B") && pay_.key.RunCode != QLatin1String("S");
    stmts_.headerLock.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
    stmts_.headerLock.open();
    headerExists_ = !stmts_.headerLock.eof();
    stmts_.headerLock.close();
    // The time clock adds to records the run has; bonus and special runs
    // make theirs.
    if (byHeader && !headerExists_) {
        line(pre + QStringLiteral(" ] - not found "));
        return Outcome::Skipped;
    }
    LoadEmployeeContext(pay_, rows_);
    const bool semi = pay_.employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T");
    if (headerExists_ && pay_.choices.ProcessOption != QLatin1String("3")) {
        const QString status = GetTerminationCode(pay_);
        if (pay_.choices.ProcessOption == QLatin1String("2") || status == QLatin1String("T") || status == QLatin1String("NA")
            || (!semi && pay_.key.RunCode == QLatin1String("M")))
            clearRecord();
    } else if (headerExists_) {
        return Outcome::Skipped;
    }
    if (const std::optional<QString> skip = employmentSkipLine(true)) {
        line(*skip);
        return Outcome::Skipped;
    }
    line(pre + QStringLiteral(" ] ok!"));
    // A group-rate run computes no pay record of the usual kind.
    if (!kindIs("GRP"))
        computeEmployee();
    else
        ProcessGroupRateEmployee(pay_);
    return Outcome::Processed;
}

bool Driver::inSelection()
{
    const SetupRow& e = pay_.employeeRow;
    const QString group = e.text(QStringLiteral("PAY_GROUP"));
    const QDate lastPayment = e.date(QStringLiteral("LAST_PAYMENT_DATE"));
    const QDate hired = e.date(QStringLiteral("HIRED_DATE"));
    const QString year = session_.sessionYear.isEmpty() ? pay_.key.Period.left(4) : session_.sessionYear;
    auto groupPeriod = [&](const QString& period) -> std::optional<std::pair<QDate, QDate>> {
        const QString key = group + QLatin1Char('|') + period;
        if (const auto it = groupPeriods_.constFind(key); it != groupPeriods_.constEnd())
            return *it;
        if (const auto known = pay_.setup().keyedPeriodWindow(db_, group, period)) {
            const PayGroupWindow* w = *known;
            return w ? std::optional{std::pair{w->start, w->end}} : std::nullopt;
        }
        db::Query& q = stmts_.groupPeriod;
        q.bind(QStringLiteral("G"), group).bind(kPeriodCol, period);
        q.open();
        std::optional<std::pair<QDate, QDate>> r;
        if (!q.eof())
            r = std::pair{q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE"))};
        q.close();
        groupPeriods_.insert(key, r);
        return r;
    };
    bool accepted = true;
    if (group != QLatin1String("WEEKLY")) {
        if (const auto first = groupPeriod(year + QStringLiteral("01")); first && lastPayment.isValid() && lastPayment < first->first)
            accepted = false;
        if (const auto last = groupPeriod(year + QStringLiteral("12")); last && hired.isValid() && hired > last->second)
            accepted = false;
        if (session_.employeeQueryProfile == QLatin1String("TERM")) {
            if (const auto w = groupPeriod(pay_.key.Period)) {
                const QDate t = e.date(QStringLiteral("TERMINATION_DATE"));
                accepted = t.isValid() && t >= w->first && t <= w->second;
            }
        }
    } else {
        db::Query& q = stmts_.weeklyYear;
        q.bind(QStringLiteral("Y"), year.toInt());
        q.open();
        if (!q.eof()) {
            if (lastPayment.isValid() && lastPayment < q.date(QStringLiteral("START_DATE")))
                accepted = false;
            if (hired.isValid() && hired > q.date(QStringLiteral("END_DATE")))
                accepted = false;
        }
        q.close();
    }
    if (options_.skipStoppedEmployees && e.text(QStringLiteral("STOP_IND")) == QLatin1String("E"))
        accepted = false;
    return accepted;
}

Driver::Outcome Driver::employeeBody()
{
    pendingHeader_.reset();
    payDayWritten_.reset();
    LoadEmployeeContext(pay_, rows_);
    const QString empNo = pay_.employeeRow.text(QStringLiteral("EMP_NO"));
    const QString payType = pay_.employeeRow.text(QStringLiteral("PAY_TYPE"));
    const QDate hired = pay_.employeeRow.date(QStringLiteral("HIRED_DATE"));
    const QString pre = QStringLiteral("Employee Code [") + empNo;
    const bool semi = pay_.employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T");

    if (memoLines_ > 999) {
        memoLines_ = 0;
        if (window_)
            window_->clear();
    }
    stmts_.headerStates.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode);
    const auto [own, midMonth] = OwnAndMidMonthHeaders(stmts_.headerStates.rowsOf(pay_.RunEmployees, pay_.key.EmpCode), pay_.key.RunCode);
    headerExists_ = own != nullptr;
    const bool recordLocked = own && own->locked;
    // A mid-month run's own header is the one it writes next.
    midMonthKnown_ = pay_.key.RunCode != QLatin1String("M");
    midMonthAhead_.reset();
    if (midMonthKnown_ && midMonth)
        midMonthAhead_ = payrules::MidMonthRecord{midMonth->basic.asMoney(), payrules::grainFromDouble(midMonth->payDay.asDouble())};
    midMonthSeq_ = db_.lastWriteTo(QStringLiteral("P_HTRX"));
    const auto& company = pay_.setup().companyParameters;
    const bool periodLocked = company && company->text(QStringLiteral("LOCK")) == QLatin1String("T")
        && company->text(QStringLiteral("LOCKPERIOD")).trimmed().toInt() >= pay_.key.Period.toInt();
    if (periodLocked || recordLocked) {
        line(pre + QStringLiteral(" ] - Record locked. "));
        return Outcome::Skipped;
    }
    if (headerExists_) {
        if (pay_.choices.ProcessOption == QLatin1String("3"))
            return Outcome::Skipped;
        if (pay_.choices.ProcessOption == QLatin1String("2")) {
            clearRecord();
        } else {
            const QString status = GetTerminationCode(pay_);
            if (status == QLatin1String("T") || status == QLatin1String("NA") || (!semi && pay_.key.RunCode == QLatin1String("M")))
                clearRecord();
        }
    }
    if ((pay_.key.RunCode == QLatin1String("E") || pay_.key.RunCode == QLatin1String("M")) && isWeeklyPayType(payType)) {
        line(pre + QStringLiteral(" ] - Skipped  [PayType] : ") + payType);
        return Outcome::Skipped;
    }
    if (isWeeklyRunCode(pay_.key.RunCode)) {
        const bool anyPayType = pay_.customer.weeklyRunsPayEveryPayType() || pay_.switches.weekly;
        if (!anyPayType && !isWeeklyPayType(payType)) {
            line(pre + QStringLiteral(" ] - Skipped  [PayType] : ") + payType);
            return Outcome::Skipped;
        }
        pay_.employee.TerminationCode = GetTerminationCode(pay_);
        if (pay_.employee.TerminationCode == QLatin1String("NA")) {
            line(pre + QStringLiteral(" ] - not hired ") + dateText(hired) + QStringLiteral(" Period : ") + pay_.key.Period);
            return Outcome::Skipped;
        }
        if (pay_.employee.TerminationCode == QLatin1String("T")) {
            line(pre + QStringLiteral(" ] - skip"));
            return Outcome::Skipped;
        }
    }
    if (const std::optional<QString> skip = employmentSkipLine(false)) {
        line(*skip);
        return Outcome::Skipped;
    }
    if (kindIs("SPECIAL") && options_.special.bonusPayment == 3 && options_.special.bonusAmount.isZero()
        && !steps_.recurring.PostRecurringAllowances(pay_, true)) {
        line(QStringLiteral("Skip Employee Code [") + empNo + QStringLiteral(" ] !"));
        return Outcome::Skipped;
    }
    line(pre + QStringLiteral(" ] ok!"));
    // A bonus trial and a group-rate run compute no pay record of the
    // usual kind.
    if (kindIs("BONUSTRIAL"))
        BonusAmountByServicePeriod(pay_, QStringLiteral("BONUSTRIAL"), steps_.items.statutorySteps());
    else if (!kindIs("GRP"))
        computeEmployee();
    if (kindIs("GRP"))
        ProcessGroupRateEmployee(pay_);
    if (kindIs("BONUS")) {
        // The employee's one work row (the bonus pass wrote it afresh): a
        // write by its key, which on a server goes with the next exchange
        // instead of a read of its own.
        stmts_.bonusUpdate.bind(QStringLiteral("CPFER"), pay_.cpf.EmployerCpf).bind(QStringLiteral("USERID"), pay_.choices.UserId.left(8))
            .bind(kEmpCode, pay_.key.EmpCode);
        stmts_.bonusUpdate.exec();
    }
    return Outcome::Processed;
}

// The hire and termination rules of both loops: the line of an employee
// the run leaves out, or nothing. A hire whose first salary takes effect
// after the window is paid from the next run on. The time-clock loop pays
// a monthly-rated employee of a mid-month run unless he has left, and says
// "No Payment" for the hire; a bonus run pays a leaver of its window.
std::optional<QString> Driver::employmentSkipLine(bool timeClock)
{
    const QString pre = timeClock ? prefix() : QStringLiteral("Employee Code [") + pay_.employeeRow.text(QStringLiteral("EMP_NO"));
    const QDate hired = pay_.employeeRow.date(QStringLiteral("HIRED_DATE"));
    const QDate terminated = pay_.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    const bool semi = pay_.employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T");
    if (payrules::NewHireInPayPeriod(pay_.ruleContext(), pay_.window.RunStartDate, pay_.window.RunEndDate))
        return pre + (timeClock ? QStringLiteral(" ] - No Payment ") : QStringLiteral(" ] - No payment ")) + dateText(hired);
    pay_.choices.ZeroDetailCounts = false;
    pay_.employee.TerminationCode = GetTerminationCode(pay_);
    const QString& status = pay_.employee.TerminationCode;
    const QString& rc = pay_.key.RunCode;
    if (rc == QLatin1String("M")) {
        if (status == QLatin1String("NA"))
            return pre + QStringLiteral(" ] - not hired ") + dateText(hired);
        if (status == QLatin1String("T"))
            return pre + QStringLiteral(" ] - skip");
        if (!semi && (!timeClock || status == QLatin1String("N")))
            return pre + QStringLiteral(" ] - Monthly skip ");
    } else if (rc == QLatin1String("E") || rc == QLatin1String("S") || rc == QLatin1String("B")) {
        if (!timeClock && rc == QLatin1String("B") && terminated.isValid() && pay_.window.RunStartDate <= terminated
            && terminated <= pay_.window.RunEndDate) {
            pay_.LogMessage(QStringLiteral("Employee# ") + pay_.employeeRow.text(QStringLiteral("EMP_NO"))
                           + QStringLiteral(" is processed.  [Termination Date] ") + dateText(terminated));
            return std::nullopt;
        }
        if (status == QLatin1String("T") || (status == QLatin1String("M") && semi))
            return pre + QStringLiteral(" ] - Terminated ") + dateText(terminated);
        if (status == QLatin1String("NA"))
            return pre + QStringLiteral(" ] - not hired ") + dateText(hired);
    }
    return std::nullopt;
}

bool Driver::midMonthCurrent() const
{
    return midMonthKnown_ && midMonthSeq_ == db_.lastWriteTo(QStringLiteral("P_HTRX"));
}

// After a write of the run's own header: the mid-month header read ahead
// stays known only when that write was the only one to P_HTRX since.
void Driver::ownHeaderWritten(bool midMonthWasCurrent)
{
    if (midMonthWasCurrent && db_.lastWriteTo(QStringLiteral("P_HTRX")) == db_.writeSequence())
        midMonthSeq_ = db_.writeSequence();
    else
        midMonthKnown_ = false;
}

void Driver::clearRecord()
{
    const bool midMonth = midMonthCurrent();
    for (auto& q : stmts_.clear) {
        q->bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
        q->exec();
    }
    ownHeaderWritten(midMonth);
    headerExists_ = false;
    pendingHeader_.reset();
    payDayWritten_.reset();
}

void Driver::writeHeaderRates()
{
    const Money daily = common::RoundDec(2, pay_.rates.DailyRate);
    const Money hourly = common::RoundDec(2, pay_.rates.HourlyRate);
    if (!headerExists_) {
        // Written by flushHeader() before any step but the basic-pay one
        // reads or writes the header.
        pendingHeader_ = PendingHeader{pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode, daily, hourly, std::nullopt, std::nullopt};
        payDayWritten_.reset();
        headerExists_ = true;
        return;
    }
    flushHeader();
    // A record computed again reads its header here (the basic-pay step
    // then takes it as held): rates it holds already are not written again.
    payengine::RunHeaderRow* row = recalculating_ ? steps_.items.runHeaderRow() : nullptr;
    if (row && &row->database() != &db_)
        row = nullptr;
    if (row) {
        if (const std::optional<payengine::RunHeaderRow::Row>& r = row->row(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode)) {
            const auto holds = [&](const char* column, Money rate) {
                const db::Value v = r->value(QString::fromLatin1(column));
                return v.kind() == db::Value::Kind::Money && v.asMoney() == rate;
            };
            if (holds("DAILY_RATE", daily) && holds("HOURLY_RATE", hourly))
                return;
        }
    }
    const bool held = row && row->holds(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode);
    const bool midMonth = midMonthCurrent();
    db::Query& q = stmts_.headerRates;
    q.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode)
        .bind(QStringLiteral("DAILY"), daily)
        .bind(QStringLiteral("HOURLY"), hourly);
    q.exec();
    if (held)
        row->wrote({{QStringLiteral("DAILY_RATE"), daily}, {QStringLiteral("HOURLY_RATE"), hourly}});
    ownHeaderWritten(midMonth);
}

void Driver::flushHeader()
{
    if (!pendingHeader_)
        return;
    const PendingHeader h = *std::exchange(pendingHeader_, std::nullopt);
    // Only the employee's own header is ever made here; another's that
    // waits was left by an attempt that failed and is rolled back.
    if (!ownKey(h.period, h.cycle, h.empCode))
        return;
    const bool midMonth = midMonthCurrent();
    db::Query& q = h.payDay ? (h.basic ? stmts_.headerInsertBoth : stmts_.headerInsertPayDay)
                            : (h.basic ? stmts_.headerInsertBasic : stmts_.headerInsert);
    // Each statement's places are named as its columns.
    QList<std::pair<QString, db::Value>> columns{{kPeriodCol, h.period},
                                                 {kCycleCol, h.cycle},
                                                 {kEmpCode, h.empCode},
                                                 {QStringLiteral("DAILY_RATE"), h.dailyRate},
                                                 {QStringLiteral("HOURLY_RATE"), h.hourlyRate}};
    if (h.payDay)
        columns.append({QStringLiteral("PAYDAY"), *h.payDay});
    if (h.basic)
        columns.append({QStringLiteral("BASIC"), *h.basic});
    for (const auto& [column, value] : columns)
        q.bind(column, value);
    std::shared_ptr<db::InsertedRid> rid = q.execInsert();
    // The steps' copy of the header is the row just written, not read back.
    if (payengine::RunHeaderRow* row = steps_.items.runHeaderRow(); row && &row->database() == &db_)
        row->inserted(h.period, h.cycle, h.empCode, columns, std::move(rid));
    ownHeaderWritten(midMonth);
    if (h.payDay)
        notePayDayWritten(*h.payDay);
}

void Driver::notePayDayWritten(double payDay)
{
    payDayWritten_ = WrittenPayDay{pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode, payDay, db_.lastWriteTo(QStringLiteral("P_HTRX")),
                                   db_.transactionSerial()};
}

bool Driver::payDayAlreadyWritten(double payDay) const
{
    return payDayWritten_ && ownKey(payDayWritten_->period, payDayWritten_->cycle, payDayWritten_->empCode)
        && payDayWritten_->payDay == payDay && db_.transactionDepth() > 0
        && payDayWritten_->transaction == db_.transactionSerial()
        && payDayWritten_->seq == db_.lastWriteTo(QStringLiteral("P_HTRX"));
}

HeaderValues Driver::readHeader()
{
    HeaderValues h;
    if (!headerExists_)
        return h;
    flushHeader();
    // A record computed again reads its whole header here, which the
    // assembly then takes as held instead of reading it a second time; the
    // pay days as the table holds them need not be written again.
    if (payengine::RunHeaderRow* row = steps_.items.runHeaderRow();
        recalculating_ && row && &row->database() == &db_) {
        if (const std::optional<payengine::RunHeaderRow::Row>& r = row->row(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode)) {
            const payengine::HeaderRecord q(*r);
            h.basic = q.money(QStringLiteral("BASIC"));
            h.payDay = q.money(QStringLiteral("PAYDAY"));
            h.sickLeaveBalance = q.dbl(QStringLiteral("SICKLV_BAL"));
            h.cpfEmployee = q.money(QStringLiteral("CPFEMPEE"));
            h.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
            if (db_.transactionDepth() > 0)
                notePayDayWritten(q.dbl(QStringLiteral("PAYDAY")));
        }
        return h;
    }
    db::Query& q = stmts_.header;
    q.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
    q.open();
    if (!q.eof()) {
        h.basic = q.money(QStringLiteral("BASIC"));
        h.payDay = q.money(QStringLiteral("PAYDAY"));
        h.sickLeaveBalance = q.dbl(QStringLiteral("SICKLV_BAL"));
        h.cpfEmployee = q.money(QStringLiteral("CPFEMPEE"));
        h.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
    }
    q.close();
    return h;
}

void Driver::writePayDay()
{
    const double payDay = pay_.totals.PayDays.toDouble();
    if (pendingHeader_ && ownKey(pendingHeader_->period, pendingHeader_->cycle, pendingHeader_->empCode)) {
        pendingHeader_->payDay = payDay;
        return;
    }
    if (payDayAlreadyWritten(payDay))
        return;
    payengine::RunHeaderRow* row = recalculating_ ? steps_.items.runHeaderRow() : nullptr;
    const bool held = row && &row->database() == &db_ && row->holds(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode);
    headers_.writePayDay(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode, pay_.totals.PayDays);
    if (held)
        row->wrote({{QStringLiteral("PAYDAY"), payDay}});
    notePayDayWritten(payDay);
}

void Driver::postItem(const QString& code, int no, Money amount, Money rate, Money frequency)
{
    db::Query& f = stmts_.itemFind;
    f.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode).bind(QStringLiteral("CODE"), code);
    f.open();
    const std::optional<qint64> rid = f.eof() ? std::nullopt : std::optional<qint64>(f.integer(QStringLiteral("RID")));
    f.close();
    if (rid) {
        stmts_.itemUpdate.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RATE"), rate)
            .bind(QStringLiteral("FREQUENCY"), frequency).bind(QStringLiteral("RID"), *rid);
        stmts_.itemUpdate.exec();
        return;
    }
    stmts_.itemInsert.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode)
        .bind(QStringLiteral("CODE"), code).bind(QStringLiteral("NO"), no).bind(QStringLiteral("AMOUNT"), amount)
        .bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("FREQUENCY"), frequency);
    stmts_.itemInsert.exec();
}

void Driver::computeBasicSalary(const HeaderValues& header)
{
    if (recalculating_ && recordExisted_) {
        pay_.totals.RunBasic = header.basic;
        pay_.totals.PayDays = header.payDay;
        return;
    }
    const payengine::BasicSalaryInputs in = basicInputs(header);
    const payengine::BasicSalary b = payengine::ComputeBasicSalary(pay_.ruleContext(), in);
    pay_.totals.RunBasic = b.basic;
    pay_.totals.PayDays = b.payDays;
    if (b.writePayDay)
        writePayDay();
    if (b.headerBasic) {
        if (pendingHeader_ && ownKey(pendingHeader_->period, pendingHeader_->cycle, pendingHeader_->empCode)) {
            pendingHeader_->basic = common::RoundDec(2, *b.headerBasic);
        } else {
            stmts_.headerBasic.bind(QStringLiteral("BASIC"), common::RoundDec(2, *b.headerBasic))
                .bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
            stmts_.headerBasic.exec();
        }
    }
    if (b.oldSalaryItem)
        postItem(QStringLiteral("BASIC"), -9900, b.oldSalaryItem->amount, b.oldSalaryItem->rate, b.oldSalaryItem->frequency);
    // The customer that pays a contract's end and a new one's start in two
    // pieces: the header and the run take the pieces' basic (the assembly
    // writes the run's basic onto the header, so both must agree).
    if (const auto c = ContractEventBasicOfRun(pay_, in.midMonth)) {
        pay_.totals.RunBasic = c->basic;
        pay_.totals.PayDays = c->payDays;
        writePayDay();
        if (pendingHeader_ && ownKey(pendingHeader_->period, pendingHeader_->cycle, pendingHeader_->empCode)) {
            pendingHeader_->basic = c->basic;
        } else {
            stmts_.headerBasic.bind(QStringLiteral("BASIC"), c->basic)
                .bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
            stmts_.headerBasic.exec();
        }        PostPreviousSchemeAnnualLeave(pay_);
    }
}

void Driver::startValues(bool withUnion)
{
    // The basic-pay step is over: the header is written before the steps
    // that read it.
    flushHeader();
    if (withUnion)
        pay_.funds.UnionWage = Money();
    pay_.funds.MsoWage = pay_.totals.RunBasic;
    pay_.cpf.CpfTotalWage = pay_.totals.RunBasic;
    pay_.cpf.CpfOrdinaryWage = pay_.cpf.CpfTotalWage;
}

void Driver::computeEmployee()
{
    computing_ = true;
    pay_.services = PassServices{};
    pay_.services.items = &steps_.items;
    pay_.services.recurring = &steps_.recurring;
    pay_.services.record = this;
    EmployeeInputs in;
    in.empCode = pay_.key.EmpCode;
    in.singleRecord = pay_.choices.SingleRecordMode;
    runPasses(steps_.passes ? *steps_.passes : employeePasses(), run_, in, pay_);
}

void Driver::keepEncashedAmount()
{
    stmts_.histFind.bind(QStringLiteral("USERID"), pay_.choices.UserId).bind(kEmpCode, pay_.key.EmpCode);
    stmts_.histFind.open();
    const bool haveHist = !stmts_.histFind.eof();
    const qint64 histRid = haveHist ? stmts_.histFind.integer(QStringLiteral("RID")) : 0;
    stmts_.histFind.close();
    // Without a history row the amount has nowhere to go.
    if (!haveHist)
        return;
    db::Query& a = stmts_.itemAmount;
    a.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode).bind(QStringLiteral("CODE"), pay_.choices.EncashmentItemCode);
    a.open();
    const std::optional<Money> amount = a.eof() ? std::nullopt : std::optional<Money>(a.money(QStringLiteral("AMOUNT")));
    a.close();
    if (amount) {
        stmts_.histUpdate.bind(QStringLiteral("MAR"), *amount).bind(QStringLiteral("RID"), histRid);
        stmts_.histUpdate.exec();
    }
}

void Driver::checkYearToDate()
{
    bool ytdFound = false;
    Money ytdEe, ytdEr, headerEe, headerEr;
    // Both rows as the steps wrote them, while nothing wrote either since;
    // otherwise both in one round trip.
    const payengine::OwnYtdRow::State* ytd = steps_.items.heldYtdRow(pay_);
    payengine::RunHeaderRow* header = steps_.items.runHeaderRow();
    if (ytd && ytd->found && ytd->cpf && header && &header->database() == &db_
        && header->holds(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode)) {
        const payengine::HeaderRecord h(*header->row(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode));
        ytdFound = true;
        std::tie(ytdEe, ytdEr) = *ytd->cpf;
        headerEe = h.money(QStringLiteral("CPFEMPEE"));
        headerEr = h.money(QStringLiteral("CPFEMPER"));
    } else {
        db::Query& q = stmts_.ytdAndHeader;
        q.bind(kEmpCode, pay_.key.EmpCode).bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode);
        q.open();
        ytdFound = q.integer(QStringLiteral("YN")) > 0;
        ytdEe = q.money(QStringLiteral("YEE"));
        ytdEr = q.money(QStringLiteral("YER"));
        headerEe = q.money(QStringLiteral("HEE"));
        headerEr = q.money(QStringLiteral("HER"));
        q.close();
    }
    if (!ytdFound)
        pay_.LogMessage(QStringLiteral("Employee# ") + pay_.key.EmpCode
                       + QStringLiteral(" Unable to locate YTDEMPL record!. Re-process the payroll for the affected employee."));
    if (pay_.switches.cpfOnAllowanceItems && pay_.cpf.CpfAllowItemFound)
        return;
    if (ytdEe != headerEe || ytdEr != headerEr)
        pay_.LogMessage(QStringLiteral("Employee# ") + pay_.key.EmpCode
                       + QStringLiteral(" YTDEMPL record not consistent!. Re-process the payroll for the affected employee."));
}

void Driver::afterEmployee()
{
    if (recalculating_) {
        // The record's own notice, without the run's employee prefix.
        if (!pay_.log.PendingEmployeeMessage.isEmpty())
            pay_.LogMessage(std::exchange(pay_.log.PendingEmployeeMessage, QString()));
        return;
    }
    if (!pay_.log.PendingEmployeeMessage.isEmpty()) {
        pay_.LogMessage(QStringLiteral("Employee# ") + pay_.key.EmpCode + QLatin1Char(' ') + pay_.log.PendingEmployeeMessage);
        pay_.log.PendingEmployeeMessage.clear();
    }
    // The action row of the audit trail, as AppendAuditDet writes it, by a
    // statement prepared once for the run.
    const QDateTime now = QDateTime::currentDateTime();
    stmts_.audit.bind(QStringLiteral("USERID"), pay_.choices.UserId.left(8))
        .bind(QStringLiteral("DATE"), now.date())
        .bind(QStringLiteral("TIME"), QTime(now.time().hour(), now.time().minute(), now.time().second()))
        .bind(kEmpCode, pay_.key.EmpCode.left(12))
        .bind(QStringLiteral("OPERATION"), (QStringLiteral("Pay record Processed ") + pay_.choices.ProcessDescription).left(60))
        .bind(kPeriodCol, pay_.key.Period)
        .bind(kCycleCol, pay_.key.RunCode);
    stmts_.audit.exec();
}

void checkDatabaseVersion(db::Database& db, const PayRunSession& session)
{
    const db::Value version = db::Query::scalar(db, QStringLiteral("SELECT VERSION FROM PAYPARA ORDER BY RID"));
    if (version.asMoney() != session.programVersion)
        throw PayRunRefused(QStringLiteral("The application version ") + session.programVersion.toString(2)
                            + QStringLiteral(" is outdated. Please contact Velto software for asssitance!"));
}

void checkCpfRates(db::Database& db, const QString& period)
{
    if (period >= QLatin1String("202301"))
        CheckYearCpfRates(db, period, period >= QLatin1String("202501"));
}

QString captionOf(const QString& runCode, const QString& kind)
{
    const bool bonus = kind == QLatin1String("BONUS");
    if (runCode == QLatin1String("M"))
        return bonus ? QStringLiteral("Process Mid Month Bonus") : QStringLiteral("Process Mid Month Payroll");
    if (runCode == QLatin1String("E"))
        return bonus ? QStringLiteral("Process End Month Bonus") : QStringLiteral("Process End Month Payroll");
    if (runCode == QLatin1String("S"))
        return QStringLiteral("Process Special Run Payroll");
    if (isWeeklyRunCode(runCode))
        return QStringLiteral("Process Weekly Run Payroll. Weekly Run : ") + runCode;
    return QString();
}

// The run's parameters onto the computation, as the pay-run form sets
// them before a run or a recalculation.
void configureComputation(EmployeePay& pay, const PayRunSession& session, const PayRunOptions& options,
                          const RunSetup& setup)
{
    pay.choices.UserId = session.userId;
    pay.choices.MaintenanceUser = session.maintenanceUser;
    pay.sessionYear = session.sessionYear;
    pay.sessionLeaveYear = session.leaveYear;
    pay.key.RunCode = options.runCode;
    pay.key.Period = options.period;
    pay.choices.RunYear = options.runYear;
    pay.choices.ProcessOption = options.processOption;
    pay.choices.ProcessDescription = options.processDescription;
    pay.choices.SpecialRunPaymentMode = options.specialRunPaymentMode;
    pay.choices.RecomputeRecurringRows = options.recomputeRecurringRows;
    pay.bonus.BonusWithPeriodRun = options.bonusWithPeriodRun;
    const bool bonusKind = options.kind == QLatin1String("BONUS") || options.kind == QLatin1String("BONUSTRIAL");
    pay.choices.RunItemCode = bonusKind ? options.bonus.definition.code : options.special.itemCode;
    pay.choices.RemoveZeroValues = options.special.removeZeroValues;
    pay.choices.AdvanceRounding = options.advance.rounding;
    pay.choices.AdvanceRun = options.advance;
    pay.choices.BonusRun = options.bonus;
    if (options.kind == QLatin1String("SPECIAL")) {
        pay.choices.BonusRun.definition.bonusPayment = options.special.bonusPayment;
        pay.choices.BonusRun.definition.bonusAmount = options.special.bonusAmount;
    }
    // The union item posts under the bonus definition's union code, else
    // under the company's (the first definition that names one).
    pay.choices.UnionItemCode = bonusKind && !options.bonus.definition.unionCode.isEmpty() ? options.bonus.definition.unionCode
                                                                                  : setup.unionItemCode;
    const BonusRunOptions& b = options.bonus;
    pay.bonus.BonusPaymentCode = b.definition.bonusPayment > 0 ? QString::number(b.definition.bonusPayment) : QString();
    pay.bonus.BonusPeriodMode = b.periodMode;
    pay.bonus.BonusCalcMethod = b.calcMethod;
    pay.bonus.BonusAddOn = b.addOn;
    pay.bonus.BonusCutOff = b.cutOff;
    pay.bonus.BonusPayPeriod = b.payPeriod;
    pay.bonus.BonusPayEffectiveDate = b.payEffectiveDate;
    pay.bonus.BonusMapField = b.mapField;
    pay.bonus.BonusOrderIndex = b.orderIndex;
    pay.bonus.ExcludeUnconfirmed = b.excludeUnconfirmed;
    pay.bonus.ExcludeNpl = b.excludeNpl;
    pay.bonus.ExcludeSick = b.excludeSick;
    pay.bonus.ExcludeAnnual = b.excludeAnnual;
    pay.bonus.ExcludeAbsent = b.excludeAbsent;
    pay.bonus.ExcludeHosp = b.excludeHosp;
    pay.bonus.ExcludeNplDays = b.excludeNplDays;
    pay.bonus.ExcludeSickDays = b.excludeSickDays;
    pay.bonus.ExcludeAnnualDays = b.excludeAnnualDays;
    pay.bonus.ExcludeAbsentDays = b.excludeAbsentDays;
    pay.bonus.ExcludeHospDays = b.excludeHospDays;
    const EncashmentOptions& enc = options.encashment;
    pay.choices.EncashPeriod = enc.period.isEmpty() ? options.period : enc.period;
    pay.choices.EncashDays = enc.days;
    pay.choices.EncashByPercentage = enc.byPercentage;
    pay.choices.EncashmentItemCode = enc.itemCode.isEmpty() ? setup.generalParameters.text(QStringLiteral("ANNUALCODE")) : enc.itemCode;
    pay.choices.TerminationEncashmentMarker = enc.terminationMarker;
}

} // namespace

bool EnsureCycleRow(db::Database& db, const QString& period, const QString& runCode, const QString& mode)
{
    const db::Value found = db::Query::scalar(db, QStringLiteral("SELECT RID FROM CYCLE WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                                              {{kPeriodCol, period}, {kCycleCol, runCode}});
    if (!found.isNull())
        return true;
    if (mode == QLatin1String("APPEND"))
        db::Query::run(db, QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES (:PERIOD, :CYCLE)"),
                       {{kPeriodCol, period}, {kCycleCol, runCode}});
    return false;
}

PayRunResult runPayroll(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                        const PayRunSteps& steps, ui::Prompt& prompt, ui::Progress& progress, RunWindow* window)
{
    // One run of a period and run code at a time: a second is refused
    // before it asks or writes anything.
    const RunLock lock(db, options.period, options.runCode, session.userId);
    if (options.askBeforeRerun && options.kind != QLatin1String("VOLCPF")
        && EnsureCycleRow(db, options.period, options.runCode, QString())
        && prompt.ask(QStringLiteral("Reprocess Transaction, Do you want to Proceed?"), {ui::Button::Yes, ui::Button::No},
                      ui::Button::None, ui::Icon::Warning) != ui::Button::Yes) {
        PayRunResult declined;
        declined.cycleRowExisted = true;
        declined.declined = true;
        return declined;
    }
    // On an SQLite file the workers read it through overlays: its log is
    // read while the run reads its set-up. On the server the workers'
    // connections open meanwhile: as many as the employee loop will use.
    const int loopWorkers = LoopWorkers(db, options, steps);
    std::optional<EarlyLogRead> earlyLog;
    if (loopWorkers > 0 && db.engine() == db::Engine::SQLite && OnDatabaseFile(db.settings()))
        earlyLog.emplace(db);
    std::optional<OpeningConnections> opening;
    if (loopWorkers > 0 && db.engine() == db::Engine::PostgreSQL)
        opening.emplace(db.settings(), loopWorkers);
    checkDatabaseVersion(db, session);
    checkCpfRates(db, options.period);

    const RunSetup setup = loadRunSetup(db, options.period, options.runCode, session.customer);
    EmployeePay pay(db, setup);
    configureComputation(pay, session, options, setup);
    LoadSdfParameters(pay, prompt);
    if (!setup.companyParameters)
        prompt.info(QStringLiteral("Database Year not defined yet !"));

    PayRunResult result;
    // The user's error log holds this run's lines only.
    db::Query::run(db, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID=:USERID"), {{QStringLiteral("USERID"), session.userId.left(8)}});
    // The user's work rows hold this run's employees only; another user's
    // run keeps its own.
    const bool bonusKind = options.kind == QLatin1String("BONUS") || options.kind == QLatin1String("BONUSTRIAL");
    if (bonusKind)
        db::Query::run(db, QStringLiteral("DELETE FROM BONUS WHERE USERID=:USERID"), {{QStringLiteral("USERID"), session.userId.left(8)}});
    if (QStringList{"SVS", "VIZ", "ADV"}.contains(options.kind))
        db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID=:USERID"), {{QStringLiteral("USERID"), session.userId.left(8)}});

    pay.choices.RunKind = options.kind.left(255);
    pay.choices.SingleRecordMode = false;
    result.caption = captionOf(options.runCode, options.kind);
    if (!result.caption.isEmpty() && window)
        window->setCaption(result.caption);
    result.cycleRowExisted = EnsureCycleRow(db, options.period, options.runCode, QStringLiteral("APPEND"));
    if (options.kind.isEmpty())
        pay.choices.RecomputeRecurringRows = true;
    else if (!QStringList{"ENC", "LV", "MED", "SPECIAL"}.contains(options.kind))
        pay.choices.RecomputeRecurringRows = false;
    if (window)
        window->clear();

    // The workers' connections of a run on the server: the employee loop
    // gathers the statistics while they start.
    if (db.transactionDepth() == 0 && !opening)
        db.refreshStatistics(runTables(), runKeyedReadTables());
    Driver driver(db, session, options, steps, prompt, progress, window, pay, result);
    if (opening)
        driver.refreshStatisticsAtLoopStart();
    driver.readLogEarly(earlyLog ? &*earlyLog : nullptr);
    if (opening)
        driver.takeConnectionsFrom(&*opening);
    // The voluntary-CPF redistribution takes the place of the employee
    // loop: it computes no pay record.
    if (options.kind == QLatin1String("TIMECLK"))
        driver.runTimeClockLoop(options.employeeCodes, options.timeClock.employees);
    else if (options.kind != QLatin1String("VOLCPF"))
        driver.runEmployeeLoop(options.employeeCodes);
    else
        driver.runVoluntaryCpfLoop(options.employeeCodes);
    driver.line(QStringLiteral(" - END OF PROCESS - "));
    result.logCount = pay.log.LogCount;
    // A batch run that logged anything points to the error-log report.
    if (pay.log.LogCount.raw() > 0 && !pay.choices.EditorInput)
        prompt.info(QStringLiteral("Please view the Log Report for details\n\rRecord count : ")
                    + QString::number(pay.log.LogCount.units()) + QLatin1Char('.'));
    return result;
}

struct PayRecordRecalculation::Impl {
    Impl(db::Database& db, const PayRunSession& session, const PayRunOptions& options, const PayRunSteps& steps,
         ui::Prompt& prompt)
        : options(options)
        , session(session)
        , steps(steps)
        , setup(loadRunSetup(db, options.period, options.runCode, session.customer))
        , pay(db, setup)
        , driver(db, this->session, this->options, this->steps, prompt, progress, nullptr, (configure(prompt), pay), result,
                 true)
    {
        driver.errorLog().keepCopies();
    }
    void configure(ui::Prompt& prompt)
    {
        configureComputation(pay, session, options, setup);
        LoadSdfParameters(pay, prompt);
        pay.choices.RunKind = options.kind.left(255);
        // The record's recurring rows stay as they are.
        pay.choices.RecomputeRecurringRows = false;
        pay.choices.ProcessOption = QStringLiteral("0");
        pay.choices.SingleRecordMode = true;
    }

    const PayRunOptions options;
    const PayRunSession session;
    const PayRunSteps steps;
    const RunSetup setup;
    EmployeePay pay;
    ui::CountingProgress progress;
    PayRunResult result;
    Driver driver;
    QStringList logged;
};

void CheckRecordDatabaseVersion(db::Database& db, Money programVersion)
{
    const Money expected = programVersion.isZero() ? Money::fromCents(978) : programVersion;
    const Money stored = db::Query::scalar(db, QStringLiteral("SELECT VERSION FROM PAYPARA ORDER BY RID")).asMoney();
    if (stored != expected)
        throw PayRunRefused(QStringLiteral("The DB version : ") + stored.toString(2)
                            + QStringLiteral(" is outdated. Please contact Velto software for asssitance!"));
}

PayRecordRecalculation::PayRecordRecalculation(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                                               const PayRunSteps& steps, ui::Prompt& prompt)
    : db_(db), programVersion_(session.programVersion)
{
    CheckRecordDatabaseVersion(db, programVersion_);
    d_ = std::make_unique<Impl>(db, session, options, steps, prompt);
}

PayRecordRecalculation::~PayRecordRecalculation() = default;

// The database's version is part of the set-up the constructor read: a
// recalculation serves one editor session or one import.
bool PayRecordRecalculation::RecalculateEmployee(const QString& empCode, const std::optional<PayRecordEditorInput>& editor)
{
    return recalculate(empCode, editor, nullptr);
}

bool PayRecordRecalculation::RecalculateEmployee(const QString& empCode, const EmployeeWindow& window)
{
    return recalculate(empCode, std::nullopt, &window);
}

bool PayRecordRecalculation::recalculate(const QString& empCode, const std::optional<PayRecordEditorInput>& editor,
                                         const EmployeeWindow* window)
{
    d_->pay.choices.EditorInput = editor;
    d_->logged.clear();
    d_->driver.errorLog().takeKept();
    // One record is written whole or not at all: a step that fails leaves
    // the record as it was (inside a caller's transaction, a savepoint,
    // unless the caller undoes its own level then).
    std::optional<db::Transaction> t;
    if (!editor || !editor->undoneByCaller)
        t.emplace(db_);
    const bool done = d_->driver.recalculate(empCode, window);
    if (t)
        t->commit();
    d_->logged = d_->driver.errorLog().takeKept();
    return done;
}

bool PayRecordRecalculation::WritePayHeaderRates(const QString& empCode)
{
    return d_->driver.writeRecordHeaderRates(empCode);
}

EditorStepResult PayRecordRecalculation::RunEditorStep(const QString& empCode, EditorStep step, const QString& itemCode)
{
    d_->pay.choices.EditorInput.reset();
    const Money logged = d_->pay.log.LogCount;
    d_->driver.errorLog().takePending();
    try {
        EditorStepResult result = d_->driver.editorStep(empCode, step, itemCode);
        result.notices = d_->driver.errorLog().takePending();
        return result;
    } catch (...) {
        d_->pay.log.LogCount = logged;
        throw;
    }
}

const EmployeePay& PayRecordRecalculation::computation() const { return d_->pay; }

const QStringList& PayRecordRecalculation::loggedLines() const { return d_->logged; }

} // namespace velto::payrun
