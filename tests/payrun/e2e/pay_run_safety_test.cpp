// Pay runs side by side with other users' work, on both engines: a second
// run of the same period and run code is refused with the name of the user
// whose run is going on and leaves the first one's records as a run alone
// makes them; a lock left by a connection that is gone does not hold a run
// back; another user's save makes the run wait, and a row another user
// holds makes it try the employee again, not fail; a formula that
// fails is paid 0.00 and shows in the error log and the run's summary.

#include "pay_company.h"
#include "hook_progress.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payrun/run_lock.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"
#include "../run_options.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace velto::test {
namespace {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }


class PayRunSafetyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A second connection needs a database on disk.
        if (!isPg()) {
            dir_ = std::make_unique<QTemporaryDir>();
            db_ = db::Database::openSqlite(dir_->filePath(q("company.db")));
        }
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        // Six citizens of 35; the even ones have a bank account, the odd
        // ones get the log's bank-percentage line.
        for (int i = 1; i <= 6; ++i) {
            FixtureEmployee e;
            e.code = QStringLiteral("C%1").arg(i);
            e.salary = Money::fromUnits(2000 + 750 * i);
            e.hired = QDate(2020, 1, 6);
            e.items = {{q("TRANS"), Money::fromUnits(100 + i)}};
            company_->addEmployee(e);
            db::Query::run(db(), q("UPDATE EMPLOYEE SET DOB=:D WHERE EMP_NO=:E"), {{q("D"), QDate(1990, 6, 1)}, {q("E"), e.code}});
            if (i % 2 == 0)
                db::Query::run(db(), q("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, 'DBS', :A, 100)"),
                               {{q("E"), e.code}, {q("A"), QStringLiteral("01234567%1").arg(i)}});
            codes_ << e.code;
        }
    }
    void TearDown() override
    {
        company_.reset();
        DbTest::TearDown();
    }

    // Another connection to the company's database.
    std::unique_ptr<db::Database> connect()
    {
        if (isPg()) {
            auto other = std::make_unique<db::Database>(db().settings());
            // Without the lock a second run would wait on the first one's
            // rows for good: it gives up instead.
            other->execScript(q("SET lock_timeout = '1s'"));
            return other;
        }
        return db::Database::openSqlite(dir_->filePath(q("company.db")));
    }

    static PayRunOptions options(const QStringList& codes)
    {
        return monthRunOptions(codes);
    }
    static PayRunSession session(const char* user) { return PayRunSession{q(user), {}, q("2026"), q("2026")}; }

    PayRunResult run(db::Database& on, const PayRunSession& who, ui::Progress& progress)
    {
        ProgramPayRunSteps steps(on, prompt_);
        return runPayroll(on, who, options(codes_), steps.steps(), prompt_, progress);
    }
    PayRunResult run()
    {
        ui::CountingProgress progress;
        return run(db(), session("PAYROLL"), progress);
    }

    // Every row of the period's run, every column but the row number, and
    // the user's error log.
    QStringList records()
    {
        QStringList out;
        for (const char* table : {"P_HTRX", "P_DTRXAW", "YTDEMPL"}) {
            db::Query t(db(), q("SELECT * FROM %1 WHERE PERIOD='202604' AND CYCLE='E' ORDER BY EMPCODE").arg(q(table)));
            for (t.open(); !t.eof(); t.next()) {
                QStringList line{q(table)};
                for (const QString& c : t.columnNames())
                    if (c.toUpper() != q("RID"))
                        line << c.toUpper() + q("=") + t.value(c).asString();
                out << line.join(q(" "));
            }
        }
        out.sort();
        QStringList log;
        db::Query l(db(), q("SELECT MSG FROM ERRORLOG WHERE USERID='PAYROLL'"));
        for (l.open(); !l.eof(); l.next())
            log << l.text(q("MSG"));
        log.sort();
        return out + log;
    }

    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + q(": ") + f.message;
        return out.join(q(" | "));
    }

    int count(const char* sql) { return db::Query::scalar(db(), q(sql)).asInt(); }

    std::unique_ptr<QTemporaryDir> dir_;
    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    QStringList codes_;
};

// While a run goes on, the same run started again by the same user (a
// second session) or by another user is refused at once, naming the user
// of the run; nothing of the first run changes, its error log included.
TEST_P(PayRunSafetyTest, SecondRunOfThePeriodIsRefusedWhileTheFirstGoesOn)
{
    const PayRunResult alone = run();
    ASSERT_EQ(alone.processed, 6) << failures(alone).toStdString();
    const QStringList expected = records();
    ASSERT_EQ(expected.size(), 6 + 6 + 6 + 3);   // headers, transport items, year-to-date rows, three log lines
    ASSERT_EQ(count("SELECT COUNT(*) FROM RUNLOCK"), 0);

    QStringList refusals;
    qint64 longest = 0;
    HookProgress progress(3, [&] {
        for (const char* user : {"PAYROLL", "CLERK"}) {
            std::unique_ptr<db::Database> other = connect();
            ui::CountingProgress quiet;
            QElapsedTimer clock;
            clock.start();
            try {
                const PayRunResult second = run(*other, session(user), quiet);
                refusals << q("ran: %1 processed, %2 failed").arg(second.processed).arg(second.failed);
            } catch (const PayRunRefused& e) {
                refusals << e.message();
            } catch (const Error& e) {
                refusals << q("error: ") + e.message();
            }
            longest = qMax(longest, clock.elapsed());
        }
    });
    const PayRunResult first = run(db(), session("PAYROLL"), progress);
    const QString refused = q("Payroll for period 202604 run E is being processed by user PAYROLL. "
                              "Please try again when that run has finished.");
    EXPECT_EQ(refusals, (QStringList{refused, refused}));
    // Refused at once, not after waiting on the first run's rows.
    EXPECT_LT(longest, 900);
    EXPECT_EQ(first.processed, 6) << failures(first).toStdString();
    EXPECT_EQ(first.failed, 0);
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RUNLOCK"), 0);
    // Once it is over the period runs again for anyone.
    ui::CountingProgress progress2;
    std::unique_ptr<db::Database> other = connect();
    EXPECT_EQ(run(*other, session("CLERK"), progress2).processed, 6);
}

// A run whose connection is gone (the program stopped without ending it)
// holds nothing back: its lock went with the connection, and the row that
// named it is replaced. While the connection lives, its user is named.
TEST_P(PayRunSafetyTest, LockOfAConnectionThatIsGoneHoldsNothing)
{
    std::unique_ptr<db::Database> crashed = connect();
    ASSERT_TRUE(crashed->tryLock(RunLock::lockName(q("202604"), q("E"))));
    db::Query::run(*crashed, q("INSERT INTO RUNLOCK (PERIOD, CYCLE, USERID) VALUES ('202604', 'E', 'GHOST')"));
    try {
        run();
        ADD_FAILURE() << "not refused";
    } catch (const PayRunRefused& e) {
        EXPECT_EQ(e.message(), RunLock::refusal(q("202604"), q("E"), q("GHOST")));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
    // Another period or run code is not held.
    EXPECT_TRUE(db().tryLock(RunLock::lockName(q("202604"), q("M"))));
    db().unlock(RunLock::lockName(q("202604"), q("M")));

    crashed.reset();
    // The server ends a closed connection's session a moment later.
    const QString name = RunLock::lockName(q("202604"), q("E"));
    bool free = false;
    for (int i = 0; i < 200 && !free; ++i) {
        free = db().tryLock(name);
        if (!free)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(free);
    db().unlock(name);
    const PayRunResult r = run();
    EXPECT_EQ(r.processed, 6) << failures(r).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RUNLOCK"), 0);
}

// Another user's save holds SQLite's write lock for a moment just as the
// run begins its first employees: the run waits for it and computes every
// employee as a run alone does, with no "database is locked" failure.
TEST_P(PayRunSafetyTest, AnotherUsersSaveMakesTheRunWaitNotFail)
{
    if (isPg()) {
        GTEST_SKIP() << "PostgreSQL writers wait on rows, not on the database";
    }
    const PayRunResult alone = run();
    ASSERT_EQ(alone.processed, 6) << failures(alone).toStdString();
    const QStringList expected = records();

    std::unique_ptr<db::Database> other = connect();
    std::thread release;
    HookProgress progress(1, [&] {
        other->execScript(q("BEGIN IMMEDIATE"));
        db::Query::run(*other, q("UPDATE EMPLOYEE SET EMP_ALIAS='Saved by another user' WHERE EMP_NO='C6'"));
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            other->execScript(q("COMMIT"));
        });
    });
    const PayRunResult r = run(db(), session("PAYROLL"), progress);
    release.join();
    EXPECT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(r.processed, 6);
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT EMP_ALIAS FROM EMPLOYEE WHERE EMP_NO='C6'")).asString(), q("Saved by another user"));
}

// PostgreSQL: another user holds a row the run writes for one employee
// longer than the run waits for it (as a deadlock ends a wait): that
// employee is tried again once it is free, not failed, and the run's
// records are those of a run alone.
TEST_P(PayRunSafetyTest, EmployeeHeldByAnotherUserIsTriedAgain)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite's writers wait for the database as a whole (see above)";
    }
    const PayRunResult alone = run();
    ASSERT_EQ(alone.processed, 6) << failures(alone).toStdString();
    const QStringList expected = records();

    db().execScript(q("SET lock_timeout = '200ms'"));
    std::unique_ptr<db::Database> other = connect();
    other->begin();
    db::Query::run(*other, q("SELECT RID FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='C3' FOR UPDATE"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        other->commit();
    });
    const PayRunResult r = run();
    release.join();
    EXPECT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(r.processed, 6);
    EXPECT_EQ(records(), expected);
}

// Formulas that fail (an endless loop, a division by zero, an unknown name,
// a syntax error) pay 0.00; each is a line of the error log naming the
// employee, the item and the interpreter's message, and the employees are
// counted among those with errors. A formula that works is paid.
TEST_P(PayRunSafetyTest, FailedFormulasAreLoggedAndCounted)
{
    const std::pair<const char*, const char*> formulas[] = {
        {"LOOP", "0; while true do ;"}, {"DIVZ", "100 / 0"}, {"UNKN", "NOSUCH * 2"}, {"SYNT", "1 +"}, {"GOOD", "100 / 4"}};
    for (const auto& [code, formula] : formulas)
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                               "VALUES ('2026', :C, :C, 'O', 'F', :F)"),
                       {{q("C"), q(code)}, {q("F"), q(formula)}});
    const auto give = [&](const char* emp, const char* code) {
        db::Query::run(db(), q("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, "
                               "END_MTH, END_YEAR, IS_RECURRING) VALUES (:E, :C, 1, 'T', 1, 2026, 12, 2026, 'T')"),
                       {{q("E"), q(emp)}, {q("C"), q(code)}});
    };
    give("C1", "LOOP");
    give("C2", "DIVZ");
    give("C3", "UNKN");
    give("C3", "GOOD");
    give("C4", "SYNT");
    give("C5", "GOOD");

    const PayRunResult r = run();
    EXPECT_EQ(r.processed, 6) << failures(r).toStdString();
    EXPECT_EQ(r.failed, 0);
    EXPECT_FALSE(r.succeeded());
    QStringList withErrors;
    for (const PayRunFailure& f : r.withErrors)
        withErrors << f.empCode + q(": ") + f.message;
    const QString loop = q("Employee #C1 Item LOOP formula error: Line 3, column 14: Script stopped after 1000000 steps (endless loop?) (paid 0.00)");
    const QString divz = q("Employee #C2 Item DIVZ formula error: Line 3, column 15: Division by zero (paid 0.00)");
    const QString unkn = q("Employee #C3 Item UNKN formula error: Line 3, column 11: Undeclared identifier: 'NOSUCH' (paid 0.00)");
    const QString synt = q("Employee #C4 Item SYNT formula error: Line 4, column 1: Expression expected but 'end' found (paid 0.00)");
    EXPECT_EQ(withErrors, (QStringList{q("C1: ") + loop, q("C2: ") + divz, q("C3: ") + unkn, q("C4: ") + synt}));
    QStringList log;
    db::Query l(db(), q("SELECT MSG FROM ERRORLOG WHERE USERID='PAYROLL' AND MSG LIKE '%formula%' ORDER BY MSG"));
    for (l.open(); !l.eof(); l.next())
        log << l.text(q("MSG"));
    EXPECT_EQ(log, (QStringList{loop, divz, unkn, synt}));
    // Every line of the log is counted, the formula errors with the rest.
    EXPECT_EQ(r.logCount, Money::fromUnits(count("SELECT COUNT(*) FROM ERRORLOG WHERE USERID='PAYROLL'")));

    QStringList paid;
    db::Query p(db(), q("SELECT EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' "
                        "AND ALLW_DED_CODE <> 'TRANS' ORDER BY EMPCODE, ALLW_DED_CODE"));
    for (p.open(); !p.eof(); p.next())
        paid << p.text(q("EMPCODE")) + q(" ") + p.text(q("ALLW_DED_CODE")) + q(" ") + p.money(q("AMOUNT")).toString(2);
    EXPECT_EQ(paid, (QStringList{q("C1 LOOP 0.00"), q("C2 DIVZ 0.00"), q("C3 GOOD 25.00"), q("C3 UNKN 0.00"), q("C4 SYNT 0.00"),
                                 q("C5 GOOD 25.00")}));
}

VELTO_DB_TEST_SUITE(PayRunSafetyTest);

} // namespace
} // namespace velto::test
