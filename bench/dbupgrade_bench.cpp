// The logon's refresh of the user's employee rows over N employees, beside a
// plain baseline: the same find-and-write per employee with raw sqlite3
// prepared statements in one transaction. Prints rows/second of both.

#include "bench_timing.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "dbupgrade/forms/login_session.h"
#include "dbupgrade/login_data.h"
#include "dbupgrade/login_refresh.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "platform/db/schema.h"
#include "setup/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>

using namespace velto;

namespace {

const int kEmployees = bench::sized(20000, 40);

struct PlainRules : dbupgrade::LoginDataRules {
    Money ServiceYearsAtPeriod(const QString&, const QDate& start) override { return Money::fromCents(start.month()); }
    double LeaveServiceYears(const db::Record&, const QString&) override { return 3.25; }
    QString CpfEmployeeStatus(const db::Record&, const QString&) override { return QStringLiteral("N"); }
    void CareerSnapshot(const db::Record& e, const QString&, bool, dbupgrade::EmpServValues& row) override
    {
        row.insert(QStringLiteral("COST_CENTRE"), e.text(QStringLiteral("CC")));
        row.insert(QStringLiteral("DEPARTMENT"), QStringLiteral("D1"));
    }
    void LatestCareer(const db::Record&, dbupgrade::EmpServValues&) override {}
};

void createTables(db::Database& d)
{
    d.execScript(QStringLiteral(
        "CREATE TABLE EMPLOYEE (RID INTEGER PRIMARY KEY, EMP_NO VARCHAR(12), DOB DATE, LAST_PAYMENT_DATE DATE, CC VARCHAR(12));"
        "CREATE TABLE EMPSERV (RID INTEGER PRIMARY KEY, USERID VARCHAR(8), EMP_NO VARCHAR(12), AGE NUMERIC(19,4), "
        "LEN_OF_SVS_YRS NUMERIC(19,4), LEN_OF_SVS_MTH INTEGER, EMP_STATUS VARCHAR(1), COST_CENTRE VARCHAR(12), DEPARTMENT VARCHAR(8));"
        "CREATE UNIQUE INDEX EMPSERV_PRIMARY ON EMPSERV (EMP_NO, USERID);"
        "CREATE TABLE CUSTOM (RID INTEGER PRIMARY KEY, PROGRAM VARCHAR(25), PARAMETER VARCHAR(50));"));
    d.begin();
    db::Query ins(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DOB, CC) VALUES (:E, :D, :C)"));
    for (int i = 0; i < kEmployees; ++i) {
        ins.bind(QStringLiteral("E"), QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')));
        ins.bind(QStringLiteral("D"), QDate(1960 + i % 40, 1 + i % 12, 1));
        ins.bind(QStringLiteral("C"), QStringLiteral("CC%1").arg(i % 50));
        ins.exec();
    }
    d.commit();
}

double ours(const QString& path)
{
    auto d = db::Database::openSqlite(path);
    createTables(*d);
    PlainRules rules;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    db::Query emps(*d, QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO"));
    dbupgrade::LoginDataParams p{QStringLiteral("U1"), QStringLiteral("202512"), common::CustomerProfile(), {}, 0};
    QElapsedTimer t;
    t.start();
    dbupgrade::InitializeLoginData(*d, emps, p, rules, prompt, progress);
    return kEmployees / (t.nsecsElapsed() / 1e9);
}

double baseline(const QString& path)
{
    {
        auto d = db::Database::openSqlite(path);
        createTables(*d);
    }
    sqlite3* h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_stmt *sel = nullptr, *find = nullptr, *ins = nullptr;
    sqlite3_prepare_v2(h, "SELECT EMP_NO, DOB, CC FROM EMPLOYEE ORDER BY EMP_NO", -1, &sel, nullptr);
    sqlite3_prepare_v2(h, "SELECT RID FROM EMPSERV WHERE EMP_NO = ? AND USERID = ?", -1, &find, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO EMPSERV (USERID, EMP_NO, AGE, LEN_OF_SVS_YRS, LEN_OF_SVS_MTH, EMP_STATUS, COST_CENTRE, DEPARTMENT) "
                          "VALUES ('U1', ?, ?, 3.25, 39, 'N', ?, 'D1')", -1, &ins, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(sel) == SQLITE_ROW) {
        const unsigned char* emp = sqlite3_column_text(sel, 0);
        sqlite3_bind_text(find, 1, reinterpret_cast<const char*>(emp), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(find, 2, "U1", -1, SQLITE_STATIC);
        sqlite3_step(find);
        sqlite3_reset(find);
        sqlite3_bind_text(ins, 1, reinterpret_cast<const char*>(emp), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 2, 1.0);
        sqlite3_bind_text(ins, 3, reinterpret_cast<const char*>(sqlite3_column_text(sel, 2)), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    const double rate = kEmployees / (t.nsecsElapsed() / 1e9);
    sqlite3_finalize(sel);
    sqlite3_finalize(find);
    sqlite3_finalize(ins);
    sqlite3_close(h);
    return rate;
}

// The same refresh with the shared rules (status letter, service length and
// the career snapshot from two career records per employee) over the
// catalogue's tables.
double withSharedRules(const QString& path)
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    leave::registerTables();
    auto d = db::Database::openSqlite(path);
    auto& cat = db::Catalogue::instance();
    for (const char* t : {"EMPLOYEE", "EMPSERV", "EMP_PROS", "EMPLOYMT", "PGRP_TRX", "CUSTOM", "LEAVESET"})
        d->createTable(*cat.find(QLatin1String(t)));
    d->begin();
    for (int m = 1; m <= 12; ++m) {
        const QDate start(2025, m, 1);
        db::Query::run(*d, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES ('M1', :P, :S, :E)"),
                       {{QStringLiteral("P"), start.toString(QStringLiteral("yyyyMM"))}, {QStringLiteral("S"), start},
                        {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
    }
    db::Query emp(*d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DOB, HIRED_DATE, PAY_GROUP) VALUES (:E, :D, :H, 'M1')"));
    db::Query car(*d, QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, ID, PAY_EFFECTIVE_DATE, COST_CENTRE, DEPARTMENT, NEW_SALARY) "
                                     "VALUES (:E, :I, :P, 'CC', 'D1', 3000)"));
    for (int i = 0; i < kEmployees; ++i) {
        const QString no = QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0'));
        emp.bind(QStringLiteral("E"), no);
        emp.bind(QStringLiteral("D"), QDate(1960 + i % 40, 1 + i % 12, 1));
        emp.bind(QStringLiteral("H"), QDate(2000 + i % 20, 1 + i % 12, 10));
        emp.exec();
        for (int k = 0; k < 2; ++k) {
            car.bind(QStringLiteral("E"), no);
            car.bind(QStringLiteral("I"), 2 * i + k + 1);
            car.bind(QStringLiteral("P"), QDate(2024 + k, 1 + i % 12, 1));
            car.exec();
        }
    }
    d->commit();
    common::Session s;
    s.Db = d.get();
    s.UserId = QStringLiteral("U1");
    s.EditCycle = QStringLiteral("E");
    s.setPeriod(QStringLiteral("202512"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QElapsedTimer t;
    t.start();
    dbupgrade::RunLoginInitialisation(s, common::SqlFilter::constant(QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO")), prompt,
                                      progress);
    return kEmployees / (t.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const double a = ours(dir.filePath(QStringLiteral("ours.db")));
    const double b = baseline(dir.filePath(QStringLiteral("plain.db")));
    std::printf("login refresh, %d employees: %.0f rows/s (raw sqlite3 baseline %.0f rows/s, ratio %.2f)\n", kEmployees, a, b, a / b);
    const double c = withSharedRules(dir.filePath(QStringLiteral("shared.db")));
    std::printf("login refresh with status, service and career snapshot: %.0f rows/s (ratio to the baseline %.2f)\n", c, c / b);
    return 0;
}
