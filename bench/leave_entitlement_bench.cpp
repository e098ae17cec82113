// The recomputation of annual, sick and hospitalisation leave for N
// employees (default 10,000) through the entitlement engine, one
// transaction an employee, on SQLite and, when VELTO_TEST_PG names a
// cluster, on PostgreSQL. Beside it the baseline: the same EMPENT rows and
// twelve EMP_LVTX months of each code written by plain prepared INSERTs, one
// transaction an employee.

#include "bench_target.h"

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

using namespace velto;

namespace {

QString entBenchEmp(int i) { return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')); }

void entBenchSchema(db::Database& d, int employees)
{
    for (const char* t : {"EMPLOYEE", "EMPSERV", "CODE", "CUSTOM", "LEAVESET", "LEAVESET_FIN", "EMPENT", "EMP_LVTX",
                          "WKEMPTX", "EMPLIEU", "ALLOCATE", "ALLOCATE_OLD", "LEAV_TRX", "EMPLEAVE", "P_HIST1", "FAMILY",
                          "LVMATRIX", "LV_HIST"})
        d.createTable(*db::Catalogue::instance().find(QLatin1String(t)));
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
    bench::Target target =
        bench::openTarget(engine, dir.filePath(QStringLiteral("entitle.db")), pg, QStringLiteral("leave_entitlement_bench"));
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

    QElapsedTimer t;
    t.start();
    const quint64 tripsBefore = db.roundTrips();
    int done = 0;
    for (int i = 0; i < n; ++i) {
        eng.recalculateEmployee(period.editPeriod, entBenchEmp(i), QString(), false);
        ++done;
    }
    const double engineRate = done / (t.nsecsElapsed() / 1e9);
    // Exchanges with the server that waited for an answer (0 on SQLite).
    const double tripsPerEmployee = n > 0 ? double(db.roundTrips() - tripsBefore) / n : 0.0;
    const qint64 ledgerRows = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMP_LVTX")).asInt();
    const qint64 entRows = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMPENT")).asInt();

    // The baseline writes the same rows under other employee numbers.
    db::Query ent(db, QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], "
                                     "AENTITLE, AVAIL, NPL, FORFEIT) VALUES (:E, '2024', :C, :F, 0, 0, 0, 0, 0, 0)"));
    db::Query month(db, QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], "
                                       "ENTITLE_DAY, TXTOTAL, TXBF, TXENTITLE, TXTAKE, TXBALANCE, [DESC], START_DATE, "
                                       "END_DATE) VALUES ('2024', :E, :C, '2024', :M, :D, :T, 0, :T, 0, :T, :X, :S, :N)"));
    const QStringList codes = {QStringLiteral("ANNU"), QStringLiteral("SICK"), QStringLiteral("HOSP")};
    t.restart();
    for (int i = 0; i < n; ++i) {
        const QString e = QStringLiteral("B") + entBenchEmp(i);
        db::Transaction tx(db);
        for (const QString& c : codes) {
            const Money full = Money::fromUnits(14);
            ent.bind(QStringLiteral("E"), e).bind(QStringLiteral("C"), c).bind(QStringLiteral("F"), full);
            ent.exec();
            for (int m = 1; m <= 12; ++m) {
                const QDate s(2024, m, 1);
                month.bind(QStringLiteral("E"), e).bind(QStringLiteral("C"), c);
                month.bind(QStringLiteral("M"), QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
                month.bind(QStringLiteral("D"), Money::fromRaw(11667)).bind(QStringLiteral("T"), Money::fromRaw(11667 * m));
                month.bind(QStringLiteral("X"), s.toString(QStringLiteral("MMM/yyyy")));
                month.bind(QStringLiteral("S"), s).bind(QStringLiteral("N"), s.addMonths(1).addDays(-1));
                month.exec();
            }
        }
        tx.commit();
    }
    const double plainRate = n / (t.nsecsElapsed() / 1e9);
    std::printf("%s: %d employees' ANNU, SICK and HOSP recomputed through the entitlement engine, one transaction "
                "each: %.0f employees/s (%lld EMPENT and %lld EMP_LVTX rows, %.1f round trips an employee); plain "
                "prepared inserts of 3 EMPENT and 36 EMP_LVTX rows an employee, one transaction each: %.0f "
                "employees/s; the engine costs %.2fx\n",
                name, n, engineRate, entRows, ledgerRows, tripsPerEmployee, plainRate,
                engineRate > 0 ? plainRate / engineRate : 0.0);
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
    QTemporaryDir dir;
    runEntitlementBench(db::Engine::SQLite, dir, QString(), n);
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg.isEmpty())
        std::printf("PostgreSQL: skipped (VELTO_TEST_PG not set)\n");
    else
        runEntitlementBench(db::Engine::PostgreSQL, dir, pg, n);
    return 0;
}
