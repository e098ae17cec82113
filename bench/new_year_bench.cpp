// The roll-over of a company of N employees (default 10,000) from 2026 into
// 2027 through the roll-over service, on SQLite and, when VELTO_TEST_PG
// names a cluster, on PostgreSQL: parameters, holidays, pay groups and
// periods, every employee's week pattern and calendar, CPF rates, levy
// rows, cost-centre allocations and the leave year with its carry-forward.
// Beside it the floor: the same rows (every row the roll-over added, read
// back, taken out again and written anew) by sqlite3 itself on SQLite and
// libpq on PostgreSQL, in multi-row INSERTs in one transaction.

#include "bench_target.h"
#include "bench_timing.h"
#include "demo_company.h"
#include "demo_costs.h"
#include "demo_leave_records.h"
#include "program_start.h"
#include "written_rows.h"

#include "common/session/settings_file.h"
#include "newyear/new_year_rollover.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

QString nyBenchEmp(int i) { return QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0')); }

// The company: built as company creation builds it, given the demo's 2026
// payroll and leave year, then N employees of the standard pay group with
// their cost centres and closing annual leave.
void nyBenchCompany(db::Database& d, int employees)
{
    auto upgrader = app::makeUpgrader(common::settings());
    shell::BuildCompanyDatabase(d, *upgrader, QStringLiteral("BENCH PTE LTD"), 2026);
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 12, 15));
    app::AddDemoPayroll(d, months, QStringLiteral("MASTER"));
    app::SeedDemoLeaveRecords(d, months, QStringLiteral("MASTER"));
    app::SeedDemoCostAllocations(d, months);
    db::Transaction tx(d);
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, PAY_GROUP, CATEGORY_CODE, HIRED_DATE) "
                                    "VALUES (:E, :E, 'F', 'STD', 'STAFF', :H)"));
    db::Query serv(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'MASTER')"));
    db::Query cost(d, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, [PERCENT]) VALUES (:E, :P, 'HQ', 100)"));
    db::Query ent(d, QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                                    "VALUES (:E, '2026', 'ANNU', 14, 3, 14, 0)"));
    db::Query led(d, QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXBF, "
                                    "TXENTITLE, TXTAKE, TXBALANCE) VALUES ('2026', :E, 'ANNU', '2026', '12', 14, 3, 14, 10, 7)"));
    for (int i = 0; i < employees; ++i) {
        const QString e = nyBenchEmp(i);
        emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("H"), QDate(2015 + i % 10, 1 + i % 12, 5));
        emp.exec();
        serv.bind(QStringLiteral("E"), e);
        serv.exec();
        cost.bind(QStringLiteral("E"), e).bind(QStringLiteral("P"), QStringLiteral("202612"));
        cost.exec();
        ent.bind(QStringLiteral("E"), e);
        ent.exec();
        led.bind(QStringLiteral("E"), e);
        led.exec();
    }
    tx.commit();
}

void runNewYearBench(db::Engine engine, const QTemporaryDir& dir, const QString& pg, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("newyear.db")), pg, QStringLiteral("new_year_bench"));
    db::Database& d = *target.db;
    nyBenchCompany(d, n);

    newyear::NewYearContext ctx;
    ctx.db = &d;
    ctx.user.userId = QStringLiteral("MASTER");
    ctx.period.editPeriod = QStringLiteral("202612");
    ctx.period.editCycle = QStringLiteral("E");
    ctx.period.periodYear = QStringLiteral("2026");
    ctx.period.periodMonth = 12;
    ctx.period.companyName = QStringLiteral("BENCH PTE LTD");
    // Every question of the roll-over (the pending sick day, a year
    // without holidays) is answered Yes.
    ui::ScriptedPrompt prompt;
    for (int i = 0; i < 4; ++i)
        prompt.answerYes();
    ui::CountingProgress progress;
    newyear::NewYearRollover rollover(ctx, prompt, progress);

    const bench::RowMarks before = bench::highestRids(d);
    QElapsedTimer t;
    t.start();
    const newyear::NewYearResult r = rollover.run(rollover.defaultOptions());
    const double rollSeconds = t.nsecsElapsed() / 1e9;
    if (!r.completed) {
        std::printf("%s: the roll-over did not complete\n", name);
        return;
    }
    QStringList steps;
    for (const auto& s : r.steps)
        steps << QStringLiteral("%1 %2").arg(s.name).arg(s.rows);
    // The floor: every row the roll-over added, taken out and written again
    // by sqlite3 itself or libpq, table by table in multi-row INSERTs.
    QStringList codes;
    for (int i = 0; i < n; ++i)
        codes << nyBenchEmp(i);
    const QList<bench::WrittenTable> written = bench::takeWrittenRows(d, before);
    const bench::Baseline plain = engine == db::Engine::SQLite
                                      ? bench::runRawSqliteBaseline(d.settings().path, codes, written)
                                      : bench::runLibpqBaseline(pg, QStringLiteral("new_year_bench"), codes, written, 1);
    std::printf("%s: %d employees rolled from 2026 into 2027 through the roll-over service, each step in one "
                "transaction: %.2f s (%s); the same %lld rows by %s in one transaction: %.2f s; "
                "the roll-over costs %.2fx (target 3x)\n  rows of the floor: %s\n",
                name, n, rollSeconds, qPrintable(steps.join(QStringLiteral(", "))), plain.rows,
                engine == db::Engine::SQLite ? "sqlite3 multi-row inserts" : "libpq multi-row inserts", plain.seconds,
                plain.seconds > 0 ? rollSeconds / plain.seconds : 0.0, qPrintable(plain.tables.join(QLatin1String(", "))));
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    app::registerAllTables();
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runNewYearBench(engine, dir, pg, n); });
    return 0;
}
