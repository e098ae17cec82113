// A run on several connections leaves the company as a run on one: the same
// rows in every table (every column of the headers, item rows, year-to-date
// rows, bank rows, audit lines), the same error log in the same order, the
// same window lines and counts. Two companies are made alike; one runs on
// one worker, the other on four. On SQLite the workers compute apart (on a
// file each reads it through an overlay of its own, in memory each has a
// copy of the database) and the run's connection writes what they
// computed; a run whose steps give no workers computes on the run's own
// connection, and leaves the same again.

#include "pay_company.h"
#include "hook_progress.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "payrun/run_workers.h"
#include "platform/db/log_copier.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/write_set.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace velto::test {
namespace {

using namespace payrun;

QString wtext(const char* text) { return QString::fromLatin1(text); }

constexpr int kWorkersEmployees = 400;
// Their pay records are refused by the database: rolled back and counted
// as failed, whichever worker has them.
const QStringList kRefusedEmployees = {wtext("W00100"), wtext("W00277")};

QString workersCode(int i) { return QStringLiteral("W%1").arg(i, 5, 10, QLatin1Char('0')); }

// The full workload: monthly salaries, three recurring items, two formula
// items and one that divides by zero for every employee earning 2,005.00
// (every fiftieth from W00015), CPF, SDF, a self-help fund and a bank
// split of two accounts.
QStringList makeWorkersCompany(db::Database& db)
{
    registerPayRunTables();
    statutory::registerTables();
    dbupgrade::registerTables();
    db::createMissingTables(db);
    PayCompany co(db, 2026);
    QStringList codes;
    {
        db::Transaction t(db);
        for (int i = 0; i < kWorkersEmployees; ++i) {
            FixtureEmployee e;
            e.code = workersCode(i);
            e.salary = Money::fromUnits(2000 + (i * 37) % 50);
            e.hired = QDate(2020, 1, 2).addDays(i % 700);
            e.items = {{wtext("TRANS"), Money::fromUnits(150)},
                       {wtext("MEAL"), Money::fromUnits(60 + i % 7)},
                       {wtext("UNION"), Money::fromUnits(-12)},
                       {wtext("FBONUS"), Money::fromUnits(1)},
                       {wtext("FMEAL"), Money::fromUnits(1)},
                       {wtext("FDIV"), Money::fromUnits(1)}};
            co.addEmployee(e, false);
            codes << e.code;
        }
        t.commit();
    }
    co.addCalendar(codes, QDate(2026, 3, 1), QDate(2026, 4, 30));
    db::Query::run(db, wtext("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_CODE, BANK_AC_NO, CYCLE, PERCENT) "
                             "SELECT EMP_NO, 'DBS', '7171', EMP_NO, 'E', 70 FROM EMPLOYEE"));
    db::Query::run(db, wtext("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_CODE, BANK_AC_NO, CYCLE, PERCENT) "
                             "SELECT EMP_NO, 'OCBC', '7339', EMP_NO || 'B', 'E', 30 FROM EMPLOYEE"));
    db::Query::run(db, wtext("UPDATE EMPLOYEE SET DOB=:D, RFUND_CODE1='CDAC'"), {{wtext("D"), QDate(1985, 6, 1)}});
    db::Query::run(db, wtext("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, IS_FUND) VALUES ('2026', 'CDAC', 'N')"));
    db::Query::run(db, wtext("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                             "VALUES ('2026', 'FBONUS', 'FBONUS', 'O', 'F', 'A01 * 5 / 100'), "
                             "('2026', 'FMEAL', 'FMEAL', 'O', 'F', '<MEAL> * 2'), "
                             "('2026', 'FDIV', 'FDIV', 'O', 'F', '100 / (A01 - 2005)')"));
    db::Query::run(db, wtext("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX')"));
    co.addCdacRates();
    if (db.engine() == db::Engine::PostgreSQL) {
        db::Query::run(db, wtext("CREATE FUNCTION refuse_pay_record() RETURNS trigger AS $$ BEGIN "
                                 "IF NEW.EMPCODE IN ('W00100', 'W00277') THEN "
                                 "RAISE EXCEPTION 'pay record refused for %', NEW.EMPCODE; END IF; RETURN NEW; END $$ "
                                 "LANGUAGE plpgsql"));
        db::Query::run(db, wtext("CREATE TRIGGER refuse_pay_record BEFORE INSERT ON P_HTRX "
                                 "FOR EACH ROW EXECUTE FUNCTION refuse_pay_record()"));
    } else {
        db::Query::run(db, wtext("CREATE TRIGGER refuse_pay_record BEFORE INSERT ON P_HTRX "
                                 "WHEN NEW.EMPCODE IN ('W00100', 'W00277') "
                                 "BEGIN SELECT RAISE(ABORT, 'pay record refused'); END"));
    }
    return codes;
}

// Every table's rows as texts, RID and self-numbered columns left out:
// sorted, except the error log, whose order is part of what it says. The
// run's formula scratch rows are keyed by the run and the audit line
// carries the clock, so those columns are left out too.
QMap<QString, QStringList> workersSnapshot(db::Database& db)
{
    QMap<QString, QStringList> tables;
    for (const db::TableDef* t : db::Catalogue::instance().all()) {
        if (!db.tableExists(t->name()) || t->name() == QLatin1String("FORTRX"))
            continue;
        QStringList columns;
        for (const db::ColumnDef& c : t->columns()) {
            const QString name = c.name.toUpper();
            if (c.type == '+' || name == QLatin1String("RID"))
                continue;
            if (t->name() == QLatin1String("AUDITDET") && (name == QLatin1String("DATE") || name == QLatin1String("TIME")))
                continue;
            columns << QStringLiteral("[%1]").arg(name);
        }
        if (columns.isEmpty())
            continue;
        db::Query q(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY RID").arg(columns.join(QLatin1String(", ")), t->name()));
        QStringList rows;
        for (q.open(); !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) {
                const db::Value v = q.value(i);
                values << (v.isNull() ? wtext("<null>") : v.asString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        if (t->name() != QLatin1String("ERRORLOG"))
            std::sort(rows.begin(), rows.end());
        if (!rows.isEmpty())
            tables.insert(t->name(), rows);
    }
    return tables;
}

class RunWorkersDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        other_ = openTestDatabase(GetParam());
        codes_ = makeWorkersCompany(db());
        makeWorkersCompany(*other_);
    }
    void TearDown() override
    {
        closeTestDatabase(other_);
        DbTest::TearDown();
    }

    PayRunResult run(db::Database& on, int workers, ui::Prompt& prompt, ui::Progress& progress, bool onOwnConnection = false,
                     qint64 copiesBytes = kSqliteCopiesBytes, int employees = kWorkersEmployees)
    {
        PayRunOptions o;
        o.period = wtext("202604");
        o.runCode = wtext("E");
        o.runYear = 2026;
        o.processDescription = wtext(" - [Process :  ]");
        o.employeeCodes = codes_.mid(0, employees);
        o.askBeforeRerun = false;
        o.workers = workers;
        o.sqliteCopiesBytes = copiesBytes;
        ProgramPayRunSteps steps(on, prompt);
        PayRunSteps given = steps.steps();
        // Without workers' steps every employee is computed on the run's
        // own connection, one after the other.
        if (onOwnConnection)
            given.forWorker = nullptr;
        return runPayroll(on, PayRunSession{wtext("PAYROLL"), {}, wtext("2026"), wtext("2026")}, o, given, prompt, progress);
    }

    static void expectSameResult(const PayRunResult& one, const PayRunResult& four)
    {
        EXPECT_EQ(four.processed, one.processed);
        EXPECT_EQ(four.skipped, one.skipped);
        EXPECT_EQ(four.failed, one.failed);
        EXPECT_EQ(four.aborted, one.aborted);
        EXPECT_EQ(four.logCount, one.logCount);
        EXPECT_EQ(four.windowLines, one.windowLines);
        ASSERT_EQ(four.failures.size(), one.failures.size());
        for (qsizetype i = 0; i < one.failures.size(); ++i) {
            EXPECT_EQ(four.failures[i].empCode, one.failures[i].empCode);
            EXPECT_EQ(four.failures[i].message, one.failures[i].message);
        }
        ASSERT_EQ(four.withErrors.size(), one.withErrors.size());
        for (qsizetype i = 0; i < one.withErrors.size(); ++i) {
            EXPECT_EQ(four.withErrors[i].empCode, one.withErrors[i].empCode);
            EXPECT_EQ(four.withErrors[i].message, one.withErrors[i].message);
        }
    }

    static void expectSameRows(db::Database& one, db::Database& four)
    {
        const QMap<QString, QStringList> a = workersSnapshot(one);
        const QMap<QString, QStringList> b = workersSnapshot(four);
        EXPECT_EQ(b.keys(), a.keys());
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            const QStringList other = b.value(it.key());
            EXPECT_EQ(other.size(), it.value().size()) << qPrintable(it.key());
            const qsizetype n = std::min(other.size(), it.value().size());
            for (qsizetype i = 0; i < n; ++i)
                if (other[i] != it.value()[i]) {
                    ADD_FAILURE() << qPrintable(it.key()) << " row " << i << ":\n  one:  " << qPrintable(it.value()[i])
                                  << "\n  four: " << qPrintable(other[i]);
                    break;
                }
        }
    }

    std::unique_ptr<db::Database> other_;
    QStringList codes_;
};

TEST_P(RunWorkersDbTest, FourWorkersLeaveWhatOneLeaves)
{
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progressOne, progressFour;
    const PayRunResult one = run(db(), 1, prompt, progressOne);
    const PayRunResult four = run(*other_, 4, prompt, progressFour);

    // The refused employees failed alone; everyone else was paid.
    ASSERT_EQ(one.failures.size(), 2);
    EXPECT_EQ(one.failures[0].empCode, kRefusedEmployees[0]);
    EXPECT_EQ(one.failures[1].empCode, kRefusedEmployees[1]);
    EXPECT_TRUE(one.failures[0].message.contains(wtext("pay record refused"))) << qPrintable(one.failures[0].message);
    EXPECT_EQ(one.processed, kWorkersEmployees - 2);
    EXPECT_EQ(four.processed, kWorkersEmployees - 2);
    EXPECT_EQ(progressFour.steps(), kWorkersEmployees);
    EXPECT_TRUE(progressFour.ended());
    // The figures are those of the formulas: 5 % of 2,000.00 and twice 60.00.
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FBONUS'"))
                  .asMoney(),
              Money::fromUnits(100));
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asMoney(),
              Money::fromUnits(120));
    // A record in each of the companies, and none for the refused.
    for (db::Database* d : {&db(), other_.get()}) {
        EXPECT_EQ(db::Query::scalar(*d, wtext("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E'")).asInt(),
                  kWorkersEmployees - 2);
        EXPECT_EQ(db::Query::scalar(*d, wtext("SELECT COUNT(*) FROM YTDEMPL WHERE PERIOD='202604' AND CYCLE='E'")).asInt(),
                  kWorkersEmployees - 2);
        EXPECT_EQ(db::Query::scalar(*d, wtext("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE IN ('W00100', 'W00277')")).asInt(), 0);
    }
    // The error log says something, in the employees' order.
    EXPECT_GT(db::Query::scalar(db(), wtext("SELECT COUNT(*) FROM ERRORLOG")).asInt(), 0);
    expectSameResult(one, four);
    expectSameRows(db(), *other_);
}

// The run on its own connection against four workers, a rerun over the
// records of a first run: the rerun replaces every employee's rows (on
// SQLite the copies delete the old rows and the run's connection writes
// that), and both companies end alike.
TEST_P(RunWorkersDbTest, FourWorkersRerunAsTheRunsOwnConnectionDoes)
{
    ui::ScriptedPrompt prompt;
    ui::CountingProgress p1, p2, p3, p4;
    const PayRunResult firstOwn = run(db(), 1, prompt, p1, true);
    const PayRunResult firstFour = run(*other_, 4, prompt, p2);
    expectSameResult(firstOwn, firstFour);
    expectSameRows(db(), *other_);
    // Every salary changes: the rerun's figures are new ones.
    for (db::Database* d : {&db(), other_.get()})
        db::Query::run(*d, wtext("UPDATE EMP_ALW SET AMT=AMT+7 WHERE ALLOW_CODE='MEAL'"));
    const PayRunResult own = run(db(), 1, prompt, p3, true);
    const PayRunResult four = run(*other_, 4, prompt, p4);
    EXPECT_EQ(four.processed, kWorkersEmployees - 2);
    expectSameResult(own, four);
    expectSameRows(db(), *other_);
    // One record an employee, with the new meal allowance doubled by its
    // formula: (60 + 7) * 2.
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E'")).asInt(),
              kWorkersEmployees - 2);
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asMoney(),
              Money::fromUnits(134));
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asInt(),
              1);
    // Each audit line has a number of its own; on SQLite, where one
    // connection writes them all, they are numbered in the employees' order
    // as the run's own connection numbers them (PostgreSQL's workers number
    // theirs side by side).
    const auto numbers = [](db::Database& d) {
        QStringList n;
        db::Query q(d, wtext("SELECT EMPCODE, TRNNO FROM AUDITDET ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            n << q.value(0).asString() + QLatin1Char('|') + q.value(1).asString();
        return n;
    };
    const QStringList ownNumbers = numbers(db());
    if (!isPg()) {
        EXPECT_EQ(numbers(*other_), ownNumbers);
    }
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT COUNT(DISTINCT TRNNO) FROM AUDITDET")).asInt(), ownNumbers.size());
}

// The workers' copies of the database stay within the memory the run is
// given: as many copies as fit, none when not one does (the run's own
// connection computes), and the records are the same either way.
TEST_P(RunWorkersDbTest, CopiesStayWithinTheirMemory)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    ui::ScriptedPrompt prompt;
    const struct {
        double copiesOfTheDatabase;
        int copies;
    } cases[] = {{2.5, 2}, {1.5, 1}, {0.5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copiesOfTheDatabase);
        ui::CountingProgress pOwn, pFour;
        const PayRunResult own = run(db(), 1, prompt, pOwn, true);
        const qint64 budget = qint64(double(db::CopyMemoryBytes(*other_)) * c.copiesOfTheDatabase);
        const PayRunResult four = run(*other_, 4, prompt, pFour, false, budget);
        EXPECT_EQ(four.copies, c.copies);
        expectSameResult(own, four);
        expectSameRows(db(), *other_);
    }
}

TEST_P(RunWorkersDbTest, AStoppedRunKeepsWholeEmployeesAsOneWorkerDoes)
{
    ui::ScriptedPrompt prompt;
    prompt.answerYes(wtext("Abort Payroll process ?"));
    prompt.answerYes(wtext("Abort Payroll process ?"));
    ui::CountingProgress progressOne(150), progressFour(150);
    const PayRunResult one = run(db(), 1, prompt, progressOne);
    const PayRunResult four = run(*other_, 4, prompt, progressFour);
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    EXPECT_TRUE(four.aborted);
    // W00100 of the first 150 was refused.
    EXPECT_EQ(four.processed, 149);
    // Exactly the first 150 employees were taken, each whole: his header,
    // year-to-date row and audit line, as many item rows as any other, or
    // nothing.
    const QString firstOut = workersCode(150);
    // The refused employee's failure has its audit line too.
    for (const auto& [table, taken] : {std::pair{"P_HTRX", 149}, {"YTDEMPL", 149}, {"AUDITDET", 150}}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db::Query::scalar(*other_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPCODE<:E").arg(QLatin1String(table)),
                                    {{wtext("E"), firstOut}}).asInt(),
                  taken);
        EXPECT_EQ(db::Query::scalar(*other_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPCODE>=:E").arg(QLatin1String(table)),
                                    {{wtext("E"), firstOut}}).asInt(),
                  0);
    }
    EXPECT_EQ(db::Query::scalar(*other_, wtext("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE>=:E"), {{wtext("E"), firstOut}}).asInt(), 0);
    const db::Value itemsPerEmployee = db::Query::scalar(
        *other_, wtext("SELECT COUNT(DISTINCT N) FROM (SELECT EMPCODE, COUNT(*) AS N FROM P_DTRXAW GROUP BY EMPCODE) X"));
    EXPECT_EQ(itemsPerEmployee.asInt(), 1);
    expectSameResult(one, four);
    expectSameRows(db(), *other_);
}

// On the server the run's start gathers the planner statistics of a table
// it reads that was never gathered, though its connection meanwhile waits
// for the workers: fifty employees are two workers' first batches, which
// end the run before either gathers anything itself.
TEST_P(RunWorkersDbTest, OnTheServerTheStartGathersTheStatisticsBesideTheWorkers)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's planner gathers none";
    }
    const auto analyses = [&] {
        return db::Query::scalar(db(), wtext("SELECT analyze_count FROM pg_stat_user_tables "
                                             "WHERE schemaname = current_schema() AND relname = 'employee'")).asInt();
    };
    // Only the run gathers them while the test looks, and as if never.
    db().execScript(wtext("ALTER TABLE EMPLOYEE SET (autovacuum_enabled = false)"));
    db::Query::scalar(db(), wtext("SELECT pg_stat_reset_single_table_counters(to_regclass('employee'))"));
    ASSERT_EQ(analyses(), 0);
    codes_ = codes_.mid(0, 50);
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const PayRunResult r = run(db(), 4, prompt, progress);
    EXPECT_EQ(r.processed, 50);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(analyses(), 1);
    EXPECT_EQ(db::Query::scalar(db(), wtext("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E'")).asInt(), 50);
    // The run's connection goes on after it: the next run on it is refused
    // nothing and gathers nothing more.
    const PayRunResult again = run(db(), 4, prompt, progress);
    EXPECT_EQ(again.processed, 50);
    EXPECT_EQ(analyses(), 1);
}

// A run on the server opens its workers' connections while it reads its
// set-up; one refused before its employees (here: the year's CPF rates are
// missing) closes them all: none is left with the server.
TEST_P(RunWorkersDbTest, OnTheServerARunRefusedBeforeItsEmployeesClosesItsWorkersConnections)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's workers open their connections in the employee loop";
    }
    const auto scalar = [&](const char* sql) {
        // Each ask sees the server's counts as they are then, not as this
        // transaction first saw them.
        db::Query::scalar(db(), wtext("SELECT pg_stat_clear_snapshot()"));
        return db::Query::scalar(db(), wtext(sql)).asInt();
    };
    const char* sessions = "SELECT CAST(sessions AS INTEGER) FROM pg_stat_database WHERE datname = current_database()";
    const auto waitFor = [&](const std::function<bool()>& done) {
        // Up to 20 s: on a server busy with other suites the counts and
        // the ending of a connection's process can lag for seconds.
        for (int i = 0; i < 400 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return done();
    };
    // The connections the run opens are those started after this moment:
    // an earlier case's connections may still be ending on a busy server.
    db::Query::scalar(db(), wtext("SELECT pg_stat_clear_snapshot()"));
    const QString runStart = db::Query::scalar(db(), wtext("SELECT CAST(clock_timestamp() AS TEXT)")).asString();
    const auto openOfTheRun = [&] {
        db::Query::scalar(db(), wtext("SELECT pg_stat_clear_snapshot()"));
        return db::Query::scalar(db(),
                                 wtext("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND pid <> pg_backend_pid() AND backend_start >= CAST(:T AS TIMESTAMPTZ)"),
                                 {{wtext("T"), runStart}})
            .asInt();
    };
    const int sessionsBefore = scalar(sessions);
    db::Query::run(db(), wtext("DELETE FROM CPFNEW2 WHERE YEAR='2026'"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    EXPECT_THROW(run(db(), 4, prompt, progress), PayRunRefused);
    // The server counts a session once it is made (and tells it to others
    // up to a second late): the four were opened.
    EXPECT_TRUE(waitFor([&] { return scalar(sessions) >= sessionsBefore + 4; }))
        << scalar(sessions) - sessionsBefore << " sessions";
    // A connection's process ends just after the connection closes.
    EXPECT_TRUE(waitFor([&] { return openOfTheRun() == 0; })) << openOfTheRun() << " left open";
}

// A run on the server's workers tells the planner of the records it
// writes while it runs: the item rows, gathered while empty, are known by
// the end to hold hundreds of rows (a worker's first batch ends after a
// window of employees, or sooner on a slow machine). Seventeen item rows an
// employee: the first worker's first batch alone fills more pages than a
// table gathered empty is refreshed at, whatever the other worker has
// written by then (it may have opened its connection late) and however
// late the server counts the committed rows as live.
TEST_P(RunWorkersDbTest, OnTheServerThePlannerLearnsOfTheRecordsWhileTheWorkersWriteThem)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's planner gathers none";
    }
    for (int k = 1; k <= 10; ++k) {
        const QString code = QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0'));
        db::Query::run(db(), wtext("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                   "VALUES ('2026', :C, :C, 'O', 'T')"),
                       {{wtext("C"), code}});
        db::Query::run(db(), wtext("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, "
                                   "END_MTH, END_YEAR, IS_RECURRING) "
                                   "SELECT EMP_NO, :C, 10, 'T', 1, 2026, 12, 2026, 'T' FROM EMPLOYEE"),
                       {{wtext("C"), code}});
    }
    db().execScript(wtext("ALTER TABLE P_DTRXAW SET (autovacuum_enabled = false)"));
    db().execScript(wtext("ANALYZE P_DTRXAW"));
    const auto plannerRows = [&] {
        return db::Query::scalar(db(), wtext("SELECT CAST(reltuples AS INTEGER) FROM pg_class WHERE oid = to_regclass('p_dtrxaw')"))
            .asInt();
    };
    ASSERT_EQ(plannerRows(), 0);
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const PayRunResult r = run(db(), 2, prompt, progress);
    EXPECT_EQ(r.processed, kWorkersEmployees - 2);
    EXPECT_EQ(db::Query::scalar(db(), wtext("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='W00000'")).asInt(), 17);
    EXPECT_GE(plannerRows(), 6 * kWorkerChunk);
}

// On a database file the workers read the file through overlays, whatever
// its size: a first run and a rerun that replaces every record leave what
// the run's own connection leaves. On two workers one of them has more
// employees than a batch holds: the employee who ends his batch there is
// written too.
TEST_P(RunWorkersDbTest, OnAFileTheWorkersReadItThroughOverlays)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<db::Database> one = db::Database::openSqlite(dir.filePath(wtext("one.db")));
    const std::unique_ptr<db::Database> four = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    makeWorkersCompany(*one);
    makeWorkersCompany(*four);
    ui::ScriptedPrompt prompt;
    // The last run takes a hundred employees, two windows' worth: the
    // short runs dealt first keep all eight workers busy.
    const struct {
        int meal;
        int workers;
        int employees;
        int processed;
    } runs[] = {{0, 2, kWorkersEmployees, kWorkersEmployees - 2}, {7, 4, kWorkersEmployees, kWorkersEmployees - 2},
                {3, 8, 100, 100}};
    for (const auto& [meal, workersAsked, employees, processed] : runs) {
        SCOPED_TRACE(workersAsked);
        for (db::Database* d : {one.get(), four.get()})
            db::Query::run(*d, wtext("UPDATE EMP_ALW SET AMT=AMT+:A WHERE ALLOW_CODE='MEAL'"), {{wtext("A"), meal}});
        ui::CountingProgress pOne, pFour;
        const PayRunResult own = run(*one, 1, prompt, pOne, true, kSqliteCopiesBytes, employees);
        // Far less memory than one copy of the database: overlays need none.
        const PayRunResult workers = run(*four, workersAsked, prompt, pFour, false, 1, employees);
        EXPECT_EQ(workers.overlays, workersAsked);
        EXPECT_EQ(workers.copies, 0);
        EXPECT_EQ(workers.processed, processed);
        expectSameResult(own, workers);
        expectSameRows(*one, *four);
    }
    EXPECT_EQ(db::Query::scalar(*four, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asMoney(),
              Money::fromUnits(140));
}

// On a file the rows the run's connection writes for the workers take the
// row numbers (and self-numbered columns) the run's own connection gives
// them, table by table in the employees' order, in statements of many rows
// and the fewer that end the batch: the first run, and a rerun whose
// employees' old rows are deleted first.
TEST_P(RunWorkersDbTest, OnAFileTheWorkersRowsAreNumberedAsTheRunsOwn)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL numbers each connection's rows as they come";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<db::Database> one = db::Database::openSqlite(dir.filePath(wtext("one.db")));
    const std::unique_ptr<db::Database> four = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    makeWorkersCompany(*one);
    makeWorkersCompany(*four);
    // Every column of the run's tables, the row number first, in its order;
    // the audit line's clock left out.
    const auto numbered = [](db::Database& d) {
        QMap<QString, QStringList> tables;
        for (const db::TableDef* t : db::Catalogue::instance().all()) {
            if (!d.tableExists(t->name()) || t->name() == QLatin1String("FORTRX") || t->name() == QLatin1String("ERRORLOG"))
                continue;
            QStringList columns;
            for (const db::ColumnDef& c : t->columns()) {
                const QString name = c.name.toUpper();
                if (t->name() == QLatin1String("AUDITDET") && (name == QLatin1String("DATE") || name == QLatin1String("TIME")))
                    continue;
                columns << QStringLiteral("quote([%1])").arg(name);
            }
            db::Query q(d, QStringLiteral("SELECT %1 FROM %2 ORDER BY RID").arg(columns.join(QLatin1String(" || '|' || ")), t->name()));
            QStringList rows;
            for (q.open(); !q.eof(); q.next())
                rows << q.value(0).asString();
            if (!rows.isEmpty())
                tables.insert(t->name(), rows);
        }
        return tables;
    };
    ui::ScriptedPrompt prompt;
    for (const int pass : {1, 2}) {
        SCOPED_TRACE(pass == 1 ? "first run" : "rerun");
        ui::CountingProgress pOne, pFour;
        const PayRunResult own = run(*one, 1, prompt, pOne, true);
        const PayRunResult workers = run(*four, 4, prompt, pFour, false, 1);
        EXPECT_EQ(workers.overlays, 4);
        expectSameResult(own, workers);
        const QMap<QString, QStringList> a = numbered(*one);
        const QMap<QString, QStringList> b = numbered(*four);
        EXPECT_EQ(b.keys(), a.keys());
        EXPECT_GE(a.value(wtext("P_DTRXAW")).size(), kWorkersEmployees);
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            const QStringList other = b.value(it.key());
            EXPECT_EQ(other.size(), it.value().size()) << qPrintable(it.key());
            for (qsizetype i = 0; i < std::min(other.size(), it.value().size()); ++i)
                if (other[i] != it.value()[i]) {
                    ADD_FAILURE() << qPrintable(it.key()) << " row " << i << ":\n  one:  " << qPrintable(it.value()[i])
                                  << "\n  four: " << qPrintable(other[i]);
                    break;
                }
        }
    }
}

// Each run's log is left to the database's copier at its end (the writer
// copies by itself at a short log here), and the second run begins right
// after the first, its copy perhaps still under way: the records are those
// of the run's own connection, read through the log and, once the copies
// are done, from the file alone.
TEST_P(RunWorkersDbTest, OnAFileARunRightAfterAnotherWhoseLogIsStillCopied)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<db::Database> one = db::Database::openSqlite(dir.filePath(wtext("one.db")));
    const std::unique_ptr<db::Database> four = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    makeWorkersCompany(*one);
    makeWorkersCompany(*four);
    four->execScript(wtext("PRAGMA wal_autocheckpoint=20"));
    ui::ScriptedPrompt prompt;
    for (const int meal : {0, 7}) {
        SCOPED_TRACE(meal);
        for (db::Database* d : {one.get(), four.get()})
            db::Query::run(*d, wtext("UPDATE EMP_ALW SET AMT=AMT+:A WHERE ALLOW_CODE='MEAL'"), {{wtext("A"), meal}});
        ui::CountingProgress pOne, pFour;
        const PayRunResult own = run(*one, 1, prompt, pOne, true);
        const PayRunResult workers = run(*four, 4, prompt, pFour);
        EXPECT_EQ(workers.overlays, 4);
        expectSameResult(own, workers);
        expectSameRows(*one, *four);
    }
    four->logCopyBehind().wait();
    EXPECT_GE(four->logCopyBehind().copies(), 1);
    ASSERT_TRUE(QFile::copy(dir.filePath(wtext("four.db")), dir.filePath(wtext("alone.db"))));
    const std::unique_ptr<db::Database> alone = db::Database::openSqlite(dir.filePath(wtext("alone.db")));
    // The run's lock is taken off after the run handed its log over: that
    // commit may come after the copy began, and be the next copy's.
    QMap<QString, QStringList> inFile = workersSnapshot(*alone);
    inFile.remove(wtext("RUNLOCK"));
    EXPECT_TRUE(inFile == workersSnapshot(*one));
    EXPECT_EQ(db::Query::scalar(*alone, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asMoney(),
              Money::fromUnits(134));
}

// A file whose commits go straight into it (not through a log) cannot be
// read by overlays: each worker computes on a whole copy read from the file
// on a connection of its own, and the records are the run's own.
TEST_P(RunWorkersDbTest, AFileWithoutALogIsCopiedWholeForEachWorker)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<db::Database> one = db::Database::openSqlite(dir.filePath(wtext("one.db")));
    const std::unique_ptr<db::Database> four = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    makeWorkersCompany(*one);
    makeWorkersCompany(*four);
    four->execScript(wtext("PRAGMA journal_mode=DELETE"));
    ASSERT_EQ(db::Query::scalar(*four, wtext("PRAGMA journal_mode")).asString(), wtext("delete"));
    for (db::Database* d : {one.get(), four.get()})
        db::Query::run(*d, wtext("UPDATE EMP_ALW SET AMT=AMT+7 WHERE ALLOW_CODE='MEAL'"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress pOne, pFour;
    const PayRunResult own = run(*one, 1, prompt, pOne, true);
    const PayRunResult workers = run(*four, 4, prompt, pFour);
    EXPECT_EQ(workers.overlays, 0);
    EXPECT_EQ(workers.copies, 4);
    EXPECT_EQ(workers.processed, kWorkersEmployees - 2);
    expectSameResult(own, workers);
    expectSameRows(*one, *four);
    EXPECT_EQ(db::Query::scalar(*four, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asMoney(),
              Money::fromUnits(134));
}

// Another reader holds the file as it was before the last commit, so the
// log cannot all be copied into the file: the overlays read the last
// commit's pages from the log, and the records are the same.
TEST_P(RunWorkersDbTest, AReaderOfAnOlderStateLeavesTheOverlaysReadingTheLog)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<db::Database> one = db::Database::openSqlite(dir.filePath(wtext("one.db")));
    const std::unique_ptr<db::Database> four = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    makeWorkersCompany(*one);
    makeWorkersCompany(*four);
    const std::unique_ptr<db::Database> reader = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    reader->execScript(wtext("BEGIN"));
    EXPECT_EQ(db::Query::scalar(*reader, wtext("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), kWorkersEmployees);
    for (db::Database* d : {one.get(), four.get()})
        db::Query::run(*d, wtext("UPDATE EMP_ALW SET AMT=AMT+7 WHERE ALLOW_CODE='MEAL'"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress pOne, pFour;
    const PayRunResult own = run(*one, 1, prompt, pOne, true);
    const PayRunResult workers = run(*four, 4, prompt, pFour);
    reader->execScript(wtext("COMMIT"));
    EXPECT_EQ(workers.overlays, 4);
    EXPECT_EQ(workers.copies, 0);
    expectSameResult(own, workers);
    expectSameRows(*one, *four);
    EXPECT_EQ(db::Query::scalar(*four, wtext("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE='W00000' AND ALLW_DED_CODE='FMEAL'"))
                  .asMoney(),
              Money::fromUnits(134));
}

// Another user saves while the workers read the file and copies the log
// into it under them (the run's own batches with it): the employees still
// to write are computed again on the run's connection, whatever a worker
// made of the pages that changed under it, and the records are those of a
// run alone.
TEST_P(RunWorkersDbTest, ALogCopiedUnderTheOverlaysLeavesTheRecordsOfARunAlone)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<db::Database> one = db::Database::openSqlite(dir.filePath(wtext("one.db")));
    const std::unique_ptr<db::Database> four = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    makeWorkersCompany(*one);
    makeWorkersCompany(*four);
    const QString save = wtext("UPDATE EMPLOYEE SET EMP_ALIAS='saved by another user'");
    db::Query::run(*one, save);
    ui::ScriptedPrompt prompt;
    ui::CountingProgress pOne;
    const PayRunResult own = run(*one, 1, prompt, pOne, true);

    const std::unique_ptr<db::Database> other = db::Database::openSqlite(dir.filePath(wtext("four.db")));
    std::thread user;
    const auto joinedAnyway = qScopeGuard([&] {
        if (user.joinable())
            user.join();
    });
    QString error;
    HookProgress pFour(100, [&] {
        // The save waits for the run's batch; the hook must not.
        user = std::thread([&] {
            try {
                db::Query::run(*other, save);
                other->execScript(wtext("PRAGMA wal_checkpoint(PASSIVE)"));
            } catch (const Error& e) {
                error = e.message();
            }
        });
    });
    const PayRunResult workers = run(*four, 4, prompt, pFour);
    if (user.joinable())
        user.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(workers.overlays, 4);
    EXPECT_EQ(workers.processed, kWorkersEmployees - 2);
    expectSameResult(own, workers);
    expectSameRows(*one, *four);
}

// The run's connection cannot write an employee's rows that a worker
// computed (here its own trigger refuses his year-to-date row, which no
// worker sees): the run ends with the failure, and keeps every employee
// before him, each whole, and nothing of him or anyone after. His rows wait
// to go in with the next employees' rows of each table, so the failure may
// come while a later employee is written, or when the last batch ends.
TEST_P(RunWorkersDbTest, RowsTheRunCannotWriteEndTheRunWithTheEmployeesBeforeKept)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL's workers write on connections of their own";
    }
    for (const char* refused : {"W00150", "W00395"}) {
        SCOPED_TRACE(refused);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::unique_ptr<db::Database> company = db::Database::openSqlite(dir.filePath(wtext("company.db")));
        makeWorkersCompany(*company);
        db::Query::run(*company, QStringLiteral("CREATE TEMP TRIGGER refuse_year_to_date BEFORE INSERT ON main.YTDEMPL "
                                                "WHEN NEW.EMPCODE = '%1' BEGIN SELECT RAISE(ABORT, 'year-to-date row refused'); END")
                                     .arg(QLatin1String(refused)));
        ui::ScriptedPrompt prompt;
        ui::CountingProgress progress;
        QString failure;
        try {
            run(*company, 4, prompt, progress);
        } catch (const Error& e) {
            failure = e.message();
        }
        EXPECT_TRUE(failure.contains(wtext("year-to-date row refused"))) << qPrintable(failure);
        const QString firstOut = QLatin1String(refused);
        const int before = firstOut.mid(1).toInt();
        // Those the database refuses for everyone have no pay record.
        const int paidBefore = before - int(std::count_if(kRefusedEmployees.cbegin(), kRefusedEmployees.cend(),
                                                          [&](const QString& code) { return code < firstOut; }));
        for (const auto& [table, kept] : {std::pair{"P_HTRX", paidBefore}, {"YTDEMPL", paidBefore}, {"AUDITDET", before}}) {
            SCOPED_TRACE(table);
            EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPCODE<:E").arg(QLatin1String(table)),
                                        {{wtext("E"), firstOut}}).asInt(),
                      kept);
            EXPECT_EQ(db::Query::scalar(*company, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPCODE>=:E").arg(QLatin1String(table)),
                                        {{wtext("E"), firstOut}}).asInt(),
                      0);
        }
        EXPECT_EQ(db::Query::scalar(*company, wtext("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE>=:E"), {{wtext("E"), firstOut}}).asInt(),
                  0);
        const db::Value itemsPerEmployee = db::Query::scalar(
            *company, wtext("SELECT COUNT(DISTINCT N) FROM (SELECT EMPCODE, COUNT(*) AS N FROM P_DTRXAW GROUP BY EMPCODE) X"));
        EXPECT_EQ(itemsPerEmployee.asInt(), 1);
        EXPECT_EQ(db::Query::scalar(*company, wtext("SELECT COUNT(DISTINCT EMPCODE) FROM P_DTRXAW")).asInt(), paidBefore);
    }
}

VELTO_DB_TEST_SUITE(RunWorkersDbTest);

} // namespace
} // namespace velto::test
