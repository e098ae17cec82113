// The pay-record editor's load, change, recalculate and save of one record,
// a thousand times over a generated company's month, printed beside the
// monthly run's rate per employee of the same company in the same process:
// a save recomputes the record with the run's own passes inside its
// transaction, so the run's per-employee time is its natural measure.

#include "pay_company.h"
#include "bench_target.h"

#include "dbupgrade/tables.h"
#include "payrun/pay_record_editor.h"
#include "payrun/pay_run.h"
#include "payrun/program_steps.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace velto;

namespace {

QString editorBenchQ(const char* text) { return QString::fromLatin1(text); }

void runEditorBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int employees, int saves)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    const QString path = dir.filePath(editorBenchQ("editor.db"));
    bench::Target target = bench::openTarget(engine, path, pgConf, editorBenchQ("payrun_editor_bench"));
    test::registerPayRunTables();
    payrun::registerTables();
    statutory::registerTables();
    dbupgrade::registerTables();
    db::createMissingTables(*target.db);
    test::PayCompany co(*target.db, 2026);
    QStringList codes;
    {
        db::Transaction t(*target.db);
        for (int i = 1; i <= employees; ++i) {
            test::FixtureEmployee e;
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
    if (engine == db::Engine::PostgreSQL)
        target.db->execScript(editorBenchQ("ANALYZE"));

    ui::ScriptedPrompt prompt;
    payrun::PayRunSession session;
    session.userId = editorBenchQ("BENCH");
    session.sessionYear = session.leaveYear = editorBenchQ("2026");
    payrun::PayRunOptions o;
    o.period = editorBenchQ("202604");
    o.runCode = editorBenchQ("E");
    o.runYear = 2026;
    o.employeeCodes = codes;
    o.askBeforeRerun = false;
    ui::CountingProgress progress;
    QElapsedTimer t;
    t.start();
    {
        payrun::ProgramPayRunSteps steps(*target.db, prompt);
        const payrun::PayRunResult r = payrun::runPayroll(*target.db, session, o, steps.steps(), prompt, progress);
        if (r.processed != employees)
            std::printf("  (the run processed %d of %d)\n", r.processed, employees);
    }
    const double runRate = employees / (t.nsecsElapsed() / 1e9);

    const std::unique_ptr<db::Database> own = engine == db::Engine::SQLite
                                                  ? db::Database::openSqlite(path)
                                                  : std::make_unique<db::Database>(target.db->settings());
    payrun::EditorOptions eo;
    eo.period = o.period;
    eo.runCode = o.runCode;
    eo.userId = eo.user.userId = session.userId;
    payrun::PayRecordEditor editor(*own, session, eo, prompt);
    int saved = 0;
    t.restart();
    qint64 loadNs = 0, recalculateNs = 0, saveNs = 0;
    QElapsedTimer step;
    for (int i = 0; i < saves; ++i) {
        step.start();
        editor.Load(codes.at(i % codes.size()));
        for (const payrun::EditorRow& row : editor.allowances())
            if (row.text(editorBenchQ("ALLW_DED_CODE")) == QLatin1String("TRANS"))
                editor.SetAllowanceAmount(row.rid, row.money(editorBenchQ("AMOUNT")) + Money::fromUnits(1));
        loadNs += step.nsecsElapsed();
        step.start();
        editor.Recalculate();
        recalculateNs += step.nsecsElapsed();
        step.start();
        saved += editor.Save() ? 1 : 0;
        saveNs += step.nsecsElapsed();
    }
    const double editorRate = saved / (t.nsecsElapsed() / 1e9);
    std::printf("%s: per record %.2f ms load and change, %.2f ms F6, %.2f ms save\n", engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL",
                loadNs / 1e6 / saves, recalculateNs / 1e6 / saves, saveNs / 1e6 / saves);
    std::printf("%s: %d load-change-recalculate-saves of the editor: %.0f records/s beside the monthly run of %d employees: "
                "%.0f employees/s (the editor runs at %.2fx the run's rate per employee)\n",
                name, saved, editorRate, employees, runRate, runRate > 0 ? editorRate / runRate : 0.0);
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // "payrun_editor_bench [employees] [saves]"
    const int employees = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    const int saves = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1000;
    QTemporaryDir dir;
    runEditorBench(db::Engine::SQLite, dir, QString(), employees, saves);
    const QString pg = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg.isEmpty())
        std::printf("PostgreSQL: not run (VELTO_TEST_PG not set)\n");
    else
        runEditorBench(db::Engine::PostgreSQL, dir, pg, employees, saves);
    return 0;
}
