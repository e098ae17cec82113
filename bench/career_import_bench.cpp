// The career data import of 10,000 rows (one comma line per employee, each
// employee with a career row already) on SQLite and, when VELTO_TEST_PG
// names a cluster, on PostgreSQL: the whole import, reading and checking
// the file, working out the rows and posting them in one transaction.
// Printed beside two baselines measured in the same process on the same
// database: the same career rows written back by one plain prepared INSERT
// each in one transaction, and the same writes the import makes (those
// rows, the employees' service points and the two audit lines a row) by
// plain prepared statements in one transaction.

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "module/career/career_import.h"
#include "module/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

void createTables(db::Database& db)
{
    bench::createCompany(db);
}

QStringList generateCompany(db::Database& db, int n)
{
    QStringList codes;
    db::Transaction t(db);
    bench::setYearParameters(db, 2026, {{QStringLiteral("G_DATEFORMAT"), QStringLiteral("DD/MM/YYYY")}, {QStringLiteral("MVC"), QStringLiteral("")}});
    db::Query emp(db, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, DEPARTMENT_CODE) VALUES (:E, :N, 'M', 'HR')"));
    db::Query serv(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
    db::Query pros(db, QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                                      "INCREMENT_AMT, NEW_SALARY, DEPARTMENT, COMPANY, SALTYPE, JOBLEVEL) "
                                      "VALUES (:E, :D, :D, 'JOIN', :S, 0, :S, 'HR', 'CO1', 'M', 'L1')"));
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        emp.bind(QStringLiteral("E"), code).bind(QStringLiteral("N"), QStringLiteral("EMPLOYEE ") + code);
        emp.exec();
        serv.bind(QStringLiteral("E"), code);
        serv.exec();
        pros.bind(QStringLiteral("E"), code).bind(QStringLiteral("D"), QDate(2020, 1, 2).addDays(i % 700));
        pros.bind(QStringLiteral("S"), Money::fromUnits(2000 + i % 3000));
        pros.exec();
        codes << code;
    }
    t.commit();
    return codes;
}

void runBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("career_%1.db").arg(n)), pgConf,
                                             QStringLiteral("career_import_bench_%1").arg(n));
    db::Database& db = *target.db;
    createTables(db);
    const QStringList codes = generateCompany(db, n);
    if (engine == db::Engine::PostgreSQL)
        db.execScript(QStringLiteral("ANALYZE"));

    const QString file = dir.filePath(QStringLiteral("career_%1.csv").arg(n));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int i = 0; i < codes.size(); ++i) {
            const int old = 2000 + i % 3000;
            f.write(QStringLiteral("%1,,,,%2,,%3,%4.50,INC,01/04/2026\n").arg(codes[i]).arg(old).arg(i % 20).arg(old + 150).toLatin1());
        }
    }
    module::CareerImportOptions o;
    o.userId = QStringLiteral("BENCH");
    o.year = 2026;
    o.period = 202604;
    module::CareerImport import(db, o);
    QElapsedTimer t;
    t.start();
    const module::CareerImportPlan plan = import.plan(file, module::CareerFormat::Format1);
    const qint64 planNs = t.nsecsElapsed();
    import.post(plan);
    const double importSeconds = t.nsecsElapsed() / 1e9;
    const int rows = int(plan.preview.size());

    // The rows as the import wrote them, taken out and written back.
    QStringList columns;
    for (const auto& c : db.columnInfo(QStringLiteral("EMP_PROS")))
        if (c.name != QLatin1String("ID"))
            columns << c.name;
    QList<QList<db::Value>> stored;
    {
        db::Query q(db, QStringLiteral("SELECT * FROM EMP_PROS WHERE LEAVE_TYPE = '2604' ORDER BY RID"));
        for (q.open(); !q.eof(); q.next()) {
            QList<db::Value> v;
            for (const QString& c : std::as_const(columns))
                v << q.value(c);
            stored << v;
        }
    }
    QString cols, vals;
    for (int i = 0; i < columns.size(); ++i) {
        cols += (i ? QStringLiteral(", [") : QStringLiteral("[")) + columns[i] + QStringLiteral("]");
        vals += (i ? QStringLiteral(", :C") : QStringLiteral(":C")) + QString::number(i);
    }
    const auto writeBack = [&](bool sameWork) {
        db::Query::run(db, QStringLiteral("DELETE FROM EMP_PROS WHERE LEAVE_TYPE = '2604'"));
        db::Query::run(db, QStringLiteral("DELETE FROM USERAUDIT"));
        QElapsedTimer b;
        b.start();
        db::Transaction tx(db);
        db::Query insert(db, QStringLiteral("INSERT INTO EMP_PROS (") + cols + QStringLiteral(") VALUES (") + vals + QStringLiteral(")"));
        db::Query point(db, QStringLiteral("UPDATE EMPLOYEE SET SERVICE_POINT = :P WHERE EMP_NO = :E"));
        db::Query audit(db, QStringLiteral("INSERT INTO USERAUDIT (EMP_NO, EMP_NAME, USERID, OPERATION, TABLE_NAME, FIELD_NAME, "
                                           "OLD_VALUE, NEW_VALUE, CREATION_DATE) VALUES (:E, :N, 'BENCH', 'IMPORT-NEW', "
                                           "'CAREER', :F, :O, :V, :D)"));
        const QDate today = QDate::currentDate();
        for (const QList<db::Value>& v : std::as_const(stored)) {
            for (int i = 0; i < v.size(); ++i)
                insert.bind(QStringLiteral("C") + QString::number(i), v[i]);
            insert.exec();
            if (!sameWork)
                continue;
            const QString emp = v[columns.indexOf(QStringLiteral("EMP_CODE"))].asString();
            point.bind(QStringLiteral("P"), Money::fromUnits(1)).bind(QStringLiteral("E"), emp);
            point.exec();
            for (int k = 0; k < 2; ++k) {
                audit.bind(QStringLiteral("E"), emp).bind(QStringLiteral("N"), QStringLiteral("EMPLOYEE ") + emp);
                audit.bind(QStringLiteral("F"), k ? QStringLiteral("PAY_EFFECTIVE_DATE") : QStringLiteral("NEW_SALARY"));
                audit.bind(QStringLiteral("O"), k ? QString() : QStringLiteral("0.00"));
                audit.bind(QStringLiteral("V"), k ? QStringLiteral("01/04/2026") : QStringLiteral("2150.50"));
                audit.bind(QStringLiteral("D"), today);
                audit.exec();
            }
        }
        tx.commit();
        return b.nsecsElapsed() / 1e9;
    };
    const double rowsSeconds = writeBack(false);
    const double sameSeconds = writeBack(true);
    std::printf("%s: career import of %d rows: %.0f rows/s (%.3f s, of which reading and checking %.3f s); plain prepared "
                "inserts of the same rows in one transaction: %.0f rows/s (%.3f s), the import costs %.2fx; the same "
                "writes as the import (rows, service points, audit lines) by plain statements: %.0f rows/s (%.3f s), "
                "the import costs %.2fx\n",
                name, rows, rows / importSeconds, importSeconds, planNs / 1e9, stored.size() / rowsSeconds, rowsSeconds,
                importSeconds / rowsSeconds, stored.size() / sameSeconds, sameSeconds, importSeconds / sameSeconds);
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    module::registerProgramTables();
    int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (n <= 0)
        n = 10000;
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runBench(engine, dir, pg, n); });
    return 0;
}
