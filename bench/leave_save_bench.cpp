// N three-day leave applications saved through the leave service (checks,
// day rows, ledger, status, audit; one transaction each), on SQLite and,
// when VELTO_TEST_PG names a cluster, on PostgreSQL. Beside it the floor:
// every row the saves added (applications, day rows, ledger, status and
// audit rows) written again the fastest plain way (bench/written_rows.h).

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "written_rows.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_service.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

constexpr int kYear = 2024;

QString leaveBenchEmp(int i) { return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')); }

// Monday of week w (0..49) of the year.
QDate leaveBenchMonday(int w)
{
    QDate d(kYear, 1, 1);
    while (d.dayOfWeek() != 1)
        d = d.addDays(1);
    return d.addDays(7 * w);
}

void leaveBenchSchema(db::Database& d, int employees)
{
    bench::createCompany(d, 2024);
    db::Transaction tx(d);
    db::Query::run(d, QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD) VALUES ('2024', :S, :E, 'F')"),
                   {{QStringLiteral("S"), QDate(kYear, 1, 1)}, {QStringLiteral("E"), QDate(kYear, 12, 31)}});
    db::Query::run(d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], METHOD) VALUES ('LEA', 'UNPD', 'UNPAID', 'W')"));
    db::Query per(d, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                                    "VALUES ('MTH', :Y, :P, :S, :M, :E)"));
    for (int m = 1; m <= 12; ++m) {
        const QDate s(kYear, m, 1);
        per.bind(QStringLiteral("Y"), kYear).bind(QStringLiteral("P"), s.toString(QStringLiteral("yyyyMM")));
        per.bind(QStringLiteral("S"), s).bind(QStringLiteral("M"), QDate(kYear, m, 15));
        per.bind(QStringLiteral("E"), QDate(kYear, m, s.daysInMonth()));
        per.exec();
    }
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, PAY_GROUP, HIRED_DATE) VALUES (:E, 'MTH', :H)"));
    db::Query job(d, QStringLiteral("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)"));
    db::Query cal(d, QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :W)"));
    for (int i = 0; i < employees; ++i) {
        emp.bind(QStringLiteral("E"), leaveBenchEmp(i)).bind(QStringLiteral("H"), QDate(2015, 1, 5));
        emp.exec();
        job.bind(QStringLiteral("E"), leaveBenchEmp(i));
        job.exec();
        for (QDate day(kYear, 1, 1); day.year() == kYear; day = day.addDays(1)) {
            cal.bind(QStringLiteral("E"), leaveBenchEmp(i)).bind(QStringLiteral("D"), day);
            cal.bind(QStringLiteral("W"), day.dayOfWeek() >= 6 ? QStringLiteral("O") : QStringLiteral("F"));
            cal.exec();
        }
    }
    tx.commit();
}

void runLeaveSaveBench(db::Engine engine, const QTemporaryDir& dir, const QString& pg, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    // Fifty applications a year for each employee, one a week.
    const int employees = qMax(1, (n + 49) / 50);
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("leave.db")), pg, QStringLiteral("leave_save_bench"));
    db::Database& db = *target.db;
    leaveBenchSchema(db, employees);

    common::UserContext user;
    user.userId = QStringLiteral("BENCH");
    common::PeriodContext period;
    period.editPeriod = QStringLiteral("202406");
    period.periodYear = QStringLiteral("2024");
    period.periodMonth = 6;
    const leave::LeaveContext ctx = leave::LeaveContext::make(db, user, period, common::CustomerProfile());
    ui::ScriptedPrompt prompt;
    leave::LeaveCoreSteps steps(ctx, prompt);
    leave::LeaveService service(ctx, steps, prompt);

    // The company's holidays of the year: an application over one asks for
    // the working days it holds.
    QSet<QDate> holidays;
    {
        db::Query h(db, QStringLiteral("SELECT [DATE] FROM PUBLIC WHERE FINPERIOD = :Y"));
        h.bind(QStringLiteral("Y"), QString::number(kYear));
        for (h.open(); !h.eof(); h.next())
            holidays.insert(h.date(QStringLiteral("DATE")));
    }
    const auto workingDays = [&](QDate from, QDate to) {
        int days = 0;
        for (QDate d = from; d <= to; d = d.addDays(1))
            days += d.dayOfWeek() < 6 && !holidays.contains(d);
        return days;
    };

    const bench::RowMarks before = bench::highestRids(db);
    QElapsedTimer t;
    t.start();
    int saved = 0;
    for (int k = 0; k < n; ++k) {
        leave::LeaveApplication a = service.newApplication(leaveBenchEmp(k % employees));
        a.leaveCode = QStringLiteral("UNPD");
        a.startDate = leaveBenchMonday(k / employees).addDays(1);
        a.endDate = a.startDate.addDays(2);
        a.day = Money::fromUnits(workingDays(a.startDate, a.endDate));
        if (service.save(a, service.startNew()) == leave::LeaveSaveResult::Saved)
            ++saved;
    }
    const double serviceRate = saved / (t.nsecsElapsed() / 1e9);

    QStringList codes;
    for (int i = 0; i < employees; ++i)
        codes << leaveBenchEmp(i);
    const QList<bench::WrittenTable> written = bench::takeWrittenRows(db, before);
    const bench::Baseline plain = engine == db::Engine::SQLite
                                      ? bench::runRawSqliteBaseline(db.settings().path, codes, written)
                                      : bench::runLibpqBaseline(pg, QStringLiteral("leave_save_bench"), codes, written, 1);
    const double plainRate = n / plain.seconds;
    std::printf("%s: %d three-day leave applications saved through the leave service: %.0f/s (%d saved); %s of the same "
                "%.1f rows an application (%s): %.0f/s; the service costs %.2fx\n",
                name, n, serviceRate, saved, engine == db::Engine::SQLite ? "sqlite3 multi-row inserts" : "libpq multi-row inserts",
                double(plain.rows) / n, qPrintable(plain.tables.join(QLatin1String(", "))), plainRate,
                serviceRate > 0 ? plainRate / serviceRate : 0.0);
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
    // The number of applications may be given on the command line.
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runLeaveSaveBench(engine, dir, pg, n); });
    return 0;
}
