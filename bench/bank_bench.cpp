// The DBSG3 salary file of 10,000 employees through the bank export run, on
// SQLite and (when VELTO_TEST_PG names a cluster) PostgreSQL. Beside it the
// physical cost of the same work: the same payment rows (with the columns
// the field codes read) and accounts by plain queries, and the same bytes by
// plain writes.

#include "bench_company.h"
#include "bankfile/tables.h"
#include "bankfile/bank_run.h"
#include "bankfile/tables_run.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace velto;

namespace {

const int kEmployees = bench::sized(10000, 40);

const char* const kBankBenchTables[] = {"OUTDSK_H", "OUTDSK_D", "PAYPARA6", "BANKDBSGRP", "ERRORLOG", "TRNNO", "PAYPARA1",
                                        "PAYPARA", "CODE", "PAY_BANK", "PGRP_TRX", "EMPLOYEE", "EMPSERV", "EMPMISC",
                                        "EMP_BNK", "P_HTRX"};

// FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, VALUE, FORMAT.
const char* const kDbsg3Rows[][6] = {
    {"D10", "FIX", "1", "2", "22", ""},        {"D11", "ED2", "3", "37", "", ""},     {"D12", "BIC", "38", "72", "", ""},
    {"D13", "BR_AC", "73", "106", "", ""},     {"D14", "NAM", "107", "246", "", ""},  {"D15", "FIX", "247", "250", "SALA", ""},
    {"D16", "FIX", "251", "253", "SGD", ""},   {"D17", "PAY", "254", "264", "", "0.00"}, {"D18", "SPC", "265", "299", "", ""},
    {"D19", "SPC", "300", "439", "", ""},      {"D20", "FIX", "440", "440", "N", ""}, {"D21", "FIX", "441", "580", "", ""},
    {"D22", "FIX", "581", "720", "", ""},      {"D23", "SPC", "721", "998", "", ""},  {"D24", "FIX", "999", "1000", "10", ""},
    {"F10", "NRN2", "1", "11", "LZERO", ""},   {"F11", "TOT", "12", "29", "", ""},
    {"F12", "FIX", "30", "40", "00000000000", ""}, {"F13", "FIX", "41", "58", "000000000000000000", ""},
    {"F14", "SPC", "59", "84", "", ""},        {"F15", "H_DBS", "85", "95", "", ""},  {"F16", "SPC", "96", "998", "", ""},
    {"F17", "FIX", "999", "1000", "20", ""},   {"H10", "YMD3", "1", "8", "", "DDMMYYYY"}, {"H11", "HMS", "9", "14", "", "HHMMSS"},
    {"H12", "SID", "15", "22", "", ""},        {"H13", "YMD4", "23", "30", "", "DDMMYYYY"}, {"H14", "BR_CO", "31", "64", "", ""},
    {"H15", "CO3", "65", "204", "", ""},       {"H16", "SPC", "205", "238", "", ""},  {"H17", "CO2", "239", "243", "", ""},
    {"H18", "FIX", "244", "278", "", ""},      {"H19", "FIX", "279", "279", "C", ""}, {"H20", "SPC", "280", "998", "", ""},
    {"H21", "FIX", "999", "1000", "01", ""}};

void fillCompany(db::Database& d)
{
    bench::createCompany(d);
    db::Query::run(d, QStringLiteral("INSERT INTO TRNNO (AUTO6, AUTO17) VALUES (0, 0)"));
    bench::setYearParameters(d, 2026, {{QStringLiteral("COMPANY"), QStringLiteral("BENCH PTE LTD")}, {QStringLiteral("CBANK_CODE"), QStringLiteral("7171")}, {QStringLiteral("CBANK_BRANCH"), QStringLiteral("081")}, {QStringLiteral("CBANK_ACCOUNT_NO"), QStringLiteral("0720123456")}, {QStringLiteral("G_DATEFORMAT"), QStringLiteral("DD/MM/YYYY")}});
    for (const char* bank : {"7171", "7339"})
        db::Query::run(d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, APY_MSG) VALUES ('BIC', :C, :B)"),
                       {{"C", QLatin1String(bank)}, {"B", QLatin1String(bank) == QLatin1String("7171") ? "DBSSSGSGXXX" : "OCBCSGSGXXX"}});
    // The layout measured is the benchmark's own, in place of the built-in
    // template of the same code that creation gives the company.
    db::Query::run(d, QStringLiteral("DELETE FROM OUTDSK_D WHERE CODE = 'DBSG3'"));
    db::Query::run(d, QStringLiteral("DELETE FROM OUTDSK_H WHERE CODE = 'DBSG3'"));
    db::Query::run(d, QStringLiteral("INSERT INTO OUTDSK_H (CODE, [DESC], INTERNAL, BANKFORMAT, VERSION) "
                                     "VALUES ('DBSG3', 'DBS(G3)', 'F', 'NEW_GIRO', 1.2)"));
    db::Query f(d, QStringLiteral("INSERT INTO OUTDSK_D (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [VALUE], [FORMAT]) "
                                  "VALUES ('DBSG3', :T, :F, :A, :B, :V, :FM)"));
    for (const auto& r : kDbsg3Rows) {
        f.bind("T", QLatin1String(r[0])).bind("F", QLatin1String(r[1])).bind("A", QString::fromLatin1(r[2]).toInt())
            .bind("B", QString::fromLatin1(r[3]).toInt()).bind("V", QLatin1String(r[4])).bind("FM", QLatin1String(r[5]));
        f.exec();
    }
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES (:E, :N)"));
    db::Query srv(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')"));
    db::Query bnk(d, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE) "
                                    "VALUES (:E, :B, :R, :A, :E)"));
    db::Query pay(d, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BANKAMT) VALUES ('202612', 'E', :E, :A)"));
    d.begin();
    for (int i = 0; i < kEmployees; ++i) {
        const QString e = QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0'));
        emp.bind("E", e).bind("N", QStringLiteral("EMPLOYEE NUMBER %1").arg(i));
        emp.exec();
        srv.bind("E", e);
        srv.exec();
        const bool ocbc = i % 3 == 0;
        bnk.bind("E", e).bind("B", ocbc ? QStringLiteral("7339") : QStringLiteral("7171"))
            .bind("R", ocbc ? QStringLiteral("501") : QStringLiteral("081")).bind("A", QString::number(100000000 + i));
        bnk.exec();
        pay.bind("E", e).bind("A", Money::fromCents(200000 + i * 7));
        pay.exec();
    }
    d.commit();
}

struct Timing {
    double seconds = 0;
    qint64 lines = 0;
    QByteArray bytes;
};

Timing throughTheRun(db::Database& d, const QString& file)
{
    bankfile::BankExportParams p;
    p.formatCode = QStringLiteral("DBSG3");
    p.period = QStringLiteral("202612");
    p.cycle = QStringLiteral("E");
    p.userId = QStringLiteral("ADMIN");
    p.valueDate = QDate(2026, 12, 28);
    p.transferDate = QDate(2026, 12, 24);
    p.fileName = file;
    p.batchId = QStringLiteral("SALARY DEC");
    p.senderReference = QStringLiteral("ABCD1234");
    p.companyId = QStringLiteral("00001");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    bankfile::BankExportRun run(d, p, prompt, progress);
    QElapsedTimer t;
    t.start();
    run.run();
    Timing r;
    r.seconds = t.nsecsElapsed() / 1e9;
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    r.bytes = f.readAll();
    r.lines = r.bytes.count("\r\n");
    return r;
}

double plainBaseline(db::Database& d, const QByteArray& bytes, const QString& file)
{
    QElapsedTimer t;
    t.start();
    // The columns the payment rows carry for the template's field codes, and
    // the employees' accounts, each read once.
    db::Query q(d, QStringLiteral(
                       "SELECT H.PERIOD, H.EMPCODE, SUM(H.BANKAMT) AS AMT, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, "
                       "EMPLOYEE.PAY_GROUP, EMPLOYEE.NEW_IC, EMPLOYEE.INCOME_TAX_AC_NO, EMPLOYEE.FUND_LEVY, "
                       "EMPLOYEE.IS_SOCSO_OLD, EMPLOYEE.EMAIL_AC_NO, EMPLOYEE.ADDR1, EMPLOYEE.ADDR2, EMPLOYEE.ADDR3, "
                       "EMPLOYEE.POSTAL_CODE, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, EMPLOYEE.DEPARTMENT_CODE, "
                       "EMPLOYEE.REFERENCE_NO, EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.TERMINATION_DATE, "
                       "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.HIRED_DATE, B.BANK_ID, B.BANK_AC_NO, B.BANK_CODE, B.CYCLE, "
                       "B.BANK_BRANCH, EMPSERV.EMP_STATUS, EMPSERV.USERID, SUM(B.PERCENT) AS PerCent "
                       "FROM P_HTRX H JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
                       "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = 'ADMIN' "
                       "JOIN EMP_BNK B ON B.EMP_CODE = H.EMPCODE WHERE H.PERIOD = '202612' AND H.CYCLE = 'E' "
                       "GROUP BY H.PERIOD, H.EMPCODE, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, "
                       "EMPLOYEE.NEW_IC, EMPLOYEE.INCOME_TAX_AC_NO, EMPLOYEE.FUND_LEVY, EMPLOYEE.IS_SOCSO_OLD, "
                       "EMPLOYEE.EMAIL_AC_NO, EMPLOYEE.ADDR1, EMPLOYEE.ADDR2, EMPLOYEE.ADDR3, EMPLOYEE.POSTAL_CODE, "
                       "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.REFERENCE_NO, "
                       "EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
                       "EMPLOYEE.HIRED_DATE, B.BANK_ID, B.BANK_AC_NO, B.BANK_CODE, B.CYCLE, B.BANK_BRANCH, "
                       "EMPSERV.EMP_STATUS, EMPSERV.USERID "
                       "ORDER BY B.BANK_ID, B.BANK_BRANCH, H.PERIOD, B.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
    q.open();
    qint64 rows = 0;
    for (; !q.eof(); q.next()) {
        for (int c = 0; c < q.columnCount(); ++c)
            q.value(c);
        ++rows;
    }
    db::Query accounts(d, QStringLiteral("SELECT EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, BANK_CODE, BANK_BRANCH, PERCENT, "
                                         "AMOUNT FROM EMP_BNK ORDER BY EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, RID"));
    for (accounts.open(); !accounts.eof(); accounts.next())
        for (int c = 0; c < accounts.columnCount(); ++c)
            accounts.value(c);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf("\r\n", from);
        end = end < 0 ? bytes.size() : end + 2;
        out.write(bytes.constData() + from, end - from);
        from = end;
    }
    out.close();
    Q_UNUSED(rows);
    return t.nsecsElapsed() / 1e9;
}

void runOn(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("bank.db")), pgConf,
                                             QStringLiteral("bank_bench"));
    fillCompany(*target.db);
    const Timing ours = throughTheRun(*target.db, dir.filePath(QStringLiteral("dbsg3.txt")));
    const double base = plainBaseline(*target.db, ours.bytes, dir.filePath(QStringLiteral("plain.txt")));
    target.db.reset();
    target.drop();
    std::printf("%s: DBSG3 file of %d employees: %lld lines in %.3f s, %.0f lines/s "
                "(plain query and writes %.3f s, %.0f lines/s; ratio %.2f)\n",
                name, kEmployees, static_cast<long long>(ours.lines), ours.seconds, ours.lines / ours.seconds, base,
                ours.lines / base, ours.seconds / base);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    leave::registerTables();
    bankfile::registerBankRunTables();
    bankfile::registerTables();
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runOn(engine, dir, pg); });
    return 0;
}
