// The shared employee list (employees of the year, filtered by their pay
// group's January start) over N employees, beside a plain baseline: one raw
// sqlite3 select with the pay-group periods read once into a map. Prints
// rows/second of both.

#include "bench_timing.h"
#include "common/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/main/employee_data_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>

using namespace velto;

namespace {

const int kEmployees = bench::sized(20000, 40);
constexpr int kGroups = 50;

void createTables(db::Database& d)
{
    d.execScript(QStringLiteral(
        "CREATE TABLE EMPLOYEE (RID INTEGER PRIMARY KEY, EMP_NO VARCHAR(12), EMP_NAME VARCHAR(40), HIRED_DATE DATE, "
        "TERMINATION_DATE DATE, LAST_PAYMENT_DATE DATE, PAY_GROUP VARCHAR(8));"
        "CREATE UNIQUE INDEX EMPLOYEE_EMPLOYEE ON EMPLOYEE (EMP_NO);"
        "CREATE TABLE PGRP_TRX (RID INTEGER PRIMARY KEY, PAY_GROUP VARCHAR(8), PERIOD VARCHAR(6), START_DATE DATE, END_DATE DATE);"
        "CREATE INDEX PGRP_TRX_1 ON PGRP_TRX (PAY_GROUP, PERIOD);"));
    d.begin();
    db::Query ins(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, LAST_PAYMENT_DATE, PAY_GROUP) "
                                    "VALUES (:E, :N, :H, :L, :G)"));
    for (int i = 0; i < kEmployees; ++i) {
        ins.bind(QStringLiteral("E"), QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')));
        ins.bind(QStringLiteral("N"), QStringLiteral("Name %1").arg(i));
        ins.bind(QStringLiteral("H"), QDate(2010, 1, 1));
        ins.bind(QStringLiteral("L"), i % 5 == 0 ? QDate(2023, 12, 28 + i % 4) : QDate());
        ins.bind(QStringLiteral("G"), QStringLiteral("G%1").arg(i % kGroups));
        ins.exec();
    }
    db::Query grp(d, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES (:G, '202401', :S, :E)"));
    for (int g = 0; g < kGroups; ++g) {
        grp.bind(QStringLiteral("G"), QStringLiteral("G%1").arg(g));
        grp.bind(QStringLiteral("S"), QDate(2023, 12, 25 + g % 7));
        grp.bind(QStringLiteral("E"), QDate(2024, 1, 25));
        grp.exec();
    }
    d.commit();
}

std::pair<double, size_t> ours(db::Database& d)
{
    common::Session s;
    s.Db = &d;
    s.setPeriod(QStringLiteral("202403"));
    QElapsedTimer t;
    t.start();
    shell::TDataModuleEmp m(d, s.userContext(), s.periodContext(), s.filterContext());
    return {kEmployees / (t.nsecsElapsed() / 1e9), m.employees().size()};
}

std::pair<double, size_t> baseline(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    QElapsedTimer t;
    t.start();
    QHash<QByteArray, QByteArray> starts;
    sqlite3_stmt* g = nullptr;
    sqlite3_prepare_v2(h, "SELECT PAY_GROUP, START_DATE FROM PGRP_TRX WHERE PERIOD = '202401'", -1, &g, nullptr);
    while (sqlite3_step(g) == SQLITE_ROW)
        starts.insert(reinterpret_cast<const char*>(sqlite3_column_text(g, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(g, 1)));
    sqlite3_finalize(g);
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(h, "SELECT EMP_NO, EMP_NAME, HIRED_DATE, TERMINATION_DATE, LAST_PAYMENT_DATE, PAY_GROUP "
                          "FROM EMPLOYEE ORDER BY EMP_NO", -1, &sel, nullptr);
    size_t kept = 0;
    while (sqlite3_step(sel) == SQLITE_ROW) {
        const char* last = reinterpret_cast<const char*>(sqlite3_column_text(sel, 4));
        const QByteArray start = starts.value(reinterpret_cast<const char*>(sqlite3_column_text(sel, 5)), "2024-01-01");
        if (!last || QByteArray(last) >= start)
            ++kept;
    }
    sqlite3_finalize(sel);
    const double rate = kEmployees / (t.nsecsElapsed() / 1e9);
    sqlite3_close(h);
    return {rate, kept};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    auto d = db::Database::openSqlite(path);
    createTables(*d);
    const auto [ourRate, ourRows] = ours(*d);
    d.reset();
    const auto [baseRate, baseRows] = baseline(path);
    std::printf("employee list with year filter: %.0f rows/s (%zu kept)\n", ourRate, ourRows);
    std::printf("raw sqlite3 baseline:           %.0f rows/s (%zu kept)\n", baseRate, baseRows);
    return ourRows == baseRows ? 0 : 1;
}
