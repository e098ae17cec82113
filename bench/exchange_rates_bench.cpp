// Looking up the exchange rate of N foreign-paid employees for a run
// through the run's exchange-rate service (one prepared statement, the
// employee's row before the company's), on SQLite and (when VELTO_TEST_PG
// names a cluster) PostgreSQL. Beside it: a plain baseline that reads the
// employee's row and, when there is none, the company row with two
// prepared statements. The table holds two years of rates of five
// currencies for both month runs, a third of the employees with rates of
// their own.

#include "bench_timing.h"
#include "bench_target.h"
#include "payengine/exchange_rates.h"
#include "payrun/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;
using namespace velto::payrun;

namespace {

const int kEmployees = bench::sized(10000, 40);
const char* const kCurrencies[] = {"USD", "EUR", "JPY", "GBP", "MYR"};

QString empNo(int i) { return QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')); }
QString currencyOf(int i) { return QLatin1String(kCurrencies[i % 5]); }

void createSchema(db::Database& d)
{
    d.createTable(*db::Catalogue::instance().find(QStringLiteral("EXRATE")));
    db::Query ins(d, QStringLiteral("INSERT INTO EXRATE (CURR, EXCODE, PERIOD, CYCLE, EMP_NO, EX_RATE) "
                                    "VALUES (:C, 'SGD', :P, :Y, :E, :R)"));
    d.begin();
    for (int year : {2023, 2024})
        for (int month = 1; month <= 12; ++month) {
            const QString period = QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
            for (const char* cycle : {"M", "E"}) {
                for (const char* c : kCurrencies) {
                    ins.bind(QStringLiteral("C"), QLatin1String(c)).bind(QStringLiteral("P"), period);
                    ins.bind(QStringLiteral("Y"), QLatin1String(cycle)).bind(QStringLiteral("E"), QStringLiteral("NONE"));
                    ins.bind(QStringLiteral("R"), 1.3 + month / 100.0);
                    ins.exec();
                }
                for (int i = 0; i < kEmployees; i += 3) {
                    ins.bind(QStringLiteral("C"), currencyOf(i)).bind(QStringLiteral("P"), period);
                    ins.bind(QStringLiteral("Y"), QLatin1String(cycle)).bind(QStringLiteral("E"), empNo(i));
                    ins.bind(QStringLiteral("R"), 1.2 + i / 100000.0);
                    ins.exec();
                }
            }
        }
    d.commit();
    d.execScript(QStringLiteral("ANALYZE"));
}

double throughService(db::Database& d, double* sum)
{
    ExchangeRates rates(d);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kEmployees; ++i)
        *sum += rates.Find(currencyOf(i), QStringLiteral("SGD"), QStringLiteral("202405"), QStringLiteral("E"), empNo(i)).rate.value_or(0);
    return kEmployees / (t.nsecsElapsed() / 1e9);
}

double plain(db::Database& d, double* sum)
{
    db::Query own(d, QStringLiteral("SELECT EX_RATE FROM EXRATE WHERE CURR=:C AND EXCODE='SGD' AND PERIOD='202405' "
                                    "AND CYCLE='E' AND EMP_NO=:E"));
    db::Query company(d, QStringLiteral("SELECT EX_RATE FROM EXRATE WHERE CURR=:C AND EXCODE='SGD' AND PERIOD='202405' "
                                        "AND CYCLE='E' AND EMP_NO='NONE'"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kEmployees; ++i) {
        own.bind(QStringLiteral("C"), currencyOf(i)).bind(QStringLiteral("E"), empNo(i));
        own.open();
        if (!own.eof()) {
            *sum += own.dbl(QStringLiteral("EX_RATE"));
        } else {
            company.bind(QStringLiteral("C"), currencyOf(i));
            company.open();
            if (!company.eof())
                *sum += company.dbl(QStringLiteral("EX_RATE"));
            company.close();
        }
        own.close();
    }
    return kEmployees / (t.nsecsElapsed() / 1e9);
}

void run(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("rates.db")), pgConf, QStringLiteral("exrate_bench"));
    createSchema(*target.db);
    double ours = 0, base = 0;
    const double service = throughService(*target.db, &ours);
    const double baseline = plain(*target.db, &base);
    target.db.reset();
    target.drop();
    // The two sums agree when both took the same rows.
    std::printf("%s: exchange rates of %d employees: %.0f lookups/s (plain two-statement baseline %.0f/s, ratio %.2f)%s\n",
                name, kEmployees, service, baseline, service / baseline, qFuzzyCompare(ours, base) ? "" : " RATES DIFFER");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    payrun::registerTables();
    QTemporaryDir dir;
    run(db::Engine::SQLite, dir, QString());
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (!pg.isEmpty())
        run(db::Engine::PostgreSQL, dir, pg);
    return 0;
}
