// The roll-over of a company of N employees (default 10,000) from 2026 into
// 2027 through the roll-over service, on SQLite and, when VELTO_TEST_PG
// names a cluster, on PostgreSQL: parameters, holidays, pay groups and
// periods, every employee's week pattern and calendar, CPF rates, levy
// rows, cost-centre allocations and the leave year with its carry-forward.
// Beside it the floor: the same rows (every row of 2027 the roll-over left,
// read back, taken out again and written anew) by plain multi-row INSERTs
// in one transaction.

#include "bench_target.h"
#include "bench_timing.h"
#include "demo_company.h"
#include "demo_costs.h"
#include "demo_leave_records.h"
#include "program_start.h"

#include "common/session/settings_file.h"
#include "newyear/new_year_rollover.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

QString nyBenchEmp(int i) { return QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0')); }

// The company: built as company creation builds it, given the demo's 2026
// payroll and leave year, then N employees of the standard pay group with
// their cost centres and closing annual leave.
void nyBenchCompany(db::Database& d, int employees)
{
    auto upgrader = app::makeUpgrader(common::settings());
    shell::BuildCompanyDatabase(d, *upgrader, QStringLiteral("BENCH PTE LTD"), 2026);
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 12, 15));
    app::AddDemoPayroll(d, months, QStringLiteral("MASTER"));
    app::SeedDemoLeaveRecords(d, months, QStringLiteral("MASTER"));
    app::SeedDemoCostAllocations(d, months);
    db::Transaction tx(d);
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, PAY_GROUP, CATEGORY_CODE, HIRED_DATE) "
                                    "VALUES (:E, :E, 'F', 'STD', 'STAFF', :H)"));
    db::Query serv(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'MASTER')"));
    db::Query cost(d, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, [PERCENT]) VALUES (:E, :P, 'HQ', 100)"));
    db::Query ent(d, QStringLiteral("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL) "
                                    "VALUES (:E, '2026', 'ANNU', 14, 3, 14, 0)"));
    db::Query led(d, QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXBF, "
                                    "TXENTITLE, TXTAKE, TXBALANCE) VALUES ('2026', :E, 'ANNU', '2026', '12', 14, 3, 14, 10, 7)"));
    for (int i = 0; i < employees; ++i) {
        const QString e = nyBenchEmp(i);
        emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("H"), QDate(2015 + i % 10, 1 + i % 12, 5));
        emp.exec();
        serv.bind(QStringLiteral("E"), e);
        serv.exec();
        cost.bind(QStringLiteral("E"), e).bind(QStringLiteral("P"), QStringLiteral("202612"));
        cost.exec();
        ent.bind(QStringLiteral("E"), e);
        ent.exec();
        led.bind(QStringLiteral("E"), e);
        led.exec();
    }
    tx.commit();
}

// The rows of 2027 the roll-over writes, by table.
struct NewRows {
    QString table;
    QString where;
    QList<std::pair<QString, db::Value>> binds;
};

QList<NewRows> nyBenchNewRows()
{
    const QList<std::pair<QString, db::Value>> y{{QStringLiteral("Y"), QStringLiteral("2027")}};
    const QList<std::pair<QString, db::Value>> yi{{QStringLiteral("Y"), 2027}};
    const QList<std::pair<QString, db::Value>> dates{{QStringLiteral("F"), QDate(2027, 1, 1)}, {QStringLiteral("L"), QDate(2027, 12, 31)}};
    QList<NewRows> r;
    for (const char* t : {"PAYPARA1", "PPARA_OT", "PPARA_SF", "PPARA_RD", "PPARA_DR", "ALLOWNCE", "GRPDAY", "EMP_OTH", "CPFNEW2", "FW_LEVY"})
        r << NewRows{QLatin1String(t), QStringLiteral("[YEAR] = :Y"), y};
    r << NewRows{QStringLiteral("PGRP_HDR"), QStringLiteral("[YEAR] = :Y"), yi}
      << NewRows{QStringLiteral("PGRP_TRX"), QStringLiteral("[YEAR] = :Y"), yi}
      << NewRows{QStringLiteral("EMP_CLD"), QStringLiteral("[DATE] >= :F AND [DATE] <= :L"), dates}
      << NewRows{QStringLiteral("COSTCTR"), QStringLiteral("PERIOD >= '202701' AND PERIOD <= '202712'"), {}}
      << NewRows{QStringLiteral("LEAVESET"), QStringLiteral("PERIOD = :Y"), y}
      << NewRows{QStringLiteral("EMPENT"), QStringLiteral("FIN_PERIOD = :Y"), y}
      << NewRows{QStringLiteral("EMP_LVTX"), QStringLiteral("FIN_PERIOD = :Y"), y}
      << NewRows{QStringLiteral("P_HIST1"), QStringLiteral("USERID = '_2026'"), {}}
      << NewRows{QStringLiteral("NEWYEAR_STEP"), QStringLiteral("[YEAR] = :Y"), y};
    return r;
}

// Reads the rows, deletes them, and writes them again by multi-row INSERTs
// of 50 rows in one transaction;
// returns the seconds of the writing alone and the rows written.
std::pair<double, qint64> nyBenchPlainFloor(db::Database& d)
{
    struct Held {
        QString table;
        QStringList columns;
        QList<QList<db::Value>> rows;
    };
    QList<Held> held;
    for (const NewRows& n : nyBenchNewRows()) {
        Held h{n.table, {}, {}};
        for (const db::ColumnInfo& c : d.columnInfo(n.table))
            if (c.type != '+')
                h.columns << c.name;
        QStringList quoted;
        for (const QString& c : h.columns)
            quoted << d.dialect().quote(c);
        db::Query q(d, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(quoted.join(QStringLiteral(", ")), n.table, n.where));
        for (const auto& [k, v] : n.binds)
            q.bind(k, v);
        for (q.open(); !q.eof(); q.next()) {
            QList<db::Value> row;
            for (int i = 0; i < h.columns.size(); ++i)
                row << q.value(i);
            h.rows << row;
        }
        q.close();
        db::Query del(d, QStringLiteral("DELETE FROM %1 WHERE %2").arg(n.table, n.where));
        for (const auto& [k, v] : n.binds)
            del.bind(k, v);
        del.exec();
        held << h;
    }
    QElapsedTimer t;
    t.start();
    qint64 written = 0;
    db::Transaction tx(d);
    for (const Held& h : held) {
        if (h.rows.isEmpty())
            continue;
        QStringList quoted;
        for (const QString& c : h.columns)
            quoted << d.dialect().quote(c);
        // Fifty rows a statement wrote fastest here of 10 to 500 (longer
        // statements cost more a row); SQLite takes at most 32,766
        // parameters a statement.
        const int batch = std::max(1, std::min(50, 30000 / int(h.columns.size())));
        const auto statement = [&](int rows) {
            QStringList values;
            for (int r = 0; r < rows; ++r) {
                QStringList places;
                for (int c = 0; c < h.columns.size(); ++c)
                    places << QStringLiteral(":P%1_%2").arg(r).arg(c);
                values << QLatin1Char('(') + places.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(h.table, quoted.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        };
        QList<QStringList> names(batch);
        for (int r = 0; r < batch; ++r)
            for (int c = 0; c < h.columns.size(); ++c)
                names[r] << QStringLiteral("P%1_%2").arg(r).arg(c);
        db::Query full(d, statement(batch));
        for (int from = 0; from < h.rows.size(); from += batch) {
            const int rows = std::min(batch, int(h.rows.size()) - from);
            db::Query part(d);
            db::Query* q = &full;
            if (rows != batch) {
                part.setSql(statement(rows));
                q = &part;
            }
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < h.columns.size(); ++c)
                    q->bind(names[r][c], h.rows[from + r][c]);
            q->exec();
            written += rows;
        }
    }
    tx.commit();
    return {t.nsecsElapsed() / 1e9, written};
}

void runNewYearBench(db::Engine engine, const QTemporaryDir& dir, const QString& pg, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("newyear.db")), pg, QStringLiteral("new_year_bench"));
    db::Database& d = *target.db;
    nyBenchCompany(d, n);

    newyear::NewYearContext ctx;
    ctx.db = &d;
    ctx.user.userId = QStringLiteral("MASTER");
    ctx.period.editPeriod = QStringLiteral("202612");
    ctx.period.editCycle = QStringLiteral("E");
    ctx.period.periodYear = QStringLiteral("2026");
    ctx.period.periodMonth = 12;
    ctx.period.companyName = QStringLiteral("BENCH PTE LTD");
    // Every question of the roll-over (the pending sick day, a year
    // without holidays) is answered Yes.
    ui::ScriptedPrompt prompt;
    for (int i = 0; i < 4; ++i)
        prompt.answerYes();
    ui::CountingProgress progress;
    newyear::NewYearRollover rollover(ctx, prompt, progress);

    QElapsedTimer t;
    t.start();
    const newyear::NewYearResult r = rollover.run(rollover.defaultOptions());
    const double rollSeconds = t.nsecsElapsed() / 1e9;
    if (!r.completed) {
        std::printf("%s: the roll-over did not complete\n", name);
        return;
    }
    QStringList steps;
    for (const auto& s : r.steps)
        steps << QStringLiteral("%1 %2").arg(s.name).arg(s.rows);
    const auto [plainSeconds, rows] = nyBenchPlainFloor(d);
    std::printf("%s: %d employees rolled from 2026 into 2027 through the roll-over service, each step in one "
                "transaction: %.2f s (%s); the same %lld rows by plain multi-row INSERTs in one transaction: %.2f s; "
                "the roll-over costs %.2fx (target 3x)\n",
                name, n, rollSeconds, qPrintable(steps.join(QStringLiteral(", "))), rows, plainSeconds,
                plainSeconds > 0 ? rollSeconds / plainSeconds : 0.0);
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    app::registerAllTables();
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runNewYearBench(engine, dir, pg, n); });
    return 0;
}
