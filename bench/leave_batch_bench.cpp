// Batch leave entry: one day of leave added to N employees through the
// batch run (overlap check, application, day row, ledger, status, audit; one
// transaction an employee), on SQLite and, when VELTO_TEST_PG names a
// cluster, on PostgreSQL. Beside it the floor: every row the batch added
// (applications, day rows, ledger, status and audit rows) written again the
// fastest plain way (bench/written_rows.h).

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "written_rows.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/leave_batch_run.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

QString batchBenchEmp(int i) { return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')); }

void batchBenchSchema(db::Database& d, int employees)
{
    bench::createCompany(d, 2024);
    db::Transaction tx(d);
    db::Query::run(d, QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD) VALUES ('2024', :S, :E, 'F')"),
                   {{QStringLiteral("S"), QDate(2024, 1, 1)}, {QStringLiteral("E"), QDate(2024, 12, 31)}});
    db::Query::run(d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], METHOD) VALUES ('LEA', 'COMP', 'COMPANY', 'W')"));
    db::Query::run(d, QStringLiteral("INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], HOURWORK) VALUES ('MTH', 2024, 8)"));
    db::Query per(d, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                                    "VALUES ('MTH', 2024, :P, :S, :M, :E)"));
    for (int m = 1; m <= 12; ++m) {
        const QDate s(2024, m, 1);
        per.bind(QStringLiteral("P"), s.toString(QStringLiteral("yyyyMM"))).bind(QStringLiteral("S"), s);
        per.bind(QStringLiteral("M"), QDate(2024, m, 15)).bind(QStringLiteral("E"), QDate(2024, m, s.daysInMonth()));
        per.exec();
    }
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, PAY_GROUP, HIRED_DATE) VALUES (:E, 'MTH', :H)"));
    db::Query job(d, QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)"));
    db::Query cal(d, QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :W)"));
    for (int i = 0; i < employees; ++i) {
        emp.bind(QStringLiteral("E"), batchBenchEmp(i)).bind(QStringLiteral("H"), QDate(2015, 1, 5));
        emp.exec();
        job.bind(QStringLiteral("E"), batchBenchEmp(i));
        job.exec();
        for (QDate day(2024, 3, 1); day.month() == 3; day = day.addDays(1)) {
            cal.bind(QStringLiteral("E"), batchBenchEmp(i)).bind(QStringLiteral("D"), day);
            cal.bind(QStringLiteral("W"), day.dayOfWeek() >= 6 ? QStringLiteral("O") : QStringLiteral("F"));
            cal.exec();
        }
    }
    tx.commit();
}

void runLeaveBatchBench(db::Engine engine, const QTemporaryDir& dir, const QString& pg, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    // A schema of this process's own: two copies running at once on one
    // cluster must not drop each other's tables.
    const QString schema = QStringLiteral("leave_batch_bench_%1").arg(QCoreApplication::applicationPid());
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("batch.db")), pg, schema);
    db::Database& db = *target.db;
    batchBenchSchema(db, n);
    common::UserContext user;
    user.userId = QStringLiteral("BENCH");
    common::PeriodContext period;
    period.editPeriod = QStringLiteral("202403");
    period.periodYear = QStringLiteral("2024");
    period.periodMonth = 3;
    const leave::LeaveContext ctx = leave::LeaveContext::make(db, user, period, common::CustomerProfile());
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QStringList employees;
    for (int i = 0; i < n; ++i)
        employees << batchBenchEmp(i);
    leave::LeaveBatchOptions o;
    o.leaveCode = QStringLiteral("COMP");
    o.start = QDate(2024, 3, 5);
    o.quantity = Money::fromUnits(1);
    o.reason = QStringLiteral("Company day");

    const bench::RowMarks before = bench::highestRids(db);
    QElapsedTimer t;
    t.start();
    const leave::LeaveBatchResult r = leave::LeaveBatchRun(ctx, prompt, progress).run(o, employees);
    const double batchRate = r.added.size() / (t.nsecsElapsed() / 1e9);

    const QList<bench::WrittenTable> written = bench::takeWrittenRows(db, before);
    const bench::Baseline plain = engine == db::Engine::SQLite
                                      ? bench::runRawSqliteBaseline(db.settings().path, employees, written)
                                      : bench::runLibpqBaseline(pg, schema, employees, written, 1);
    std::printf("%s: one day of batch leave for %d employees: %.0f/s (%d added); %s of the same %.1f rows an employee "
                "(%s): %.0f/s; the batch costs %.2fx\n",
                name, n, batchRate, int(r.added.size()),
                engine == db::Engine::SQLite ? "sqlite3 multi-row inserts" : "libpq multi-row inserts", double(plain.rows) / n,
                qPrintable(plain.tables.join(QLatin1String(", "))), plain.rate, batchRate > 0 ? plain.rate / batchRate : 0.0);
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
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runLeaveBatchBench(engine, dir, pg, n); });
    return 0;
}
