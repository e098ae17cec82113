// Posting the recurring allowances and deductions of N employees (three
// items each) into a monthly run through the recurring-item service, on
// SQLite and (when VELTO_TEST_PG names a cluster) PostgreSQL, once into an
// empty run and once as a rerun over the items written. Beside it: a plain
// baseline that writes the same rows through one prepared INSERT, with the
// same transaction per employee. The tables start with a year of items.

#include "bench_company.h"
#include "bench_timing.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "payengine/recurring_items.h"
#include "bench_target.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace velto;
using namespace velto::payrun;

namespace {

const int kEmployees = bench::sized(10000, 40);

QString empNo(int i) { return QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')); }

void createSchema(db::Database& d)
{
    bench::createCompany(d, 2024);
    db::Query ins(d, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, ID, AMT, IS_PAY_MONTHLY) VALUES (:E, :C, :I, :A, 'T')"));
    d.begin();
    int id = 0;
    for (int i = 0; i < kEmployees; ++i)
        for (const char* code : {"TRANS", "MEAL", "UNION"}) {
            ins.bind(QStringLiteral("E"), empNo(i)).bind(QStringLiteral("C"), QLatin1String(code)).bind(QStringLiteral("I"), ++id);
            ins.bind(QStringLiteral("A"), Money::fromCents(10000 + i % 997));
            ins.exec();
        }
    d.commit();
    // A company has history: the items of the year before, with the
    // statistics the server keeps on them (without them a server plans a
    // new period's lookups as if the period had no rows).
    db::Query hist(d, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                     "SELECT :P, 'E', EMP_NO, ALLOW_CODE, ID, AMT FROM EMP_ALW"));
    for (int month = 1; month <= 12; ++month) {
        hist.bind(QStringLiteral("P"), QStringLiteral("2023%1").arg(month, 2, 10, QLatin1Char('0')));
        hist.exec();
    }
    d.execScript(QStringLiteral("ANALYZE"));
}

double postThroughService(db::Database& d)
{
    RecurringItemPoster poster(d, nullptr);
    RecurringRun run;
    run.period = QStringLiteral("202405");
    run.runCode = QStringLiteral("E");
    run.runStartDate = QDate(2024, 5, 1);
    run.runMidDate = QDate(2024, 5, 15);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kEmployees; ++i) {
        d.begin();
        poster.PostRecurringAllowances(run, {empNo(i), {}, QStringLiteral("F")}, false);
        d.commit();
    }
    return kEmployees / (t.nsecsElapsed() / 1e9);
}

double postPlain(db::Database& d)
{
    db::Query read(d, QStringLiteral("SELECT ALLOW_CODE, ID, AMT FROM EMP_ALW WHERE EMP_NO=:E ORDER BY RID"));
    db::Query ins(d, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                    "VALUES ('202405', 'E', :E, :C, :N, :A)"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kEmployees; ++i) {
        d.begin();
        read.bind(QStringLiteral("E"), empNo(i));
        for (read.open(); !read.eof(); read.next()) {
            ins.bind(QStringLiteral("E"), empNo(i)).bind(QStringLiteral("C"), read.text(QStringLiteral("ALLOW_CODE")));
            ins.bind(QStringLiteral("N"), read.integer(QStringLiteral("ID"))).bind(QStringLiteral("A"), read.money(QStringLiteral("AMT")));
            ins.exec();
        }
        read.close();
        d.commit();
    }
    return kEmployees / (t.nsecsElapsed() / 1e9);
}

void run(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target ours = bench::openTarget(engine, dir.filePath(QStringLiteral("service.db")), pgConf, QStringLiteral("recurring_bench_a"));
    createSchema(*ours.db);
    const double first = postThroughService(*ours.db);
    const double rerun = postThroughService(*ours.db);
    ours.db.reset();
    ours.drop();

    bench::Target plain = bench::openTarget(engine, dir.filePath(QStringLiteral("plain.db")), pgConf, QStringLiteral("recurring_bench_b"));
    createSchema(*plain.db);
    const double base = postPlain(*plain.db);
    plain.db.reset();
    plain.drop();

    std::printf("%s: recurring items of %d employees (3 each): %.0f employees/s, rerun %.0f/s "
                "(plain read + insert baseline %.0f/s, ratio %.2f)\n",
                name, kEmployees, first, rerun, base, first / base);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    employee::registerTables();
    payengine::registerTables();
    QTemporaryDir dir;
    run(db::Engine::SQLite, dir, QString());
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (!pg.isEmpty())
        run(db::Engine::PostgreSQL, dir, pg);
    return 0;
}
