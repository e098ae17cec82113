// The bonus and allowance data import of 10,000 rows (one amount per
// employee from a text file, each row written into the employee's record
// of the month and the record recalculated, one transaction a row) on
// SQLite and, when VELTO_TEST_PG names a cluster, on PostgreSQL. Printed
// beside the monthly run's rate of the same employees and beside its floor
// measured in the same process: every row the import added (the items and
// the recalculations' rows) written again the fastest plain way
// (bench/written_rows.h).

#include "pay_run_company.h"
#include "april_run.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "written_rows.h"
#include "common/session/session.h"
#include "dbupgrade/tables.h"
#include "payimport/allowance_import.h"
#include "payrun/pay_run.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payengine/program_steps.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

QStringList generateImportCompany(bench::PayRunCompany& co, db::Database& db, int n)
{
    QStringList codes;
    db::Transaction t(db);
    db::Query serv(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
    // Paid whole into one account: without one each recalculation logs the
    // employee's "Bank Percentage must be 100%" line again.
    db::Query bank(db, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, [PERCENT]) "
                                      "VALUES (:E, :E, '7171', '081', :A, 100)"));
    for (int i = 0; i < n; ++i) {
        bench::PayEmployee e;
        e.code = QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
        e.salary = Money::fromUnits(2000 + i % 3000);
        e.hired = QDate(2020, 1, 2).addDays(i % 700);
        e.items = {{QStringLiteral("TRANS"), Money::fromUnits(150)}};
        co.addEmployee(e, false);
        serv.bind(QStringLiteral("E"), e.code);
        serv.exec();
        bank.bind(QStringLiteral("E"), e.code).bind(QStringLiteral("A"), QString::number(100000000 + i));
        bank.exec();
        codes << e.code;
    }
    t.commit();
    co.addCalendar(codes, QDate(2026, 3, 1), QDate(2026, 4, 30));
    return codes;
}

void runImportBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    const QString schemaName = QStringLiteral("import_bench_%1").arg(n);
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("import_%1.db").arg(n)), pgConf, schemaName);
    db::Database& db = *target.db;
    bench::PayRunCompany co(db, 2026);
    const QStringList codes = generateImportCompany(co, db, n);
    if (engine == db::Engine::PostgreSQL)
        db.execScript(QStringLiteral("ANALYZE"));

    const double runRate = bench::aprilRunRate(db, codes);
    ui::ScriptedPrompt prompt;
    payrun::ProgramPayRunSteps steps(db, prompt);
    QElapsedTimer t;

    const QString file = dir.filePath(QStringLiteral("BONUS_%1.CSV").arg(n));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int i = 0; i < codes.size(); ++i)
            f.write(QStringLiteral("%1,%2.%3\n").arg(codes[i]).arg(50 + i % 400).arg(i % 100, 2, 10, QLatin1Char('0')).toLatin1());
    }
    common::Session session;
    session.Db = &db;
    session.UserId = QStringLiteral("BENCH");
    session.EditCycle = QStringLiteral("E");
    session.QueryCode = QStringLiteral("ALL");
    session.DatabaseVersion = Money::fromCents(978);
    session.setPeriod(QStringLiteral("202604"));
    payrun::ImportOptions io;
    io.fileName = file;
    io.code = QStringLiteral("MEAL");
    io.runCode = QStringLiteral("E");
    prompt.answer(ui::Button::Yes);
    ui::CountingProgress importProgress;
    payrun::AllowanceImport import(payrun::RunLogonOf(session), prompt, importProgress, steps.steps());
    const bench::RowMarks before = bench::highestRids(db);
    t.start();
    const payrun::ImportResult result = import.Process(io);
    const double importRate = result.committed / (t.nsecsElapsed() / 1e9);

    // The floor: every row the import added (its items and what the
    // recalculation of each record wrote), written again the fastest plain way.
    const QList<bench::WrittenTable> written = bench::takeWrittenRows(db, before);
    const bench::Baseline plain = engine == db::Engine::SQLite
                                      ? bench::runRawSqliteBaseline(db.settings().path, codes, written)
                                      : bench::runLibpqBaseline(pgConf, schemaName, codes, written, 1);
    const double baseRate = codes.size() / plain.seconds;
    std::printf("  rows of the floor: %s\n", qPrintable(plain.tables.join(QLatin1String(", "))));
    std::printf("%s: import of %d rows: %.0f rows/s (%d committed; the same rows written the fastest plain way: %.0f/s, the import costs %.2fx; the monthly run of the same %d employees: %.0f/s, "
                "the import is %.2fx its rate)\n",
                name, int(codes.size()), importRate, result.committed, baseRate, importRate > 0 ? baseRate / importRate : 0.0,
                int(codes.size()), runRate, runRate > 0 ? importRate / runRate : 0.0);
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The number of rows may be given on the command line.
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runImportBench(engine, dir, pg, n); });
    return 0;
}
