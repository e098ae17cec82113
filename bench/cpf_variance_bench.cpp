// The year's CPF variance of a generated company (10,000 employees by
// default, twelve months of year-to-date CPF records each, a December bonus
// above the ceiling for every tenth) on SQLite and, when VELTO_TEST_PG names
// a cluster, on PostgreSQL. Beside it a baseline measured in the same run:
// the same period rows read through one plain prepared query, row by row,
// without computing anything.

#include "bench_target.h"
#include "pay_run_company.h"

#include "common/session/session.h"
#include "cpf/cpf_variance.h"
#include "cpf/forms/cpf_session_contexts.h"
#include "dbupgrade/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

void generateVarianceCompany(db::Database& db, int n)
{
    db::Transaction t(db);
    db::Query emp(db, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, DOB, FUND_LEVY, FUND_AC_NO) "
                                     "VALUES (:E, :N, :D, 'CLASS1', :A)"));
    db::Query serv(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
    db::Query ytd(db, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, "
                                     "EMPLOYEECPF, EMPLOYERCPF) VALUES (:E, :P, :C, :OW, :AW, :PAID, :EE, :ER)"));
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("V%1").arg(i, 6, 10, QLatin1Char('0'));
        emp.bind(QStringLiteral("E"), code)
            .bind(QStringLiteral("N"), QStringLiteral("EMPLOYEE %1").arg(i))
            .bind(QStringLiteral("D"), QDate(1970 + i % 35, 1 + i % 12, 1))
            .bind(QStringLiteral("A"), QStringLiteral("S%1A").arg(1000000 + i));
        emp.exec();
        serv.bind(QStringLiteral("E"), code);
        serv.exec();
        for (int month = 1; month <= 12; ++month) {
            ytd.bind(QStringLiteral("E"), code)
                .bind(QStringLiteral("P"), QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')))
                .bind(QStringLiteral("C"), QStringLiteral("E"))
                .bind(QStringLiteral("OW"), Money::fromUnits(9000))
                .bind(QStringLiteral("AW"), Money())
                .bind(QStringLiteral("PAID"), Money())
                .bind(QStringLiteral("EE"), Money::fromUnits(-1600))
                .bind(QStringLiteral("ER"), Money::fromUnits(1360));
            ytd.exec();
        }
        if (i % 10 == 0) {
            ytd.bind(QStringLiteral("E"), code)
                .bind(QStringLiteral("P"), QStringLiteral("202612"))
                .bind(QStringLiteral("C"), QStringLiteral("B"))
                .bind(QStringLiteral("OW"), Money())
                .bind(QStringLiteral("AW"), Money::fromUnits(10000))
                .bind(QStringLiteral("PAID"), Money::fromUnits(10000))
                .bind(QStringLiteral("EE"), Money::fromUnits(-2000))
                .bind(QStringLiteral("ER"), Money::fromUnits(1700));
            ytd.exec();
        }
    }
    t.commit();
}

// The same period sums through one plain prepared query.
double varianceBaseline(db::Database& db, int n)
{
    QElapsedTimer timer;
    timer.start();
    db::Query q(db, QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.FUND_LEVY, EMPLOYEE.DOB, "
        "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, YTDEMPL.PERIOD, "
        "Sum(YTDEMPL.CPFOWWAGE) as CPFOWWAGE, Sum(YTDEMPL.CPFAWWAGE) as CPFAWWAGE, Sum(YTDEMPL.ACTUAL_AW_PAID) as PAID, "
        "Sum(YTDEMPL.EMPLOYEECPF) as EE, Sum(YTDEMPL.EMPLOYERCPF) as ER "
        "FROM EMPLOYEE EMPLOYEE, EMPSERV EMPSERV, YTDEMPL YTDEMPL WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "AND YTDEMPL.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :U AND YTDEMPL.PERIOD >= '202601' "
        "AND YTDEMPL.PERIOD <= '202612' GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, "
        "EMPLOYEE.FUND_LEVY, EMPLOYEE.DOB, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.TERMINATION_DATE, "
        "EMPLOYEE.LAST_PAYMENT_DATE, YTDEMPL.PERIOD ORDER BY EMPLOYEE.EMP_NO, YTDEMPL.PERIOD"));
    q.bind(QStringLiteral("U"), QStringLiteral("BENCH"));
    Money sum;
    for (q.open(); !q.eof(); q.next())
        sum += q.money(QStringLiteral("CPFOWWAGE"));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (sum.isZero())
        std::printf("  (baseline read nothing)\n");
    return n / seconds;
}

void runVarianceBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int n)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("cpf_variance.db")), pgConf,
                                             QStringLiteral("cpf_variance_bench"));
    bench::PayRunCompany company(*target.db, 2026);
    generateVarianceCompany(*target.db, n);
    if (engine == db::Engine::PostgreSQL)
        target.db->execScript(QStringLiteral("ANALYZE"));

    common::Session session;
    session.Db = target.db.get();
    session.UserId = QStringLiteral("BENCH");
    session.setPeriod(QStringLiteral("202612"));
    QElapsedTimer timer;
    timer.start();
    const QList<cpf::CpfVarianceRow> rows = cpf::CpfVarianceRun(*target.db, cpf::CpfCheckContextOf(session)).compute();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    int listed = 0;
    for (const cpf::CpfVarianceRow& r : rows)
        listed += cpf::CpfVarianceLinePrinted(r) ? 1 : 0;
    const double rate = rows.size() / seconds;
    const double baseline = varianceBaseline(*target.db, n);
    std::printf("%s: CPF variance of %lld employees x 12 periods: %.0f employees/s, %d listed (plain prepared query of the "
                "same period rows: %.0f employees/s; the computation costs %.2fx)\n",
                name, static_cast<long long>(rows.size()), rate, listed, baseline, baseline / rate);
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 10000;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).toInt() > 0)
        n = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir dir;
    runVarianceBench(db::Engine::SQLite, dir, QString(), n);
    const QString pgConf = qEnvironmentVariable("VELTO_TEST_PG");
    if (!pgConf.isEmpty())
        runVarianceBench(db::Engine::PostgreSQL, dir, pgConf, n);
    return 0;
}
