// The recomputation of annual, sick and hospitalisation leave for N
// employees (default 10,000) through the entitlement engine's run over a
// list of employees, on SQLite and, when VELTO_TEST_PG names a cluster, on
// PostgreSQL. Beside it the floor: every row the run added (the EMPENT rows
// and the twelve EMP_LVTX months of each code) written again the fastest
// plain way (bench/written_rows.h).

#include "bench_company.h"
#include "bench_target.h"
#include "written_rows.h"

#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace velto;

namespace {

QString entBenchEmp(int i) { return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')); }

void entBenchSchema(db::Database& d, int employees)
{
    bench::createCompany(d, 2024);
    db::Transaction tx(d);
    db::Query::run(d, QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, METHOD_C_A, CUT_OFF_DATE, "
                                     "LEAVE_ENTITLEMENT, PRORATE_METHOD, CURRENT_METHOD, CATEGORY, SCHEME) "
                                     "VALUES ('2024', :S, :E, '', 0, 'A', 'F', 'F', 'L', '')"),
                   {{QStringLiteral("S"), QDate(2024, 1, 1)}, {QStringLiteral("E"), QDate(2024, 12, 31)}});
    db::Query::run(d, QStringLiteral("INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY]) VALUES ('ANNU', 'LEA', 'Annual', 0), "
                                     "('SICK', 'LEA', 'Sick', 14), ('HOSP', 'LEA', 'Hospital', 60)"));
    db::Query::run(d, QStringLiteral("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) VALUES "
                                     "('S1', 0, 2, 14, 0, ''), ('S1', 2, 0, 18, 0, '')"));
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, LEAVE_SCHEME, HIRED_DATE) "
                                    "VALUES (:E, :E, 'F', 'S1', :H)"));
    db::Query serv(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
    for (int i = 0; i < employees; ++i) {
        emp.bind(QStringLiteral("E"), entBenchEmp(i)).bind(QStringLiteral("H"), QDate(2015 + i % 10, 1 + i % 12, 5));
        emp.exec();
        serv.bind(QStringLiteral("E"), entBenchEmp(i));
        serv.exec();
    }
    tx.commit();
}

void runEntitlementBench(db::Engine engine, const QTemporaryDir& dir, const QString& pg, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    // A schema of this process's own: two copies running at once on one
    // cluster must not drop each other's tables.
    const QString schema = QStringLiteral("leave_entitlement_bench_%1").arg(QCoreApplication::applicationPid());
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("entitle.db")), pg, schema);
    db::Database& db = *target.db;
    entBenchSchema(db, n);

    common::UserContext user;
    user.userId = QStringLiteral("BENCH");
    common::PeriodContext period;
    period.editPeriod = QStringLiteral("202406");
    period.periodYear = QStringLiteral("2024");
    period.periodMonth = 6;
    const leave::LeaveContext ctx = leave::LeaveContext::make(db, user, period, common::CustomerProfile());
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    leave::LeaveEntitlementEngine eng(ctx, prompt, progress);

    QStringList codes;
    for (int i = 0; i < n; ++i)
        codes << entBenchEmp(i);
    const bench::RowMarks before = bench::highestRids(db);
    QElapsedTimer t;
    const auto cpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    };
    const double cpuBefore = cpuSeconds();
    t.start();
    const quint64 tripsBefore = db.roundTrips();
    eng.recalculateEmployees(period.editPeriod, codes, QString(), false);
    const double engineSeconds = t.nsecsElapsed() / 1e9;
    const double engineRate = n / engineSeconds;
    // The program's own work beside the whole: on PostgreSQL the rest is
    // the wait for the server.
    const double cpuPerEmployee = (cpuSeconds() - cpuBefore) / n * 1e6;
    // Exchanges with the server that waited for an answer (0 on SQLite).
    const double tripsPerEmployee = n > 0 ? double(db.roundTrips() - tripsBefore) / n : 0.0;
    if (!eng.runLog.isEmpty())
        std::printf("%s: %d employees failed, the first: %s\n", name, int(eng.runLog.entries().size()),
                    qPrintable(eng.runLog.entries().first().message));

    // The floor: the same rows written again the fastest plain way.
    const QList<bench::WrittenTable> written = bench::takeWrittenRows(db, before);
    const bench::Baseline plain = engine == db::Engine::SQLite
                                      ? bench::runRawSqliteBaseline(db.settings().path, codes, written)
                                      : bench::runLibpqBaseline(pg, schema, codes, written, 1);
    std::printf("%s: %d employees' ANNU, SICK and HOSP recomputed through the entitlement engine: %.0f employees/s "
                "(%.1f round trips, %.0f of %.0f us in the program's own work an employee); %s of the same %.1f rows "
                "an employee (%s): %.0f employees/s; the engine costs %.2fx\n",
                name, n, engineRate, tripsPerEmployee, cpuPerEmployee, engineSeconds / n * 1e6,
                engine == db::Engine::SQLite ? "sqlite3 multi-row inserts" : "libpq multi-row inserts", double(plain.rows) / n,
                qPrintable(plain.tables.join(QLatin1String(", "))), plain.rate,
                engineRate > 0 ? plain.rate / engineRate : 0.0);
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    leave::registerTables();
    payengine::registerTables();
    dbupgrade::registerTables();
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    // A second argument "pg" measures PostgreSQL alone (for a profile of it).
    const bool pgOnly = argc > 2 && qstrcmp(argv[2], "pg") == 0;
    QTemporaryDir dir;
    if (!pgOnly)
        runEntitlementBench(db::Engine::SQLite, dir, QString(), n);
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg.isEmpty())
        std::printf("PostgreSQL: skipped (VELTO_TEST_PG not set)\n");
    else
        runEntitlementBench(db::Engine::PostgreSQL, dir, pg, n);
    return 0;
}
