// A monthly pay run of generated companies of 1,000 and 10,000 employees on
// SQLite and, when VELTO_TEST_PG names a cluster, on PostgreSQL, with the
// program's own step set, in two workloads: "plain" (monthly salaries,
// three recurring items and a working calendar; the run's CPF and SDF as
// every run computes them) and "formulas" (the same with two formula items,
// which make the run compute every employee a second time, and a self-help
// fund). Beside each figure a baseline measured in the same run: the rows
// the run writes (pay header, item rows, year-to-date row, audit line),
// written by plain prepared INSERTs, one transaction per employee.

#include "pay_company.h"
#include "payrun/program_steps.h"
#include "bench_target.h"
#include "platform/db/database.h"
#include "dbupgrade/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace velto;

namespace {

QStringList generate(test::PayCompany& co, db::Database& db, int n, bool formulas)
{
    QStringList codes;
    {
        db::Transaction t(db);
        for (int i = 0; i < n; ++i) {
            test::FixtureEmployee e;
            e.code = QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
            e.salary = Money::fromUnits(2000 + i % 3000);
            e.hired = QDate(2020, 1, 2).addDays(i % 700);
            e.items = {{QStringLiteral("TRANS"), Money::fromUnits(150)},
                       {QStringLiteral("MEAL"), Money::fromUnits(60)},
                       {QStringLiteral("UNION"), Money::fromUnits(-12)}};
            if (formulas)
                e.items += {{QStringLiteral("FBONUS"), Money::fromUnits(1)}, {QStringLiteral("FMEAL"), Money::fromUnits(1)}};
            co.addEmployee(e, false);
            codes << e.code;
        }
        t.commit();
    }
    co.addCalendar(codes, QDate(2026, 3, 1), QDate(2026, 4, 30));
    // Everyone is paid into one bank account.
    db::Query::run(db, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_CODE, BANK_AC_NO, CYCLE, PERCENT) "
                                      "SELECT EMP_NO, 'DBS', '7171', EMP_NO, 'E', 100 FROM EMPLOYEE"));
    // Citizens of 35 to 45, in the second workload paying the self-help fund.
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET DOB=:D"), {{QStringLiteral("D"), QDate(1985, 6, 1)}});
    if (!formulas)
        return codes;
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET RFUND_CODE1='CDAC'"));
    db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, IS_FUND) VALUES ('2026', 'CDAC', 'N')"));
    // Two formula items: 5 % of the basic, and twice the meal allowance.
    db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                                      "VALUES ('2026', 'FBONUS', 'FBONUS', 'O', 'F', 'A01 * 5 / 100'), "
                                      "('2026', 'FMEAL', 'FMEAL', 'O', 'F', '<MEAL> * 2')"));
    db::Query::run(db, QStringLiteral("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX')"));
    co.addCdacRates();
    return codes;
}

double runThroughDriver(db::Database& db, const QStringList& codes, bool formulas)
{
    payrun::PayRunSession session;
    session.userId = QStringLiteral("BENCH");
    session.sessionYear = session.leaveYear = QStringLiteral("2026");
    payrun::PayRunOptions o;
    o.period = QStringLiteral("202604");
    o.runCode = QStringLiteral("E");
    o.runYear = 2026;
    o.processDescription = QStringLiteral(" - [Process :  ]");
    o.employeeCodes = codes;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QElapsedTimer t;
    t.start();
    payrun::ProgramPayRunSteps steps(db, prompt);
    const payrun::PayRunResult r = runPayroll(db, session, o, steps.steps(), prompt, progress);
    const double seconds = t.nsecsElapsed() / 1e9;
    // The figure counts only if the formulas ran: the first employee earns
    // 2,000.00, so 100.00 and 120.00.
    const Money bonus = db::Query::scalar(db, QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='FBONUS' "
                                                             "AND PERIOD='202604' AND CYCLE='E'"),
                                          {{QStringLiteral("E"), codes.first()}}).asMoney();
    const Money meal = db::Query::scalar(db, QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='FMEAL' "
                                                            "AND PERIOD='202604' AND CYCLE='E'"),
                                         {{QStringLiteral("E"), codes.first()}}).asMoney();
    if (formulas && (bonus != Money::fromUnits(100) || meal != Money::fromUnits(120)))
        std::printf("  (formula items not computed as expected: %s and %s)\n", qPrintable(bonus.toString(2)),
                    qPrintable(meal.toString(2)));
    if (r.processed != codes.size())
        std::printf("  (processed %d of %lld, failed %d%s%s)\n", r.processed, (long long)codes.size(), r.failed,
                    r.failures.isEmpty() ? "" : ": ", r.failures.isEmpty() ? "" : qPrintable(r.failures.first().message));
    return r.processed / seconds;
}

double runPlainBaseline(db::Database& db, const QStringList& codes, bool formulas)
{
    db::Query header(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE, PAYDAY, BASIC, "
                                        "GROSS_WAGE, NETT_WAGE, CPFEMPEE, CPFEMPER, SDF, BANKAMT) "
                                        "VALUES ('202604', 'B', :E, :D, :H, 22, :A1, :A2, :A3, :A4, :A5, :A6, :A7)"));
    db::Query item(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                      "VALUES ('202604', 'B', :E, :C, 0, :A)"));
    db::Query ytd(db, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF, CPFOWWAGE, "
                                     "GROSSWAGE) VALUES (:E, '202604', 'B', :A1, :A2, :A3, :A4)"));
    db::Query audit(db, QStringLiteral("INSERT INTO AUDITDET (USERID, PERIOD, CYCLE, OPERATION, EMPCODE, DATE, TIME) "
                                       "VALUES ('PLAIN', '202604', 'B', 'Pay record Processed', :E, :D, :T)"));
    const Money amount = Money::fromCents(123456);
    QElapsedTimer t;
    t.start();
    for (const QString& code : codes) {
        db::Transaction tx(db);
        header.bind(QStringLiteral("E"), code).bind(QStringLiteral("D"), Money::fromCents(11538))
            .bind(QStringLiteral("H"), Money::fromCents(1731));
        for (int i = 1; i <= 7; ++i)
            header.bind(QStringLiteral("A%1").arg(i), amount);
        header.exec();
        static const char* const kItems[] = {"TRANS", "MEAL", "UNION", "FBONUS", "FMEAL", "CDAC"};
        for (int i = 0; i < (formulas ? 6 : 3); ++i) {
            const char* c = kItems[i];
            item.bind(QStringLiteral("E"), code).bind(QStringLiteral("C"), QString::fromLatin1(c)).bind(QStringLiteral("A"), amount);
            item.exec();
        }
        ytd.bind(QStringLiteral("E"), code);
        for (int i = 1; i <= 4; ++i)
            ytd.bind(QStringLiteral("A%1").arg(i), amount);
        ytd.exec();
        audit.bind(QStringLiteral("E"), code).bind(QStringLiteral("D"), QDate(2026, 4, 30)).bind(QStringLiteral("T"), QTime(12, 0));
        audit.exec();
        tx.commit();
    }
    return codes.size() / (t.nsecsElapsed() / 1e9);
}

void run(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, const QList<int>& sizes)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    for (const bool formulas : {false, true}) {
        for (int n : sizes) {
            bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("payrun_%1.db").arg(n)), pgConf,
                                                   QStringLiteral("payrun_bench_%1").arg(n));
            test::registerPayRunTables();
            statutory::registerTables();
            dbupgrade::registerTables();
            db::createMissingTables(*target.db);
            test::PayCompany co(*target.db, 2026);
            const QStringList codes = generate(co, *target.db, n, formulas);
            // A company's tables have their planner statistics (the server
            // gathers them as the rows come); the generated rows are new.
            if (engine == db::Engine::PostgreSQL)
                target.db->execScript(QStringLiteral("ANALYZE"));
            const double driver = runThroughDriver(*target.db, codes, formulas);
            const double plain = runPlainBaseline(*target.db, codes, formulas);
            std::printf("%s, %s: monthly run of %d employees: %.0f employees/s (plain prepared inserts of the same rows "
                        "%.0f/s, ratio %.2f)\n",
                        name, formulas ? "formulas" : "plain", n, driver, plain, driver / plain);
            target.db.reset();
            target.drop();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Company sizes may be given on the command line ("payrun_bench 1000").
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (const int n = QString::fromLocal8Bit(argv[i]).toInt(); n > 0)
            sizes << n;
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTemporaryDir dir;
    run(db::Engine::SQLite, dir, QString(), sizes);
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg.isEmpty())
        std::printf("PostgreSQL: not run (VELTO_TEST_PG not set)\n");
    else
        run(db::Engine::PostgreSQL, dir, pg, sizes);
    return 0;
}
