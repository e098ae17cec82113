// The run reads the master rows of its next employees ahead of computing
// them. Another user who raises one of those employees' salary while the
// run goes on must not be overtaken silently: either the employee's record
// is computed from the new salary, or the change waits until that record
// is committed (the record then rightly shows the salary as it was). A
// record from the old salary with the change committed before it is a
// salary paid from a stale row.

#include "pay_company.h"
#include "hook_progress.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace velto::test {
namespace {

using namespace payrun;

QString staleText(const char* text) { return QString::fromLatin1(text); }


constexpr int kStaleEmployees = 1000;

class StaleMasterRowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A second connection needs a database on disk.
        if (!isPg()) {
            dir_ = std::make_unique<QTemporaryDir>();
            db_ = db::Database::openSqlite(dir_->filePath(staleText("company.db")));
        }
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        // Monthly employees of 2,000.00 up, a transport allowance each.
        db::Transaction t(db());
        for (int i = 0; i < kStaleEmployees; ++i) {
            FixtureEmployee e;
            e.code = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
            e.salary = Money::fromUnits(2000 + i);
            e.hired = QDate(2020, 1, 6);
            e.items = {{staleText("TRANS"), Money::fromUnits(100)}};
            company_->addEmployee(e, false);
            codes_ << e.code;
        }
        t.commit();
        company_->addCalendar(codes_, QDate(2026, 3, 1), QDate(2026, 4, 30));
    }
    void TearDown() override
    {
        company_.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<db::Database> connect()
    {
        if (isPg())
            return std::make_unique<db::Database>(db().settings());
        return db::Database::openSqlite(dir_->filePath(staleText("company.db")));
    }

    PayRunResult run(ui::Progress& progress)
    {
        PayRunOptions o;
        o.period = staleText("202604");
        o.runCode = staleText("E");
        o.runYear = 2026;
        o.processDescription = staleText(" - [Process :  ]");
        o.employeeCodes = codes_;
        o.askBeforeRerun = false;
        // The program's workers: on SQLite they compute apart from the run's
        // connection, reading the file as it was when the run began, which
        // must not overtake the change either.
        o.workers = 4;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), PayRunSession{staleText("PAYROLL"), {}, staleText("2026"), staleText("2026")}, o,
                          steps.steps(), prompt_, progress);
    }

    Money basicOf(const QString& code)
    {
        return db::Query::scalar(db(), staleText("SELECT BASIC FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"),
                                 {{staleText("E"), code}})
            .asMoney();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    QStringList codes_;
};

// How another user raises a salary: the career row changed in place, or a
// new career row from 1 April with the employee row updated after it (as
// the career page saves).
struct StaleRaiseCase {
    const char* name;
    int index;          // of the employee in the run, from 0
    bool newCareerRow;
};

// The change a case makes on another connection, in a transaction of its
// own: whether the run's record of the employee was committed before the
// change could be, and the error if the change failed.
struct StaleRaiseOutcome {
    std::atomic<bool> done = false;
    std::atomic<bool> recordBeforeChange = false;
    QString error;
};

// Half-way through the run, just before employee 501 (whose rows the run
// has read with those of the employees before him), two other users raise
// the salaries of 501 and 503 by 500.00 and commit.
TEST_P(StaleMasterRowsTest, ASalaryRaisedDuringTheRunIsNeverPaidFromTheOldRowSilently)
{
    const StaleRaiseCase cases[] = {
        {"career row changed", 500, false},
        {"new career row and employee row", 502, true},
    };
    const int at = 501;
    std::vector<std::unique_ptr<db::Database>> others;
    std::vector<qint64> pids;
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        others.push_back(connect());
        pids.push_back(isPg() ? db::Query::scalar(*others.back(), staleText("SELECT pg_backend_pid()")).asInt() : 0);
    }
    StaleRaiseOutcome outcomes[std::size(cases)];
    std::vector<std::thread> changes;

    auto raise = [&](std::size_t c) {
        db::Database& other = *others[c];
        const StaleRaiseCase& k = cases[c];
        const QString code = codes_.at(k.index);
        const Money before = Money::fromUnits(2000 + k.index);
        const Money raised = before + Money::fromUnits(500);
        try {
            db::Transaction t(other);
            if (k.newCareerRow) {
                db::Query::run(other, staleText("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, "
                                                "OLD_SALARY, INCREMENT_AMT, NEW_SALARY, PERCENT) "
                                                "VALUES (:E, :D, :D, 'INC', :O, 500, :S, 100)"),
                               {{staleText("E"), code}, {staleText("D"), QDate(2026, 4, 1)}, {staleText("O"), before},
                                {staleText("S"), raised}});
                db::Query::run(other, staleText("UPDATE EMPLOYEE SET EMP_ALIAS='raised' WHERE EMP_NO=:E"), {{staleText("E"), code}});
            } else {
                db::Query::run(other, staleText("UPDATE EMP_PROS SET INCREMENT_AMT=:S, NEW_SALARY=:S WHERE EMP_CODE=:E"),
                               {{staleText("S"), raised}, {staleText("E"), code}});
            }
            outcomes[c].recordBeforeChange =
                db::Query::scalar(other, staleText("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E"),
                                  {{staleText("E"), code}})
                    .asInt()
                > 0;
            t.commit();
        } catch (const Error& e) {
            outcomes[c].error = e.message();
        }
        outcomes[c].done = true;
    };

    HookProgress progress(at, [&] {
        for (std::size_t c = 0; c < std::size(cases); ++c)
            changes.emplace_back(raise, c);
        // Each change either commits at once or waits for the run: go on
        // once every one is the one or the other.
        QElapsedTimer clock;
        clock.start();
        for (std::size_t c = 0; c < std::size(cases); ++c)
            while (!outcomes[c].done && clock.elapsed() < 10000) {
                if (isPg()) {
                    if (db::Query::scalar(db(), staleText("SELECT COUNT(*) FROM pg_locks WHERE pid=:P AND NOT granted"),
                                          {{staleText("P"), pids[c]}})
                            .asInt()
                        > 0)
                        break;
                } else if (clock.elapsed() > 500) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
    });
    const PayRunResult r = run(progress);
    for (std::thread& t : changes)
        t.join();
    EXPECT_EQ(r.processed, kStaleEmployees);
    EXPECT_EQ(r.failed, 0);
    // On SQLite the workers read the file through their overlays.
    if (!isPg()) {
        EXPECT_EQ(r.overlays, 4);
    }

    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const StaleRaiseCase& k = cases[c];
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(outcomes[c].error.isEmpty()) << outcomes[c].error.toStdString();
        const Money before = Money::fromUnits(2000 + k.index);
        const Money raised = before + Money::fromUnits(500);
        const Money paid = basicOf(codes_.at(k.index));
        if (paid != raised) {
            EXPECT_EQ(paid.toString(2), before.toString(2));
            EXPECT_TRUE(outcomes[c].recordBeforeChange)
                << "paid " << paid.toString(2).toStdString() << " from the old salary after the change was committed";
        }
        // His neighbours are paid their own salaries.
        EXPECT_EQ(basicOf(codes_.at(k.index - 1)).toString(2), Money::fromUnits(2000 + k.index - 1).toString(2));
        EXPECT_EQ(basicOf(codes_.at(k.index + 1)).toString(2), Money::fromUnits(2000 + k.index + 1).toString(2));
        // The change stands once the run is over.
        EXPECT_EQ(db::Query::scalar(db(), staleText("SELECT MAX(NEW_SALARY) FROM EMP_PROS WHERE EMP_CODE=:E"),
                                    {{staleText("E"), codes_.at(k.index)}})
                      .asMoney()
                      .toString(2),
                  raised.toString(2));
    }
}

VELTO_DB_TEST_SUITE(StaleMasterRowsTest);

} // namespace
} // namespace velto::test
