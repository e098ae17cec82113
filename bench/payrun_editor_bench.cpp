// The pay-record editor's load, change, recalculate and save of one record,
// a thousand times over a generated company's month, and the bonus and
// allowance data import of ten thousand rows, each printed beside the
// monthly run's rate per employee of the same company in the same process:
// a save and an imported row each recompute the record with the run's own
// passes inside their transaction. The saves also beside their floor: each
// saved record's rows read and written back whole by plain statements.
//
//   payrun_editor_bench [employees] [saves] [import rows]   (0 rows: no import)

#include "pay_run_company.h"
#include "april_run.h"
#include "bench_target.h"
#include "written_rows.h"

#include "common/session/session.h"
#include "dbupgrade/tables.h"
#include "payimport/allowance_import.h"
#include "payeditor/pay_record_editor.h"
#include "payrun/pay_run.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payengine/program_steps.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/memory_tuning.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace velto;

namespace {

QString editorBenchQ(const char* text) { return QString::fromLatin1(text); }

// Fills a fresh company, times its monthly run, then times the editor over the same records, and
// last the plain rewrite of those records. The order matters: the editor changes records that the
// run has just made, and the rewrite needs both the tables the run wrote and the records the
// editor saved.
void runEditorBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int employees, int saves)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    const QString path = dir.filePath(editorBenchQ("editor.db"));
    bench::Target target = bench::openTarget(engine, path, pgConf, editorBenchQ("payrun_editor_bench"));
    bench::PayRunCompany co(*target.db, 2026);
    QStringList codes;
    {
        db::Transaction t(*target.db);
        // Salaries repeat every 40 employees and TRANS amounts every 50, so the company has varied
        // but repeatable pay. For i = 41 the code is B00041, the salary 2000 + 1 * 75 = 2075 and
        // TRANS 141.
        for (int i = 1; i <= employees; ++i) {
            bench::PayEmployee e;
            e.code = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
            e.salary = Money::fromUnits(2000 + (i % 40) * 75);
            e.hired = QDate(2020, 1, 6);
            e.items = {{editorBenchQ("TRANS"), Money::fromUnits(100 + i % 50)}, {editorBenchQ("UNION"), Money::fromUnits(-10)}};
            co.addEmployee(e);
            db::Query::run(*target.db, editorBenchQ("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"), {{editorBenchQ("E"), e.code}});
            codes << e.code;
        }
        t.commit();
    }
    // The tables were just filled in bulk, so PostgreSQL's planner gets fresh statistics before
    // anything is timed.
    if (engine == db::Engine::PostgreSQL)
        target.db->execScript(editorBenchQ("ANALYZE"));

    // The marks have to be taken before the run: the tables that gained rows after them are the
    // ones the run writes, and the floor below reads and writes back those same tables.
    const bench::RowMarks beforeRun = bench::highestRids(*target.db);
    const double runRate = bench::aprilRunRate(*target.db, codes);
    const QStringList payTables = bench::tablesWrittenSince(*target.db, beforeRun);
    ui::ScriptedPrompt prompt;
    const payrun::PayRunSession session = bench::aprilSession();
    QElapsedTimer t;

    // The editor works over a second connection to the same database, so the round trips counted
    // on it are the editor's alone.
    const std::unique_ptr<db::Database> own = engine == db::Engine::SQLite
                                                  ? db::Database::openSqlite(path)
                                                  : std::make_unique<db::Database>(target.db->settings());
    payrun::EditorOptions eo;
    eo.period = editorBenchQ("202604");
    eo.runCode = editorBenchQ("E");
    // The chained assignment sets the user in both places of the options from the one session.
    eo.userId = eo.user.userId = session.userId;
    payrun::PayRecordEditor editor(*own, session, eo, prompt);
    int saved = 0;
    // This timer spans the whole loop and gives the overall rate, while step is restarted for each
    // phase and gives the split into load, recalculate and save.
    t.start();
    qint64 loadNs = 0, recalculateNs = 0, saveNs = 0;
    quint64 loadTrips = 0, recalculateTrips = 0, saveTrips = 0;
    QElapsedTimer step;
    for (int i = 0; i < saves; ++i) {
        quint64 trips = own->roundTrips();
        step.start();
        // The index wraps when there are more saves than employees: with 10 employees and 1000
        // saves each record comes up 100 times. The list can't be empty, as main asks for at least
        // one employee.
        editor.Load(codes.at(i % codes.size()));
        // One unit more on TRANS, counted from the amount just loaded, gives every pass a real
        // change to recalculate, even on a record that was saved before.
        for (const payrun::EditorRow& row : editor.allowances())
            if (row.text(editorBenchQ("ALLW_DED_CODE")) == QLatin1String("TRANS"))
                editor.SetAllowanceAmount(row.rid, row.money(editorBenchQ("AMOUNT")) + Money::fromUnits(1));
        loadNs += step.nsecsElapsed();
        loadTrips += own->roundTrips() - trips;
        trips = own->roundTrips();
        step.start();
        editor.Recalculate();
        recalculateNs += step.nsecsElapsed();
        recalculateTrips += own->roundTrips() - trips;
        trips = own->roundTrips();
        step.start();
        // Only saves that report success count towards the rate; the averages per record below
        // divide by the passes made, successful or not.
        saved += editor.Save() ? 1 : 0;
        saveNs += step.nsecsElapsed();
        saveTrips += own->roundTrips() - trips;
    }
    // The rate is taken here, while t still runs, so that the loop below stays out of it.
    const double editorRate = saved / (t.nsecsElapsed() / 1e9);
    // F6 again after a second change of the record, as a user checks one
    // change after another before saving (not part of the rate above).
    const int again = std::max(1, saves / 5);
    qint64 againNs = 0;
    quint64 againTrips = 0;
    const auto changeTrans = [&] {
        for (const payrun::EditorRow& row : editor.allowances())
            if (row.text(editorBenchQ("ALLW_DED_CODE")) == QLatin1String("TRANS"))
                editor.SetAllowanceAmount(row.rid, row.money(editorBenchQ("AMOUNT")) + Money::fromUnits(1));
    };
    // The first recalculation of each pass is left untimed, and the second change gives the timed
    // one something new to work on. Nothing is saved here: Cancel ends each edit before the next
    // record is loaded.
    for (int i = 0; i < again; ++i) {
        editor.Load(codes.at(i % codes.size()));
        changeTrans();
        editor.Recalculate();
        changeTrans();
        const quint64 trips = own->roundTrips();
        step.start();
        editor.Recalculate();
        againNs += step.nsecsElapsed();
        againTrips += own->roundTrips() - trips;
        editor.Cancel();
    }
    // Nanoseconds over 1e6 are milliseconds, so 2,000,000,000 ns over 1000 saves print as 2.00 ms.
    std::printf("%s: per record %.2f ms load and change, %.2f ms F6, %.2f ms save\n", engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL",
                loadNs / 1e6 / saves, recalculateNs / 1e6 / saves, saveNs / 1e6 / saves);
    // Round trips are printed for PostgreSQL alone, since SQLite runs inside the process and has
    // no server to wait for.
    if (engine == db::Engine::PostgreSQL)
        std::printf("%s: round trips per record %.1f load and change, %.1f F6, %.1f save\n", name, double(loadTrips) / saves,
                    double(recalculateTrips) / saves, double(saveTrips) / saves);
    std::printf("%s: F6 again of a record just recalculated: %.2f ms", name, againNs / 1e6 / again);
    if (engine == db::Engine::PostgreSQL)
        std::printf(", %.1f round trips", double(againTrips) / again);
    std::printf("\n");
    // The floor: each saved record's rows read and written back whole, by
    // plain statements.
    const QStringList savedRecords = codes.mid(0, std::min<qsizetype>(saves, codes.size()));
    const bench::Baseline floor = bench::recordRewriteFloor(*target.db, pgConf, editorBenchQ("payrun_editor_bench"),
                                                            savedRecords, payTables);
    // The two factors point opposite ways: the cost is floor over editor, the comparison with the
    // run is editor over run. A floor of 500 records/s and an editor of 250 give 2.00x. A zero
    // divisor prints 0.00 instead.
    std::printf("%s: %d load-change-recalculate-saves of the editor: %.0f records/s (the same %.1f rows a record read and "
                "written back by %s: %.0f records/s, the editor costs %.2fx) beside the monthly run of %d employees: "
                "%.0f employees/s (the editor runs at %.2fx the run's rate per employee)\n  rows of the floor: %s\n",
                name, saved, editorRate, double(floor.rows) / savedRecords.size(),
                engine == db::Engine::SQLite ? "sqlite3" : "libpq", floor.rate, editorRate > 0 ? floor.rate / editorRate : 0.0,
                employees, runRate, runRate > 0 ? editorRate / runRate : 0.0, qPrintable(floor.tables.join(QLatin1String(", "))));
    target.db.reset();
    target.drop();
}

// The import's company: one employee a row, each with a record of April's
// end-of-month run, which is timed for the baseline.
void runImportBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int rows)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    const QString path = dir.filePath(editorBenchQ("import.db"));
    bench::Target target = bench::openTarget(engine, path, pgConf, editorBenchQ("payrun_editor_import_bench"));
    // This reference is good only until target.db is reset at the end, so its users stay inside
    // the block below.
    db::Database& db = *target.db;
    // Everything that holds statements of the connection ends before it.
    {
        bench::PayRunCompany co(db, 2026);
        QStringList codes;
        {
            db::Transaction t(db);
            // One prepared statement serves all rows; only the employee number is bound anew each
            // time.
            db::Query serv(db, editorBenchQ("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
            for (int i = 1; i <= rows; ++i) {
                bench::PayEmployee e;
                e.code = QStringLiteral("I%1").arg(i, 6, 10, QLatin1Char('0'));
                e.salary = Money::fromUnits(2000 + (i % 40) * 75);
                e.hired = QDate(2020, 1, 6);
                e.items = {{editorBenchQ("TRANS"), Money::fromUnits(100 + i % 50)}, {editorBenchQ("UNION"), Money::fromUnits(-10)}};
                co.addEmployee(e, false);
                serv.bind(editorBenchQ("E"), e.code);
                serv.exec();
                codes << e.code;
            }
            t.commit();
        }
        // The calendar is added for all employees in one call after the commit, for the whole of
        // March and April.
        co.addCalendar(codes, QDate(2026, 3, 1), QDate(2026, 4, 30));
        if (engine == db::Engine::PostgreSQL)
            db.execScript(editorBenchQ("ANALYZE"));

        const double runRate = bench::aprilRunRate(db, codes);
        ui::ScriptedPrompt prompt;
        payrun::ProgramPayRunSteps steps(db, prompt);
        QElapsedTimer t;

        // The file as a user keeps it: the employee number and the amount with
        // the common locale-free money text, one line a row.
        const QString file = dir.filePath(editorBenchQ("MEAL_IMPORT.CSV"));
        {
            QByteArray text;
            // Amounts rise by a cent a row from 50.00 to 449.99 and start again after 40000 rows,
            // so the first line is I000001,50.00.
            for (int i = 0; i < codes.size(); ++i)
                text += (codes[i] + QLatin1Char(',') + Money::fromCents(5000 + (i % 40000)).toString(2) + QLatin1Char('\n')).toLatin1();
            // QSaveFile writes to a temporary file and puts it under its real name only on commit,
            // so a short or failed write never leaves a partial CSV for the import to read.
            QSaveFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
                std::printf("%s: cannot write %s\n", name, qPrintable(file));
                return;
            }
        }

        // The session the import form hands the service.
        common::Session session;
        // The session keeps a plain pointer to the connection and doesn't own it.
        session.Db = &db;
        session.UserId = editorBenchQ("BENCH");
        session.EditCycle = editorBenchQ("E");
        session.QueryCode = editorBenchQ("ALL");
        session.DatabaseVersion = Money::fromCents(978);
        session.setPeriod(editorBenchQ("202604"));
        payrun::ImportOptions io;
        io.fileName = file;
        // MEAL is none of the items given to the employees above, which have only TRANS and UNION.
        io.code = editorBenchQ("MEAL");
        io.runCode = editorBenchQ("E");
        // The answer has to be queued before Process is called, as there is no user to give it.
        prompt.answer(ui::Button::Yes);   // "Reprocess Transaction, Do you want to Proceed ?"
        ui::CountingProgress importProgress;
        payrun::AllowanceImport import(payrun::RunLogonOf(session), prompt, importProgress, steps.steps());
        // The counter is read just before the timer starts and again when the result is printed,
        // with no other statement of this function in between.
        const quint64 trips = db.roundTrips();
        t.start();
        const payrun::ImportResult result = import.Process(io);
        const qint64 importNs = t.nsecsElapsed();
        // The rate counts committed rows, not rows in the file: 10000 committed in 20 seconds are
        // 500 rows/s.
        const double importRate = result.committed / (importNs / 1e9);
        // A shortfall is reported but doesn't end the benchmark; the figures below then stand for
        // the committed rows.
        if (result.committed != rows)
            std::printf("  (the import committed %d of %d rows)\n", result.committed, rows);
        // With nothing committed the divisor is 1, so the whole import time is printed rather than
        // a division by zero.
        std::printf("%s: per imported row %.2f ms", name, importNs / 1e6 / std::max(1, result.committed));
        if (engine == db::Engine::PostgreSQL)
            std::printf(", %.1f round trips", double(db.roundTrips() - trips) / std::max(1, result.committed));
        std::printf("\n%s: import of %d rows: %.0f rows/s beside the monthly run of the same %d employees: %.0f employees/s "
                    "(the import runs at %.2fx the run's rate per employee)\n",
                    name, rows, importRate, rows, runRate, runRate > 0 ? importRate / runRate : 0.0);
    }
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    velto::platform::tuneAllocatorForThreads();
    QCoreApplication app(argc, argv);
    // Line buffering shows each result as soon as its line is complete, also when the output goes
    // to a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // toInt gives 0 for text that isn't a number, which the bounds turn into 1 employee or 1 save,
    // but into no import at all for the third argument. Negative numbers end the same way.
    const int employees = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    const int saves = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1000;
    const int importRows = argc > 3 ? std::max(0, QString::fromLocal8Bit(argv[3]).toInt()) : 10000;
    QTemporaryDir dir;
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    runEditorBench(db::Engine::SQLite, dir, QString(), employees, saves);
    if (importRows > 0)
        runImportBench(db::Engine::SQLite, dir, QString(), importRows);
    // A machine without a PostgreSQL server still gets the SQLite figures and a successful exit
    // code.
    if (pg.isEmpty()) {
        std::printf("PostgreSQL: not run (VELTO_TEST_PG not set)\n");
        return 0;
    }
    runEditorBench(db::Engine::PostgreSQL, dir, pg, employees, saves);
    if (importRows > 0)
        runImportBench(db::Engine::PostgreSQL, dir, pg, importRows);
    return 0;
}
