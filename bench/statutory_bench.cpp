// The statutory steps of a pay run per employee (levy, CPF fund class and
// contribution with the year's ceiling, SDF with the MSO, community funds),
// for 500 employees with eleven months of year-to-date rows each, beside
// raw sqlite3 (set up as the program's connection is) reading the same
// rows and writing the same ceiling and fund rows with prepared statements
// and a plain 20 % / 17 % computation.

#include "bench_company.h"
#include "bench_timing.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payengine/employee_pay.h"
#include "payengine/statutory_steps.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "setup/tables.h"
#include "statutory/tables.h"
#include "raw_sqlite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace velto;

namespace {

const int kEmployees = bench::sized(500, 40);

QString empCode(int i) { return QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')); }

QString preparedDatabase()
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    newyear::registerTables();
    dbupgrade::registerTables();
    statutory::registerTables();
    path = dir.filePath(QStringLiteral("statutory.db"));
    auto db = db::Database::openSqlite(path);
    bench::createCompany(*db);
    newyear::LoadCpfRateTable(*db, 2026);
    db::Transaction tx(*db);
    bench::setYearParameters(*db, 2026, {{QStringLiteral("DEDUCT_MID_CPF"), QStringLiteral("T")}, {QStringLiteral("ISINCPREFIXS"), QStringLiteral("2")}});
    // The CDAC pay item and its bands come with the company; the run counts
    // the fund as a deduction of its own.
    db::Query::run(*db, QStringLiteral("UPDATE ALLOWNCE SET IS_FUND = 'N' WHERE [YEAR] = '2026' AND ALLOW_CODE = 'CDAC'"));
    db::Query::run(*db, QStringLiteral("DELETE FROM CFUND_NEW WHERE CAT = 'CDAC'"));
    db::Query::run(*db, QStringLiteral("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                                       "('CDAC', '01', 0, 2000, 0.5), ('CDAC', '02', 2000.01, 3500, 1), ('CDAC', '03', 3500.01, 5000, 1.5), "
                                       "('CDAC', '04', 5000.01, 7500, 2), ('CDAC', '05', 7500.01, 99999999, 3)"));
    db::Query emp(*db, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, FUND_LEVY, DOB, HIRED_DATE, PAY_TYPE, RFUND_CODE1) "
                                      "VALUES (:E, 'CLASS1', :D, :H, 'SM', 'CDAC')"));
    db::Query ytd(*db, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, ORI_OWWAGE) VALUES (:E, :P, 'E', :O, :O)"));
    for (int e = 0; e < kEmployees; ++e) {
        emp.bind(QStringLiteral("E"), empCode(e)).bind(QStringLiteral("D"), QDate(1960 + e % 40, 1 + e % 12, 1));
        emp.bind(QStringLiteral("H"), QDate(2015, 1, 1));
        emp.exec();
        for (int month = 1; month <= 11; ++month) {
            ytd.bind(QStringLiteral("E"), empCode(e)).bind(QStringLiteral("P"), QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')));
            ytd.bind(QStringLiteral("O"), Money::fromUnits(3000 + 13 * e));
            ytd.exec();
        }
    }
    tx.commit();
    return path;
}

void BM_StatutoryStepsPerEmployee(benchmark::State& state)
{
    auto db = db::Database::openSqlite(preparedDatabase());
    payrun::RunSetup setup;
    payrun::StatutorySteps steps(*db, QStringLiteral("202612"), QStringLiteral("E"));
    payrun::RunContext run = payrun::RunContext::forRun(setup, QStringLiteral("202612"), QStringLiteral("E"), QString(), false);
    run.choices.RunYear = 2026;
    for (auto _ : state) {
        for (int e = 0; e < kEmployees; ++e) {
            db::Transaction tx(*db);
            payrun::EmployeePay pay(*db, setup);
            pay.attachRun(run);
            pay.load().key.EmpCode = empCode(e);
            pay.load().key.Period = QStringLiteral("202612");
            pay.load().key.RunCode = QStringLiteral("E");
            pay.load().window.RunStartDate = QDate(2026, 12, 1);
            pay.load().window.RunEndDate = QDate(2026, 12, 31);
            pay.cpf.FundClass = QStringLiteral("CLASS1");
            pay.cpf.CpfOrdinaryWage = Money::fromUnits(3000 + 13 * e);
            pay.cpf.CpfAdditionalWage = Money::fromUnits(5000);
            pay.cpf.CpfTotalWage = pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage;
            pay.cpf.OwSnapshot = pay.cpf.CpfOrdinaryWage;
            pay.totals.RunBasic = pay.load().career.MonthSalary = pay.cpf.CpfOrdinaryWage;
            pay.funds.SdfWageCeiling = Money::fromUnits(4500);
            pay.funds.SdfRate = Money::fromCents(25);
            pay.funds.SdfMinimum = Money::fromUnits(2);
            steps.ComputeFwLevyAndPrMonthWage(pay, pay.in(), pay.rates, pay.totals, pay.cpf, pay.otherCycles);
            steps.DetermineCpfFundClass(pay, pay.in(), pay.cpf, pay.funds, pay.otherCycles, payrun::CpfMode::PayRun);
            benchmark::DoNotOptimize(steps.ComputeSdf(pay, pay.in(), pay.mode, pay.npl, pay.totals, pay.cpf, pay.funds, pay.otherCycles, payrun::CpfMode::PayRun));
            benchmark::DoNotOptimize(steps.PostCommunityFunds(pay, pay.in(), pay.npl, pay.totals, pay.cpf, pay.funds, pay.otherCycles));
            tx.commit();
        }
    }
    state.counters["employees_per_second"] = benchmark::Counter(kEmployees, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawSqliteCpfRows(benchmark::State& state)
{
    sqlite3* raw = bench::openRawSqlite(preparedDatabase());
    sqlite3_stmt* emp = nullptr;
    sqlite3_stmt* ytd = nullptr;
    sqlite3_stmt* rate = nullptr;
    sqlite3_stmt* ceiling = nullptr;
    sqlite3_stmt* fund = nullptr;
    sqlite3_prepare_v2(raw, "SELECT DOB, HIRED_DATE, RFUND_CODE1 FROM EMPLOYEE WHERE EMP_NO=?1", -1, &emp, nullptr);
    sqlite3_prepare_v2(raw, "SELECT PERIOD, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID FROM YTDEMPL WHERE EMPCODE=?1 AND PERIOD>='202501' "
                            "AND PERIOD<='202612' ORDER BY PERIOD, CYCLE", -1, &ytd, nullptr);
    sqlite3_prepare_v2(raw, "SELECT S5_ER_OW, S5_AW_EE FROM CPFNEW2 WHERE YEAR='2026' AND CPF_CAT='S' ORDER BY CPF_AGE_TYPE", -1, &rate, nullptr);
    sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO CPFMAX (RID, EMPCODE, YEAR, CPFMAX) VALUES (?2, ?1, '2026', ?3)", -1, &ceiling, nullptr);
    sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO P_DTRXAW (RID, PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                            "VALUES (?2, '202612', 'R', ?1, 'CDAC', -9900, -2)", -1, &fund, nullptr);
    for (auto _ : state) {
        for (int e = 0; e < kEmployees; ++e) {
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            const QByteArray code = empCode(e).toLatin1();
            sqlite3_bind_text(emp, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(emp);
            sqlite3_reset(emp);
            sqlite3_bind_text(ytd, 1, code.constData(), -1, SQLITE_TRANSIENT);
            qint64 owCents = 0;
            while (sqlite3_step(ytd) == SQLITE_ROW)
                owCents += std::min<qint64>(qint64(sqlite3_column_double(ytd, 1) * 100), 800000);
            sqlite3_reset(ytd);
            sqlite3_step(rate);
            sqlite3_reset(rate);
            const qint64 ow = 300000 + 1300 * e;
            const qint64 wage = std::min<qint64>(ow, 800000) + 500000;
            const qint64 employee = wage * 20 / 10000 * 100;
            const qint64 total = (wage * 37 + 5000) / 10000 * 100;
            benchmark::DoNotOptimize(total - employee);
            sqlite3_bind_text(ceiling, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(ceiling, 2, 100000 + e);
            sqlite3_bind_double(ceiling, 3, double(10200000 - owCents - ow) / 100);
            sqlite3_step(ceiling);
            sqlite3_reset(ceiling);
            sqlite3_bind_text(fund, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(fund, 2, 100000 + e);
            sqlite3_step(fund);
            sqlite3_reset(fund);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    for (sqlite3_stmt* s : {emp, ytd, rate, ceiling, fund}) sqlite3_finalize(s);
    sqlite3_close(raw);
    state.counters["employees_per_second"] = benchmark::Counter(kEmployees, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_StatutoryStepsPerEmployee)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSqliteCpfRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
