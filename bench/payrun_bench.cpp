// A monthly pay run of generated companies of 1,000 and 10,000 employees
// (monthly salaries, three recurring items each, a working calendar), on
// SQLite and, when VELTO_TEST_PG names a cluster, on PostgreSQL. Beside each
// figure a baseline measured in the same run: the rows the run writes (pay
// header with rates and pay days, error-log line, audit line), written by
// plain prepared INSERTs, one transaction per employee.
//
// The steps of the sequence run through the step interfaces; the recurring
// items, the item passes and the assembly are not built yet, so their
// calls write nothing here and the figure is the driver's own work: the
// set-up read once, the employee context, the skip rules, the basic pay,
// the header rates and the per-employee transaction.

#include "pay_company.h"
#include "payrun/pay_run.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace velto;

namespace {

// Steps not built yet: every call is a no-op.
class NotYetBuilt : public payrun::RecurringItemSteps, public payrun::ItemSteps {
public:
    bool PostRecurringAllowances(payrun::PayComputation&, bool) override { return false; }
    void RecomputeVariableItems(payrun::PayComputation&) override {}
    bool ResetComputedAllowanceRows(payrun::PayComputation&) override { return false; }
    void AllowanceAmount(payrun::PayComputation&) override {}
    void ProcessBonusRunItems(payrun::PayComputation&, const QString&) override {}
    void ProcessSpecialRunItems(payrun::PayComputation&, const QString&) override {}
    void ComputeRateBases(payrun::PayComputation&, const QString&) override {}
    void PostLoanRepayments(payrun::PayComputation&) override {}
    void AssemblePayRecord(payrun::PayComputation&, const QString&) override {}
};

db::ConnectionSettings pgSettings(const QString& conf)
{
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    for (const QString& part : conf.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        const QString k = part.left(eq), v = part.mid(eq + 1);
        if (k == QLatin1String("host")) s.host = v;
        else if (k == QLatin1String("port")) s.port = v.toInt();
        else if (k == QLatin1String("user")) s.user = v;
        else if (k == QLatin1String("password")) s.password = v;
        else if (k == QLatin1String("dbname")) s.database = v;
    }
    return s;
}

struct Target {
    std::unique_ptr<db::Database> db;
    std::function<void()> drop;
};

Target open(db::Engine engine, const QString& sqlitePath, const QString& pgConf, const QString& schema)
{
    if (engine == db::Engine::SQLite) {
        QFile::remove(sqlitePath);
        return {db::Database::openSqlite(sqlitePath), [] {}};
    }
    db::ConnectionSettings s = pgSettings(pgConf);
    {
        db::Database admin(s);
        admin.execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1").arg(schema));
    }
    db::ConnectionSettings inSchema = s;
    inSchema.schema = schema;
    Target t;
    t.db = std::make_unique<db::Database>(inSchema);
    t.drop = [s, schema] {
        db::Database admin(s);
        admin.execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    };
    return t;
}

QStringList generate(test::PayCompany& co, db::Database& db, int n)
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
            co.addEmployee(e, false);
            codes << e.code;
        }
        t.commit();
    }
    co.addCalendar(codes, QDate(2026, 3, 1), QDate(2026, 4, 30));
    return codes;
}

double runThroughDriver(db::Database& db, const QStringList& codes)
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
    NotYetBuilt notYet;
    payrun::LaterSteps later;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QElapsedTimer t;
    t.start();
    const payrun::PayRunResult r = runPayroll(db, session, o, {notYet, notYet, later}, prompt, progress);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (r.processed != codes.size())
        std::printf("  (processed %d of %lld, failed %d)\n", r.processed, (long long)codes.size(), r.failed);
    return r.processed / seconds;
}

double runPlainBaseline(db::Database& db, const QStringList& codes)
{
    db::Query header(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, DAILY_RATE, HOURLY_RATE, PAYDAY) "
                                        "VALUES ('202604', 'B', :E, :D, :H, 22)"));
    db::Query log(db, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('PLAIN', :M)"));
    db::Query audit(db, QStringLiteral("INSERT INTO AUDITDET (USERID, PERIOD, CYCLE, OPERATION, EMPCODE, DATE, TIME) "
                                       "VALUES ('PLAIN', '202604', 'B', 'Pay record Processed', :E, :D, :T)"));
    QElapsedTimer t;
    t.start();
    for (const QString& code : codes) {
        db::Transaction tx(db);
        header.bind(QStringLiteral("E"), code).bind(QStringLiteral("D"), Money::fromCents(11538))
            .bind(QStringLiteral("H"), Money::fromCents(1731));
        header.exec();
        log.bind(QStringLiteral("M"), QStringLiteral("Employee# ") + code + QStringLiteral(" Unable to locate YTDEMPL record!."));
        log.exec();
        audit.bind(QStringLiteral("E"), code).bind(QStringLiteral("D"), QDate(2026, 4, 30)).bind(QStringLiteral("T"), QTime(12, 0));
        audit.exec();
        tx.commit();
    }
    return codes.size() / (t.nsecsElapsed() / 1e9);
}

void run(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, const QList<int>& sizes)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    for (int n : sizes) {
        Target target = open(engine, dir.filePath(QStringLiteral("payrun_%1.db").arg(n)), pgConf,
                             QStringLiteral("payrun_bench_%1").arg(n));
        test::PayCompany co(*target.db, 2026);
        const QStringList codes = generate(co, *target.db, n);
        const double driver = runThroughDriver(*target.db, codes);
        const double plain = runPlainBaseline(*target.db, codes);
        std::printf("%s: monthly run of %d employees: %.0f employees/s (plain prepared inserts of the same rows %.0f/s, "
                    "ratio %.2f)\n",
                    name, n, driver, plain, driver / plain);
        target.db.reset();
        target.drop();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Steps not built yet (recurring items, item passes, assembly) write nothing in this run.\n");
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
