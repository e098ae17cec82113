// A monthly pay run (and, beside the plain one, a bonus run of the same
// employees and up to 1,000 one-record recalculations as the pay-record
// editor makes them) of generated companies of 1,000 and 10,000 employees on
// SQLite and, when VELTO_TEST_PG names a cluster, on PostgreSQL, with the
// program's own step set, in two workloads: "plain" (monthly salaries,
// three recurring items and a working calendar; the run's CPF and SDF as
// every run computes them) and "formulas" (the same with two formula items,
// which make the run compute every employee a second time, and a self-help
// fund), and "time and leave" (the plain workload with two overtime types,
// a shift and a rest day worked by everyone, a day of no-pay leave for every
// tenth employee, the transport allowance prorated and a back-dated
// increment for every twentieth), printed beside the plain run's rate of
// the same size. Beside each figure a baseline measured in the same run: the very
// rows the run left in the company (every table, read back after the run
// and taken out again), written the fastest plain way (on SQLite by
// sqlite3 itself on a connection of its own, multi-row inserts table by
// table in one transaction; on PostgreSQL prepared multi-row inserts of
// the same rows, pipelined by libpq, on one connection and on as many as the run used),
// with the updates of the input rows the time-and-leave run rates in place
// (its overtime, shift, rest-day and no-pay rows) as prepared updates by
// RID. The run's updates of rows it wrote itself and its work rows are not
// in the baseline: they are what the run costs beyond its rows. The bonus
// run is measured beside the monthly run's rate, and on one PostgreSQL
// connection with its round trips an employee beside the monthly run's.

#include "april_run.h"
#include "pay_run_company.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "payrun/run_workers.h"
#include "payrun/tables.h"
#include "bench_target.h"
#include "written_rows.h"
#include "platform/db/database.h"
#include "platform/db/value.h"
#include "dbupgrade/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/memory_tuning.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

using namespace velto;

using bench::Baseline;
using bench::WrittenTable;
using bench::highestRids;
using bench::runLibpqBaseline;
using bench::runRawSqliteBaseline;
using bench::takeWrittenRows;

namespace {

enum class Workload { Plain, Formulas, TimeAndLeave };

const char* workloadName(Workload w)
{
    return w == Workload::Plain ? "plain" : w == Workload::Formulas ? "formulas" : "time and leave";
}

// Overtime, shift, rest day, no-pay leave, proration and back pay on top of
// the plain company.
void addTimeAndLeave(db::Database& db, const QStringList& codes)
{
    db::Transaction t(db);
    db::Query::run(db, QStringLiteral("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, OT_RATE, OT_STATUS, IS_FUND) VALUES "
                                      "('2026', 1, 'OT 1.5', 1.5, '', 'O'), ('2026', 2, 'OT 2.0', 2, '', 'O')"));
    // The OT rate basis of both types: salary plus the OT allowances, no cap.
    db::Query::run(db, QStringLiteral("INSERT INTO OTCEILING (CODE, OTTYPE, OT_CEILING_BASIC) VALUES ('', '1', '0'), ('', '2', '0')"));
    db::Query::run(db, QStringLiteral("INSERT INTO PPARA_SF ([YEAR], SHIFT_STATUS, SHIFT_DESC, RATE, IS_FUND) "
                                      "VALUES ('2026', 1, 'NIGHT', 12.5, 'O')"));
    db::Query::run(db, QStringLiteral("INSERT INTO PPARA_RD ([YEAR], RD_STATUS, RESTDAY_TYPE, RESTDAY_DESC, RESTDAY_FUND, "
                                      "RESTDAY_RATE_TYPE, FACTOR) VALUES ('2026', 1, 'RD', 'Rest day', 'O', 'C', 1.5)"));
    db::Query::run(db, QStringLiteral("INSERT INTO PPARA_PR (PRORATE_CODE, IS_NPL) VALUES ('TRANS', 'T')"));
    const QString run = QStringLiteral("SELECT '202604', 'E', EMP_NO, ");
    db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) ") + run
                           + QStringLiteral("1, 6.5 FROM EMPLOYEE"));
    db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) ") + run
                           + QStringLiteral("2, 3 FROM EMPLOYEE"));
    db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) ") + run
                           + QStringLiteral("1, 4 FROM EMPLOYEE"));
    db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, FREQUENCY) ") + run
                           + QStringLiteral("'RD', 1 FROM EMPLOYEE"));
    db::Query npl(db, QStringLiteral("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) "
                                     "VALUES ('202604', 'E', :E, 'NPL Day-C', 1)"));
    db::Query back(db, QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                                      "INCREMENT_AMT, NEW_SALARY, PERCENT) VALUES (:E, :EFF, :PRO, 'INC', :OLD, 150, :NEW, 100)"));
    for (int i = 0; i < codes.size(); ++i) {
        if (i % 10 == 0) {
            npl.bind(QStringLiteral("E"), codes[i]);
            npl.exec();
        }
        if (i % 20 == 0) {
            back.bind(QStringLiteral("E"), codes[i]).bind(QStringLiteral("EFF"), QDate(2026, 4, 1));
            back.bind(QStringLiteral("PRO"), QDate(2026, 2, 16));
            // The salaries generate() gives.
            const Money salary = Money::fromUnits(2000 + i % 3000);
            back.bind(QStringLiteral("OLD"), salary).bind(QStringLiteral("NEW"), salary + Money::fromUnits(150));
            back.exec();
        }
    }
    t.commit();
}

QStringList generate(bench::PayRunCompany& co, db::Database& db, int n, Workload workload)
{
    const bool formulas = workload == Workload::Formulas;
    QStringList codes;
    {
        db::Transaction t(db);
        for (int i = 0; i < n; ++i) {
            bench::PayEmployee e;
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
    // From January: the back pay of the third workload walks February.
    co.addCalendar(codes, QDate(2026, workload == Workload::TimeAndLeave ? 1 : 3, 1), QDate(2026, 4, 30));
    // Everyone is paid into one bank account.
    db::Query::run(db, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_CODE, BANK_AC_NO, CYCLE, PERCENT) "
                                      "SELECT EMP_NO, 'DBS', '7171', EMP_NO, 'E', 100 FROM EMPLOYEE"));
    // Citizens of 35 to 45, in the second workload paying the self-help fund.
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET DOB=:D"), {{QStringLiteral("D"), QDate(1985, 6, 1)}});
    if (workload == Workload::TimeAndLeave)
        addTimeAndLeave(db, codes);
    if (!formulas)
        return codes;
    // The fund's pay item and bands are creation's.
    db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET RFUND_CODE1='CDAC'"));
    // Two formula items: 5 % of the basic, and twice the meal allowance.
    db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, FORMULA_CODE, ACTUAL_FORMULA) "
                                      "VALUES ('2026', 'FBONUS', 'FBONUS', 'O', 'F', 'A01 * 5 / 100'), "
                                      "('2026', 'FMEAL', 'FMEAL', 'O', 'F', '<MEAL> * 2')"));
    db::Query::run(db, QStringLiteral("INSERT INTO FORMULA (FIELD, FIELDTABLE, [TABLE]) VALUES ('#A01', 'BASIC', 'P_HTRX')"));
    return codes;
}

// A bonus run of the same employees in its own cycle: a month's salary
// prorated by the service months of January to April, as a separate bonus.
double bonusRunThroughDriver(db::Database& db, const QStringList& codes, int workers)
{
    db::Query::run(db, QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, IS_FUND) VALUES ('2026', 'BONUS', 'A')"));
    const payrun::PayRunSession session = bench::aprilSession();
    payrun::PayRunOptions o = bench::aprilOptions(codes);
    o.runCode = QStringLiteral("B");
    o.kind = QStringLiteral("BONUS");
    o.processDescription = QStringLiteral(" - [Process : BONUS ]");
    o.workers = workers;
    o.bonus.definition.code = QStringLiteral("BONUS");
    o.bonus.definition.year = 2026;
    o.bonus.definition.month = 4;
    o.bonus.definition.factor = Money::fromUnits(1);
    o.bonus.definition.bonusPayment = 1;
    o.bonus.definition.rounding = 1;
    o.bonus.periodMode = QStringLiteral("By Calendar ");
    o.bonus.calcMethod = QStringLiteral("Service Month");
    o.bonus.cutOff = 15;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const quint64 exchangesBefore = db.roundTrips();
    QElapsedTimer t;
    t.start();
    payrun::ProgramPayRunSteps steps(db, prompt);
    const payrun::PayRunResult r = runPayroll(db, session, o, steps.steps(), prompt, progress);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (db.engine() == db::Engine::PostgreSQL && workers == 1)
        std::printf("  bonus run round trips: %.2f an employee\n", double(db.roundTrips() - exchangesBefore) / codes.size());
    // The figure counts only if the bonus was paid: the first employee earns
    // 2,000.00 and served the four months of the window, 4 of 12 months.
    const Money bonus = db::Query::scalar(db, QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='BONUS' "
                                                             "AND PERIOD='202604' AND CYCLE='B'"),
                                          {{QStringLiteral("E"), codes.first()}}).asMoney();
    if (bonus != Money::fromCents(66667))
        std::printf("  (bonus not computed as expected: %s)\n", qPrintable(bonus.toString(2)));
    if (r.processed != codes.size())
        std::printf("  (bonus run processed %d of %lld, failed %d%s%s)\n", r.processed, (long long)codes.size(), r.failed,
                    r.failures.isEmpty() ? "" : ": ", r.failures.isEmpty() ? "" : qPrintable(r.failures.first().message));
    return r.processed / seconds;
}

// Connections of the run on PostgreSQL (--workers N), the computing threads
// of a run on SQLite (--workers N, else the program's default),
// and whether the baseline is left out (--run-only: the run's own memory).
struct BenchRunChoice {
    int workers = 1;
    bool workersGiven = false;
    bool runOnly = false;
    bool pgOnly = false;
    bool skipFormulas = false;
    bool plainOnly = false;   // the plain monthly run and its baseline alone (for a profiler)
    bool formulasOnly = false; // the full workload's monthly run and its baseline alone
    bool timeAndLeaveOnly = false; // the time-and-leave run and its baseline, beside the plain run alone
};

// The processor time the program has used so far, on every thread, in
// seconds (the database server's not included).
double processorSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double runThroughDriver(db::Database& db, const QStringList& codes, bool formulas, int workers)
{
    const payrun::PayRunSession session = bench::aprilSession();
    payrun::PayRunOptions o = bench::aprilOptions(codes);
    o.processDescription = QStringLiteral(" - [Process :  ]");
    o.workers = workers;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    const quint64 exchangesBefore = db.roundTrips();
    const double processorBefore = processorSeconds();
    QElapsedTimer t;
    t.start();
    payrun::ProgramPayRunSteps steps(db, prompt);
    const payrun::PayRunResult r = runPayroll(db, session, o, steps.steps(), prompt, progress);
    const double seconds = t.nsecsElapsed() / 1e9;
    // The work apart from the waits: a run's start and end wait on its
    // workers' first and last employees, which the employees a second of a
    // short run carry and its processor time does not.
    std::printf("  processor time: %.3f ms an employee, all the program's threads (%.0f %% of the wall time on %d)\n",
                (processorSeconds() - processorBefore) * 1e3 / std::max<qsizetype>(1, codes.size()),
                100.0 * (processorSeconds() - processorBefore) / seconds, workers);
    // On one connection every exchange with the server is the run's own.
    if (db.engine() == db::Engine::PostgreSQL && workers == 1)
        std::printf("  round trips: %.2f an employee\n", double(db.roundTrips() - exchangesBefore) / codes.size());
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

// Recalculates the first records (up to 1,000) of the month's run one at a
// time, as the pay-record editor does: records a second.
double recalculationsThroughDriver(db::Database& db, const QStringList& codes)
{
    const payrun::PayRunSession session = bench::aprilSession();
    const payrun::PayRunOptions o = bench::aprilOptions({});
    ui::ScriptedPrompt prompt;
    payrun::ProgramPayRunSteps steps(db, prompt);
    payrun::PayRecordRecalculation recalculation(db, session, o, steps.steps(), prompt);
    const QStringList some = codes.mid(0, 1000);
    int done = 0;
    QElapsedTimer t;
    t.start();
    for (const QString& code : some)
        done += recalculation.RecalculateEmployee(code) ? 1 : 0;
    const double seconds = t.nsecsElapsed() / 1e9;
    if (done != some.size())
        std::printf("  (recalculated %d of %lld records)\n", done, (long long)some.size());
    return done / seconds;
}

// The floor of a batch over pay records already written (the one-record
// recalculations, the bonus run): the rows it added since `before` and the
// rows it changed in the tables imaged before it, taken out and written
// again the plainest fast way (sqlite3 multi-row inserts and updates by RID
// on SQLite, libpq multi-row inserts and updates on one connection on
// PostgreSQL). Rate: `employees` a second.
Baseline batchFloor(db::Database& db, const QString& pgConf, const QString& schema, const QStringList& employees,
                    const bench::RowMarks& before, const QList<bench::TableImage>& images)
{
    QList<WrittenTable> rows = takeWrittenRows(db, before);
    for (const bench::TableImage& image : images)
        if (WrittenTable changed = bench::takeChangedRows(db, image); !changed.rows.isEmpty())
            rows << changed;
    return db.engine() == db::Engine::SQLite ? runRawSqliteBaseline(db.settings().path, employees, rows)
                                             : runLibpqBaseline(pgConf, schema, employees, rows, 1);
}

// The images of the tables a monthly run wrote, before a batch changes
// their rows.
QList<bench::TableImage> payTableImages(db::Database& db, const QList<WrittenTable>& written)
{
    QList<bench::TableImage> images;
    for (const WrittenTable& w : written)
        if (!w.update)
            images << bench::tableImage(db, w.name);
    return images;
}

// The time-and-leave work of the run's first employees, as a check that the
// figure counts it: their overtime, shift, rest-day and no-pay amounts and
// the back pay of the first.
void checkTimeAndLeave(db::Database& db, const QStringList& codes)
{
    const auto sum = [&](const char* sql, int employee = 0) {
        return db::Query::scalar(db, QString::fromLatin1(sql), {{QStringLiteral("E"), codes.at(employee)}}).asMoney();
    };
    // The second employee has no increment.
    const Money ot = sum("SELECT OTAMT FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E", 1);
    const Money shift = sum("SELECT SHIFTAMT FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E", 1);
    const Money rest = sum("SELECT RESTAMT FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E", 1);
    const Money npl = sum("SELECT TOTAL_NPL FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E");
    const Money back = sum("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E "
                           "AND ALLW_DED_CODE IN ('BACK','BACKNCPF')");
    if (ot.isZero() || shift.isZero() || rest.isZero() || npl.isZero() || back.isZero())
        std::printf("  (time and leave not all computed: OT %s, shift %s, rest day %s, no-pay %s, back pay %s)\n",
                    qPrintable(ot.toString(2)), qPrintable(shift.toString(2)), qPrintable(rest.toString(2)),
                    qPrintable(npl.toString(2)), qPrintable(back.toString(2)));
    if (ot.isZero()) {
        db::Query l(db, QStringLiteral("SELECT MSG FROM ERRORLOG ORDER BY RID"));
        int lines = 0;
        for (l.open(); !l.eof() && lines < 3; l.next(), ++lines)
            std::printf("  log: %s\n", qPrintable(l.text(QStringLiteral("MSG"))));
        db::Query o(db, QStringLiteral("SELECT OTTYPE, OTHRS, OTFACTOR, OTRATE, OTAMT FROM P_DTRXOT WHERE EMPCODE=:E ORDER BY OTTYPE"));
        o.bind(QStringLiteral("E"), codes.at(1));
        for (o.open(); !o.eof(); o.next())
            std::printf("  OT row: %s %s %s %s %s\n", qPrintable(o.value(0).asString()), qPrintable(o.value(1).asString()),
                        qPrintable(o.value(2).asString()), qPrintable(o.value(3).asString()), qPrintable(o.value(4).asString()));
    }
}

void run(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, const QList<int>& sizes, const BenchRunChoice& choice)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    QHash<int, double> plainRates;
    for (const Workload workload : {Workload::Plain, Workload::Formulas, Workload::TimeAndLeave}) {
        const bool formulas = workload == Workload::Formulas;
        if ((formulas && choice.skipFormulas) || (workload != Workload::Plain && choice.plainOnly)
            || (!formulas && choice.formulasOnly)
            || (workload == Workload::Formulas && choice.timeAndLeaveOnly))
            continue;
        // The time-and-leave figure alone still takes the plain run's rate
        // of the same process to print its ratio beside it.
        const bool rateOnly = workload == Workload::Plain && choice.timeAndLeaveOnly;
        for (int n : sizes) {
            bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("payrun_%1.db").arg(n)), pgConf,
                                                   QStringLiteral("payrun_bench_%1").arg(n));
            bench::PayRunCompany co(*target.db, 2026);
            const QStringList codes = generate(co, *target.db, n, workload);
            if (workload == Workload::TimeAndLeave)
                for (const char* code : {"BACK", "BACKNCPF"})
                    db::Query::run(*target.db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2026', :C, :F)"),
                                   {{QStringLiteral("C"), QString::fromLatin1(code)},
                                    {QStringLiteral("F"), QString::fromLatin1(code[4] == 'N' ? "N" : "O")}});
            // A company's tables have their planner statistics (the server
            // gathers them as the rows come) and were vacuumed long before a
            // run; the generated rows are new. Left to the server, a vacuum
            // of the generated tables (a calendar of a row a day) lands at a
            // moment of its own, often within the measured run.
            if (engine == db::Engine::PostgreSQL)
                target.db->execScript(QStringLiteral("VACUUM ANALYZE"));
            const bench::RowMarks before = highestRids(*target.db);
            // The input rows the run rates in place (overtime, shift, rest-day
            // and no-pay rows, the back-dated increment): the floor updates
            // the same rows' same columns.
            QList<bench::TableImage> inputs;
            if (workload == Workload::TimeAndLeave)
                for (const char* t : {"P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "EMP_PROS"})
                    inputs << bench::tableImage(*target.db, QString::fromLatin1(t));
            const auto takeRows = [&] {
                QList<WrittenTable> rows = takeWrittenRows(*target.db, before);
                for (const bench::TableImage& image : std::as_const(inputs))
                    if (WrittenTable changed = bench::takeChangedRows(*target.db, image); !changed.rows.isEmpty())
                        rows << changed;
                return rows;
            };
            // SQLite computes on the program's threads unless told: its
            // one writer only writes what they computed.
            const int workers = engine == db::Engine::PostgreSQL || choice.workersGiven ? choice.workers
                                                                                      : payrun::DefaultRunWorkers(engine);
            const double driver = runThroughDriver(*target.db, codes, formulas, workers);
            if (workload == Workload::Plain)
                plainRates.insert(n, driver);
            if (workload == Workload::TimeAndLeave) {
                checkTimeAndLeave(*target.db, codes);
                std::printf("%s, time and leave: %.0f employees/s beside the plain run's %.0f/s of the same %d employees: %.2fx\n",
                            name, driver, plainRates.value(n), n, plainRates.value(n) > 0 ? driver / plainRates.value(n) : 0.0);
            }
            if (rateOnly) {
                std::printf("%s, plain: monthly run of %d employees on %d connection(s): %.0f employees/s\n", name, n, workers,
                            driver);
                target.db.reset();
                target.drop();
                continue;
            }
            if (choice.runOnly) {
                std::printf("%s, %s: monthly run of %d employees on %d connection(s): %.0f employees/s\n", name,
                            workloadName(workload), n, workers, driver);
                if (workload == Workload::Plain && !choice.plainOnly)
                    std::printf("%s, plain: bonus run of %d employees on %d connection(s): %.0f employees/s\n", name, n,
                                workers, bonusRunThroughDriver(*target.db, codes, workers));
                target.db.reset();
                target.drop();
                continue;
            }
            const QList<WrittenTable> written = takeRows();
            if (engine == db::Engine::SQLite) {
                const Baseline plain = runRawSqliteBaseline(target.db->settings().path, codes, written);
                std::printf("%s, %s: monthly run of %d employees on %d connection(s): %.0f employees/s (sqlite3 multi-row "
                            "inserts (updates by RID) of the same %.1f rows an employee, table by table in one transaction: %.0f/s; the run "
                            "costs %.2fx)\n",
                            name, workloadName(workload), n, workers, driver, double(plain.rows) / n, plain.rate,
                            plain.rate / driver);
                std::printf("  rows written: %s\n", qPrintable(plain.tables.join(QLatin1String(", "))));
            } else {
                // The floor on one connection, and on as many as the run used.
                const QString schema = QStringLiteral("payrun_bench_%1").arg(n);
                const Baseline one = runLibpqBaseline(pgConf, schema, codes, written, 1);
                std::printf("%s, %s: monthly run of %d employees on %d connection(s): %.0f employees/s (libpq pipeline of prepared "
                            "multi-row inserts (updates by RID) of the same %.1f rows an employee in one transaction: %.0f/s on 1 connection, "
                            "the run costs %.2fx",
                            name, workloadName(workload), n, workers, driver, double(one.rows) / n, one.rate,
                            one.rate / driver);
                if (workers > 1) {
                    // The rows go again into the same tables for the second floor.
                    const QList<WrittenTable> again = takeRows();
                    const Baseline many = runLibpqBaseline(pgConf, schema, codes, again, workers);
                    std::printf("; %.0f/s on %d connections, the run costs %.2fx", many.rate, workers, many.rate / driver);
                }
                std::printf(")\n  rows written: %s\n", qPrintable(one.tables.join(QLatin1String(", "))));
            }
            if (workload == Workload::Plain && !choice.plainOnly) {
                const QString schema = QStringLiteral("payrun_bench_%1").arg(n);
                const QStringList recalculated = codes.mid(0, 1000);
                const double recalc = recalculationsThroughDriver(*target.db, codes);
                QStringList payTables;
                for (const WrittenTable& w : written)
                    if (!w.update)
                        payTables << w.name;
                const Baseline recalcFloor = bench::recordRewriteFloor(*target.db, pgConf, schema, recalculated, payTables);
                std::printf("%s, plain: %d one-record recalculations: %.0f records/s (the same %.1f rows a record read and "
                            "written back by %s: %.0f/s, the recalculations cost %.2fx; a recalculation takes %.2fx the run's "
                            "time per employee on "
                            "%d connection(s))\n  rows of the floor: %s\n",
                            name, int(recalculated.size()), recalc, double(recalcFloor.rows) / recalculated.size(),
                            engine == db::Engine::SQLite ? "sqlite3" : "libpq", recalcFloor.rate,
                            recalc > 0 ? recalcFloor.rate / recalc : 0.0, recalc > 0 ? driver / recalc : 0.0, workers,
                            qPrintable(recalcFloor.tables.join(QLatin1String(", "))));
                const QList<bench::TableImage> images = payTableImages(*target.db, written);
                const bench::RowMarks batchBefore = highestRids(*target.db);
                const double bonus = bonusRunThroughDriver(*target.db, codes, workers);
                const Baseline bonusFloor = batchFloor(*target.db, pgConf, schema, codes, batchBefore, images);
                std::printf("%s, plain: bonus run of %d employees on %d connection(s): %.0f employees/s (the same %.1f rows an "
                            "employee by %s: %.0f/s, the bonus run costs %.2fx; the monthly run: %.0f/s, the bonus run is "
                            "%.2fx its rate)\n  rows of the floor: %s\n",
                            name, n, workers, bonus, double(bonusFloor.rows) / n, engine == db::Engine::SQLite ? "sqlite3" : "libpq",
                            bonusFloor.rate, bonus > 0 ? bonusFloor.rate / bonus : 0.0, driver, bonus / driver,
                            qPrintable(bonusFloor.tables.join(QLatin1String(", "))));
            }
            target.db.reset();
            target.drop();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    velto::platform::tuneAllocatorForThreads();
    QCoreApplication app(argc, argv);
    // Company sizes may be given on the command line ("payrun_bench 1000"),
    // with "--workers N", "--run-only", "--pg-only", "--skip-formulas",
    // "--plain-only" (the plain monthly run and its baseline, nothing else),
    // "--formulas-only" (the same of the formulas workload),
    // and "--time-and-leave-only" (the same of the time-and-leave workload,
    // after the plain monthly run alone for the ratio of their rates).
    QList<int> sizes;
    BenchRunChoice choice;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--workers") && i + 1 < argc)
{
            choice.workers = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
            choice.workersGiven = true;
        }
        else if (arg == QLatin1String("--run-only"))
            choice.runOnly = true;
        else if (arg == QLatin1String("--pg-only"))
            choice.pgOnly = true;
        else if (arg == QLatin1String("--skip-formulas"))
            choice.skipFormulas = true;
        else if (arg == QLatin1String("--plain-only"))
            choice.plainOnly = true;
        else if (arg == QLatin1String("--formulas-only"))
            choice.formulasOnly = true;
        else if (arg == QLatin1String("--time-and-leave-only"))
            choice.timeAndLeaveOnly = true;
        else if (const int n = arg.toInt(); n > 0)
            sizes << n;
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTemporaryDir dir;
    if (!choice.pgOnly)
        run(db::Engine::SQLite, dir, QString(), sizes, choice);
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg.isEmpty())
        std::printf("PostgreSQL: not run (VELTO_TEST_PG not set)\n");
    else
        run(db::Engine::PostgreSQL, dir, pg, sizes, choice);
    return 0;
}
