// The layout-driven CPF submission file for 10,000 employees with a fund
// deduction each, on SQLite and, when VELTO_TEST_PG names a cluster, on
// PostgreSQL: the whole run (the CPF tally check, the selection, the record
// writers and the file kept under a temporary name), beside a baseline that
// reads the same rows with plain prepared queries and writes the same bytes
// with plain writes, once straight into a file and once under a temporary
// name renamed when complete, as the run keeps its file.

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "cpf/cpf_pal_run.h"
#include "cpf/forms/cpf_session_contexts.h"
#include "cpf/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace velto;

namespace {

const int kPalEmployees = bench::sized(10000, 40);
const int kRepeats = bench::sized(5, 1);

qint64 best(qint64 sofar, qint64 ms) { return qMax<qint64>(1, sofar < 0 ? ms : qMin(sofar, ms)); }

void fillLayout(db::Database& db)
{
    struct F {
        const char* type;
        const char* code;
        int width;
        const char* value;
    };
    static const F fields[] = {
        {"H00", "FIX", 1, "H"},   {"H01", "EMP", 10, ""},  {"H02", "MTH", 2, ""},   {"H03", "YMD", 8, ""},
        {"H04", "TIM", 6, ""},    {"H05", "RSV", 118, ""}, {"S00", "FIX", 1, "S"},  {"S01", "EMP", 10, ""},
        {"S02", "YMTH", 6, ""},   {"S03", "ADV", 2, ""},   {"S04", "SAMT", 12, ""}, {"S05", "DCNT", 7, ""},
        {"D00", "FIX", 1, "D"},   {"D01", "EMP", 10, ""},  {"D02", "YMTH", 6, ""},  {"D03", "PAYC", 2, ""},
        {"D04", "EMPE2", 9, ""},  {"D05", "PAY", 12, ""},  {"D06", "OW", 10, ""},   {"D07", "AW", 10, ""},
        {"D08", "EMPS", 1, ""},   {"D09", "NAM", 22, ""},  {"F00", "FIX", 1, "T"},  {"F01", "EMP", 10, ""},
        {"F02", "TCNT", 7, ""},   {"F03", "TAMT", 15, ""},
    };
    db::Query row(db, QStringLiteral("INSERT INTO CPFRET (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [VALUE]) "
                                     "VALUES ('CPFPALN', :T, :F, 1, :W, :V)"));
    for (const F& f : fields) {
        row.bind(QStringLiteral("T"), QString::fromLatin1(f.type)).bind(QStringLiteral("F"), QString::fromLatin1(f.code));
        row.bind(QStringLiteral("W"), f.width).bind(QStringLiteral("V"), QString::fromLatin1(f.value));
        row.exec();
    }
}

void fill(db::Database& db)
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    dbupgrade::registerTables();
    cpf::registerTables();
    bench::createCompany(db);
    db::Transaction tx(db);
    bench::setYearParameters(db, 2026, {{QStringLiteral("COMPANY"), QStringLiteral("BENCH PTE LTD")}, {QStringLiteral("CFUND_NO"), QStringLiteral("201912345KPTE01")}});
    db::Query::run(db, QStringLiteral("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY) VALUES ('2026', 'CLASS1', 'CIT')"));
    for (int m = 1; m <= 2; ++m)
        db::Query::run(db, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                                          "VALUES ('MTH', 2026, :P, :S, :M, :E)"),
                       {{QStringLiteral("P"), QStringLiteral("20260%1").arg(m)}, {QStringLiteral("S"), QDate(2026, m, 1)},
                        {QStringLiteral("M"), QDate(2026, m, 15)}, {QStringLiteral("E"), QDate(2026, m, 1).addMonths(1).addDays(-1)}});
    fillLayout(db);
    db::Query emp(db, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_AC_NO, FUND_LEVY, PAY_GROUP, HIRED_DATE) "
                                     "VALUES (:E, :N, :A, 'CLASS1', 'MTH', :H)"));
    db::Query serv(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS) VALUES (:E, 'MASTER', 'E')"));
    db::Query pay(db, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, TOTAL_CPF, CPFEMPEE, CPFEMPER) "
                                     "VALUES ('202601', 'E', :E, :T, -620, 860)"));
    db::Query ytd(db, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, EMPLOYEECPF, EMPLOYERCPF) "
                                     "VALUES (:E, '202601', 'E', :O, -620, 860)"));
    db::Query fund(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                      "VALUES ('202601', 'E', :E, 'CDAC', 1, -1)"));
    for (int i = 0; i < kPalEmployees; ++i) {
        const QString e = QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
        emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("N"), QStringLiteral("Employee %1").arg(i))
            .bind(QStringLiteral("A"), QStringLiteral("S%1A").arg(1000000 + i)).bind(QStringLiteral("H"), QDate(2020, 1, 6));
        emp.exec();
        serv.bind(QStringLiteral("E"), e);
        serv.exec();
        pay.bind(QStringLiteral("E"), e).bind(QStringLiteral("T"), Money::fromCents(148000 + i));
        pay.exec();
        ytd.bind(QStringLiteral("E"), e).bind(QStringLiteral("O"), Money::fromCents(400000 + i));
        ytd.exec();
        fund.bind(QStringLiteral("E"), e);
        fund.exec();
    }
    tx.commit();
}

// Reads every column of every row; the count of values not null.
qsizetype readAll(db::Query& q)
{
    qsizetype cells = 0;
    q.open();
    const int columns = q.columnCount();
    for (; !q.eof(); q.next())
        for (int i = 0; i < columns; ++i)
            cells += q.value(i).isNull() ? 0 : 1;
    q.close();
    return cells;
}

void runPalBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("pal.db")), pgConf, QStringLiteral("cpf_pal_bench"));
    db::Database* db = target.db.get();
    fill(*db);
    if (engine == db::Engine::PostgreSQL)
        db->execScript(QStringLiteral("ANALYZE"));

    common::Session session;
    session.Db = db;
    session.UserId = QStringLiteral("MASTER");
    session.EditPeriod = QStringLiteral("202601");
    cpf::CpfPalParams p;
    p.layoutCode = QStringLiteral("CPFPALN");
    p.period = QStringLiteral("202601");
    p.adviceCode = QStringLiteral("01");
    p.now = QDateTime(QDate(2026, 2, 3), QTime(9, 0));
    p.outputPath = dir.filePath(QStringLiteral("PAL.DTL"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;

    // The shared machine is noisy: each side's best of a few runs.
    QElapsedTimer t;
    qint64 fileMs = -1;
    for (int r = 0; r < kRepeats; ++r) {
        t.restart();
        cpf::CpfPalRun(*db, cpf::CpfSubmissionContextOf(session), prompt, progress).WriteCpfSubmissionFile(p);
        fileMs = best(fileMs, t.elapsed());
    }

    QFile made(p.outputPath);
    made.open(QIODevice::ReadOnly);
    const QByteArray bytes = made.readAll();
    const QList<QByteArray> lines = bytes.split('\n');

    // Baseline: the same rows by plain prepared queries.
    qsizetype cells = 0;
    qint64 readMs = -1;
    for (int r = 0; r < kRepeats; ++r) {
        t.restart();
        db::Query layout(*db, QStringLiteral("SELECT FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [VALUE] FROM CPFRET WHERE CODE = :C "
                                             "ORDER BY FIELDTYPE"));
        layout.bind(QStringLiteral("C"), QStringLiteral("CPFPALN"));
        cells = readAll(layout);
        db::Query tally(*db, QStringLiteral("SELECT P_HTRX.CYCLE, P_HTRX.EMPCODE, P_HTRX.CPFEMPER, P_HTRX.CPFEMPEE, YTDEMPL.EMPCODE, "
                                            "YTDEMPL.EMPLOYERCPF, YTDEMPL.EMPLOYEECPF FROM P_HTRX LEFT JOIN YTDEMPL "
                                            "ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD "
                                            "AND YTDEMPL.CYCLE = P_HTRX.CYCLE WHERE P_HTRX.PERIOD = :P ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE"));
        tally.bind(QStringLiteral("P"), QStringLiteral("202601"));
        cells += readAll(tally);
        db::Query funds(*db, QStringLiteral("SELECT P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.EMPCODE, EMPLOYEE.FUND_AC_NO, SUM(P_DTRXAW.AMOUNT) "
                                            "FROM P_DTRXAW JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_DTRXAW.EMPCODE JOIN EMPSERV "
                                            "ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :U WHERE P_DTRXAW.PERIOD = :P "
                                            "GROUP BY P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.EMPCODE, EMPLOYEE.FUND_AC_NO "
                                            "ORDER BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE"));
        funds.bind(QStringLiteral("U"), QStringLiteral("MASTER")).bind(QStringLiteral("P"), QStringLiteral("202601"));
        cells += readAll(funds);
        db::Query employees(*db, QStringLiteral(
            "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, "
            "EMPLOYEE.IS_SOCSO_OLD, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.FUND_LEVY, SUM(P_HTRX.FWL), SUM(P_HTRX.SDF), SUM(P_HTRX.VOLCPFER) + SUM(P_HTRX.VOLCPFEE), "
            "SUM(P_HTRX.TOTAL_CPF), SUM(YTDEMPL.CPFOWWAGE), SUM(YTDEMPL.CPFAWWAGE) FROM P_HTRX JOIN EMPLOYEE "
            "ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :U "
            "JOIN YTDEMPL ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE "
            "WHERE P_HTRX.PERIOD = :P GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.HIRED_DATE, "
            "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.IS_SOCSO_OLD, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, "
            "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.PAY_GROUP, EMPLOYEE.FUND_LEVY ORDER BY EMPLOYEE.FUND_AC_NO, EMPLOYEE.EMP_NO"));
        employees.bind(QStringLiteral("U"), QStringLiteral("MASTER")).bind(QStringLiteral("P"), QStringLiteral("202601"));
        cells += readAll(employees);
        readMs = best(readMs, t.elapsed());
    }

    // The same bytes, one line at a time.
    const auto writeLines = [&](QIODevice& f) {
        for (int i = 0; i + 1 < lines.size(); ++i) {
            f.write(lines[i]);
            f.write("\n", 1);
        }
    };
    qint64 plainMs = -1;
    for (int r = 0; r < kRepeats; ++r) {
        t.restart();
        QFile plain(dir.filePath(QStringLiteral("PLAIN.DTL")));
        plain.open(QIODevice::WriteOnly);
        writeLines(plain);
        plain.close();
        plainMs = best(plainMs, t.elapsed());
    }
    qint64 keptMs = -1;
    for (int r = 0; r < kRepeats; ++r) {
        t.restart();
        QSaveFile kept(dir.filePath(QStringLiteral("KEPT.DTL")));
        kept.open(QIODevice::WriteOnly);
        writeLines(kept);
        kept.commit();
        keptMs = best(keptMs, t.elapsed());
    }
    const qint64 baseMs = readMs + keptMs;
    const qint64 plainBaseMs = readMs + plainMs;

    std::printf("CPF submission file, %d employees (%s), best of %d: %lld ms (%.0f employees/s); baseline %lld values + %lld bytes kept "
                "under a temporary name: %lld ms, ratio %.1f; written straight: %lld ms, ratio %.1f\n",
                kPalEmployees, name, kRepeats, static_cast<long long>(fileMs), kPalEmployees * 1000.0 / fileMs,
                static_cast<long long>(cells), static_cast<long long>(bytes.size()), static_cast<long long>(baseMs),
                double(fileMs) / double(baseMs), static_cast<long long>(plainBaseMs), double(fileMs) / double(plainBaseMs));
    target.db.reset();
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runPalBench(engine, dir, pg); });
    return 0;
}
