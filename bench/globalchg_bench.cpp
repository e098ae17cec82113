// A 10 % global increment of N employees (default 10,000) from the work
// list, on SQLite and PostgreSQL, as the global change form runs it: the new
// career row of each employee and the user's service-row snapshot that
// follows it, one transaction an employee. Beside it in the same run the
// floor: every row the run added or changed (career rows, service rows)
// written again the fastest plain way (bench/written_rows.h). Each figure
// is the median of three rounds on a fresh company (rounds: second
// argument).

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "written_rows.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/global_change.h"
#include "employee/tables.h"
#include "payengine/empty_pay_records.h"
#include "payengine/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace velto;

namespace {

int gEmployees = bench::sized(10000, 40);

QString empNo(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }
Money salaryOf(int i) { return Money::fromCents(250000 + (i % 977) * 37); }

void createSchema(db::Database& d)
{
    bench::createCompany(d);
    db::Query::run(d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('PRO', 'INC', 'Increment')"));
    // The pay group's periods of the year: the snapshot reads the period's
    // start and the employee's status in it.
    for (int m = 1; m <= 12; ++m) {
        const QDate start(2026, m, 1);
        db::Query::run(d, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE, MID_DATE, TOTAL) "
                                         "VALUES ('STD', '2026', :P, :S, :E, :M, 1)"),
                       {{QStringLiteral("P"), QStringLiteral("2026%1").arg(m, 2, 10, QLatin1Char('0'))},
                        {QStringLiteral("S"), start},
                        {QStringLiteral("E"), start.addMonths(1).addDays(-1)},
                        {QStringLiteral("M"), start.addDays(14)}});
    }
    d.begin();
    db::Query e(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE) VALUES (:E, :E, 'STD', '2015-01-05')"));
    db::Query s(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
    db::Query m(d, QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)"));
    db::Query p(d, QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, NEW_SALARY, [PERCENT], SALTYPE) "
                                  "VALUES (:E, '2025-01-01', '2025-01-01', 'FJOIN', :S, 100, 'M')"));
    db::Query w(d, QStringLiteral("INSERT INTO WKEMPL (USERID, EMP_NO, EMP_NAME, INCREMENT_AMT, AMT1, QUANTUM) VALUES ('BENCH', :E, :E, 0, 10, 0)"));
    for (int i = 0; i < gEmployees; ++i) {
        e.bind(QStringLiteral("E"), empNo(i)).exec();
        s.bind(QStringLiteral("E"), empNo(i)).exec();
        m.bind(QStringLiteral("E"), empNo(i)).exec();
        p.bind(QStringLiteral("E"), empNo(i)).bind(QStringLiteral("S"), salaryOf(i)).exec();
        w.bind(QStringLiteral("E"), empNo(i)).exec();
    }
    d.commit();
}

double throughRun(db::Database& d, double& roundTrips)
{
    common::Session session;
    session.Db = &d;
    session.UserId = QStringLiteral("BENCH");
    session.EditCycle = QStringLiteral("E");
    session.setPeriod(QStringLiteral("202603"));
    // The form's context hands the run the pay computation's zero records,
    // so each new career row is followed by the user's service-row snapshot.
    payengine::ZeroPayRecords emptyRecords;
    employee::GlobalChangeRun run(employee::GlobalChangeContext{d, session.auditTablesSource(), session.userContext(),
                                                                session.periodContext(), session.filterContext(),
                                                                session.companyContext(), session.customer},
                                  &emptyRecords);
    employee::GlobalChangeDefinition def;
    def.page = employee::GlobalChangePage::GlobalIncrement;
    def.progressionCode = QStringLiteral("INC");
    def.effectiveDate = def.paidDate = QDate(2026, 4, 1);
    ui::ScriptedPrompt prompt;
    prompt.answerYes();
    prompt.answerYes();
    ui::CountingProgress progress;
    const quint64 tripsBefore = d.roundTrips();
    QElapsedTimer t;
    t.start();
    const employee::GlobalChangeResult r = run.process(def, prompt, progress);
    const double rate = gEmployees / (t.nsecsElapsed() / 1e9);
    roundTrips = double(d.roundTrips() - tripsBefore) / gEmployees;
    if (r.processed != gEmployees) {
        std::fprintf(stderr, "run processed %d of %d\n", r.processed, gEmployees);
        std::exit(1);
    }
    session.closeDataSets();
    return rate;
}

struct Round {
    double run = 0, floor = 0;
    double rowsPerEmployee = 0;
    double roundTrips = 0;   // the run's exchanges with the server an employee
    QString tables;
};

Round runRound(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const QString schema = QStringLiteral("globalchg_bench");
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("run.db")), pgConf, schema);
    db::Database& d = *target.db;
    createSchema(d);
    const bench::RowMarks before = bench::highestRids(d);
    QList<bench::TableImage> images;
    for (const auto& [table, highest] : before)
        images << bench::tableImage(d, table);
    Round r;
    r.run = throughRun(d, r.roundTrips);

    // The changed rows first: their images know only the rows that were there.
    QList<bench::WrittenTable> written;
    for (const bench::TableImage& image : images)
        if (bench::WrittenTable changed = bench::takeChangedRows(d, image); !changed.rows.isEmpty())
            written << changed;
    written = bench::takeWrittenRows(d, before) + written;
    QStringList codes;
    for (int i = 0; i < gEmployees; ++i)
        codes << empNo(i);
    const bench::Baseline plain = engine == db::Engine::SQLite ? bench::runRawSqliteBaseline(d.settings().path, codes, written)
                                                               : bench::runLibpqBaseline(pgConf, schema, codes, written, 1);
    r.floor = plain.rate;
    r.rowsPerEmployee = double(plain.rows) / gEmployees;
    r.tables = plain.tables.join(QLatin1String(", "));
    target.db.reset();
    target.drop();
    return r;
}

using bench::median;

void run(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int rounds)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    QList<double> runs, floors, ratios;
    Round last;
    for (int i = 0; i < rounds; ++i) {
        last = runRound(engine, dir, pgConf);
        runs << last.run;
        floors << last.floor;
        ratios << last.floor / last.run;
        std::printf("%s round %d: %.0f employees/s (%.1f round trips an employee), floor %.0f/s, %.2fx\n", name, i + 1, last.run,
                    last.roundTrips, last.floor, last.floor / last.run);
    }
    std::printf("%s: 10 %% global increment of %d employees with the service-row snapshot: %.0f employees/s; %s of the same "
                "%.1f rows an employee (%s): %.0f/s; the run costs %.2fx (medians of %d)\n",
                name, gEmployees, median(runs), engine == db::Engine::SQLite ? "sqlite3 multi-row inserts and updates" : "libpq multi-row inserts and updates",
                last.rowsPerEmployee, qPrintable(last.tables), median(floors), median(ratios), rounds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        gEmployees = QString::fromLocal8Bit(argv[1]).toInt();
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    common::registerTables();
    employee::registerTables();
    setup::registerTables();
    payengine::registerTables();
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { run(engine, dir, pg, rounds); });
    return 0;
}
