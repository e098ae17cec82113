// The pay-period journal of 10,000 employees, on SQLite and PostgreSQL,
// beside the plain cost of its work: reading the same pay rows (the pay
// records, their pay items, the bank accounts and cost centres) and
// inserting the same journal lines with prepared statements. Twice: the
// standard journal, and a journal with a line-description template whose
// employer CPF is split by pay item at each employee's rate.

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "journal_company.h"

#include "journal/journal_run.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <string_view>

using namespace velto;

namespace {

const int kEmployees = bench::sized(10000, 40);
const int kRounds = bench::sized(3, 1);

void fillCompany(db::Database& d)
{
    bench::createCompany(d);
    test::createJournalTables(d);
    test::addStandardGlSetup(d, {QStringLiteral("TRANS"), QStringLiteral("UNION")});
    test::setGlOption(d, QStringLiteral("GL1"), QStringLiteral("NSDF"), QStringLiteral("YES"));
    db::Query::run(d, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES "
                                     "('2026', 'TRANS', 'Transport', 'O'), ('2026', 'UNION', 'Union', 'N')"));
    // The split journal: the company's own CPF rates of the year, the
    // transport's employer CPF on an account of its own.
    newyear::LoadCpfRateTable(d, 2026);
    test::setGlOption(d, QStringLiteral("NARPIS"), QStringLiteral("ID"), QStringLiteral("NARPIS"));
    test::setGlOption(d, QStringLiteral("NARPIS"), QStringLiteral("NSDF"), QStringLiteral("YES"));
    test::setGlOption(d, QStringLiteral("NARPIS"), QStringLiteral("LINEDESC"), QStringLiteral("<#LINEDESC> <#GLCODE> <#CST>"));
    db::Query::run(d, QStringLiteral("INSERT INTO GLBONUCPFER ([TYPE], ALLW_DED_CODE, GLCODE) VALUES ('1', 'TRANS', '6150')"));
    db::Query::run(d, QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6150', 'CPF on transport', 'P')"));
    db::Transaction t(d);
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, DOB, FUND_LEVY) VALUES (:E, :N, :D, 'CLASS1')"));
    db::Query serv(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE, DEPARTMENT) VALUES (:E, 'BENCH', :CC, 'D1')"));
    db::Query cost(d, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES (:E, '202604', :CC, 100)"));
    db::Query bank(d, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, 'DBS', :E, 100)"));
    db::Query head(d, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, CPFEMPER, CPFEMPEE, TOTAL_CPF, SDF, "
                                     "NETT_WAGE, BANKAMT, GROSS_WAGE) VALUES ('202604', 'E', :E, :B, :ER, :EE, :T, :SDF, :N, :N, :G)"));
    db::Query item(d, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                     "VALUES ('202604', 'E', :E, :C, 1, :A)"));
    for (int i = 0; i < kEmployees; ++i) {
        const QString e = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString cc = QStringLiteral("CC%1").arg(i % 20);
        const Money basic = Money::fromUnits(2000 + i % 3000), trans = Money::fromUnits(100), uni = Money::fromUnits(-5);
        const Money gross = basic + trans + uni;
        const Money ee = gross.mul(0.2, 0), er = gross.mul(0.17, 0), sdf = Money::fromCents(250 + i % 700);
        emp.bind(QStringLiteral("E"), e).bind(QStringLiteral("N"), QStringLiteral("Employee ") + e)
            .bind(QStringLiteral("D"), QDate(1960 + i % 40, 1 + i % 12, 1)).exec();
        serv.bind(QStringLiteral("E"), e).bind(QStringLiteral("CC"), cc).exec();
        cost.bind(QStringLiteral("E"), e).bind(QStringLiteral("CC"), cc).exec();
        bank.bind(QStringLiteral("E"), e).exec();
        head.bind(QStringLiteral("E"), e).bind(QStringLiteral("B"), basic).bind(QStringLiteral("ER"), er)
            .bind(QStringLiteral("EE"), -ee).bind(QStringLiteral("T"), ee + er).bind(QStringLiteral("SDF"), sdf)
            .bind(QStringLiteral("N"), gross - ee).bind(QStringLiteral("G"), gross).exec();
        item.bind(QStringLiteral("E"), e).bind(QStringLiteral("C"), QStringLiteral("TRANS")).bind(QStringLiteral("A"), trans).exec();
        item.bind(QStringLiteral("E"), e).bind(QStringLiteral("C"), QStringLiteral("UNION")).bind(QStringLiteral("A"), uni).exec();
    }
    t.commit();
}

double throughTheJournal(db::Database& d, const QString& glId, journal::JournalResult& out)
{
    journal::JournalDialogChoices c;
    c.glId = glId;
    c.period = QStringLiteral("202604");
    common::UserContext u;
    u.userId = QStringLiteral("BENCH");
    // The run asks nothing of a journal without faults.
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QElapsedTimer t;
    t.start();
    const journal::JournalRunContext ctx = journal::MakeJournalRunContext(d, c, u);
    out = journal::RunPayPeriodJournal(ctx, prompt, progress);
    return bench::seconds(t);
}

// The same pay rows read and the same lines inserted, by plain statements;
// for the split employer CPF also the employees' CPF particulars and
// additional wages.
double plainBaseline(db::Database& d, const journal::JournalResult& r, bool cpfByItem)
{
    QElapsedTimer t;
    t.start();
    QStringList reads;
    if (cpfByItem)
        reads << QStringLiteral("SELECT EMP_NO, DOB, FUND_LEVY, PR_APPROVE_DATE FROM EMPLOYEE")
              << QStringLiteral("SELECT EMPCODE, ACTUAL_AW_PAID FROM YTDEMPL WHERE PERIOD = '202604'");
    // Of the pay records, the fields the GL lines post (the earnings of
    // the salary line, employer and total CPF, SDF, the nett wage by its
    // means of payment) with the employee's department and cost centre.
    for (const char* sql : {"SELECT P_HTRX.EMPCODE, EMPSERV.DEPARTMENT, EMPSERV.COST_CENTRE, P_HTRX.BASIC, P_HTRX.OTAMT, "
                            "P_HTRX.SHIFTAMT, P_HTRX.RESTAMT, P_HTRX.TOTAL_NPL, P_HTRX.CPFEMPER, P_HTRX.TOTAL_CPF, P_HTRX.SDF, "
                            "P_HTRX.NETT_WAGE, P_HTRX.BANKAMT, P_HTRX.CASHAMT, P_HTRX.CHEQAMT "
                            "FROM P_HTRX, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND EMPSERV.EMP_NO = "
                            "EMPLOYEE.EMP_NO AND EMPSERV.USERID = 'BENCH' AND P_HTRX.PERIOD = '202604' ORDER BY P_HTRX.EMPCODE",
                            "SELECT EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = '202604' ORDER BY EMPCODE, ALLW_DED_CODE",
                            "SELECT EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT FROM EMP_BNK ORDER BY EMP_CODE",
                            "SELECT EMPCODE, COST_CENTRE, PERCENT FROM COSTCTR WHERE PERIOD = '202604' ORDER BY EMPCODE"})
        reads << QString::fromLatin1(sql);
    for (const QString& sql : reads) {
        db::Query q(d, sql);
        for (q.open(); !q.eof(); q.next())
            for (int c = 0; c < q.columnCount(); ++c)
                q.value(c);
    }
    db::Transaction tx(d);
    db::Query::run(d, QStringLiteral("DELETE FROM GLCOST WHERE USERID = 'PLAIN'"));
    db::Query ins(d, QStringLiteral("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, COST_CENTRE, GLCODE, GLLINE, AMOUNT, DEBIT, CREDIT) "
                                    "VALUES ('PLAIN', :S, :CC, :G, :L, :A, :D, :C)"));
    for (const journal::JournalLine& l : r.lines)
        ins.bind(QStringLiteral("S"), l.side()).bind(QStringLiteral("CC"), l.costCentre()).bind(QStringLiteral("G"), l.account())
            .bind(QStringLiteral("L"), l.glLine()).bind(QStringLiteral("A"), l.amount).bind(QStringLiteral("D"), l.debit)
            .bind(QStringLiteral("C"), l.credit).exec();
    tx.commit();
    return bench::seconds(t);
}

void runOn(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("journal.db")), pgConf,
                                             QStringLiteral("journal_bench"));
    fillCompany(*target.db);
    for (const char* glId : {"GL1", "NARPIS"}) {
        std::vector<double> ours, plain;
        journal::JournalResult r;
        for (int i = 0; i < kRounds; ++i) {
            ours.push_back(throughTheJournal(*target.db, QString::fromLatin1(glId), r));
            plain.push_back(plainBaseline(*target.db, r, glId == std::string_view("NARPIS")));
        }
        const double o = bench::median(ours), p = bench::median(plain);
        std::printf("%s: pay-period journal %s of %d employees: %zu lines (debit %s, credit %s, %lld error lines) in %.3f s, "
                    "%.0f employees/s (plain reads of the pay rows and inserts of the lines %.3f s; ratio %.2f)\n",
                    name, glId, kEmployees, r.lines.size(), qPrintable(r.debit.toString()), qPrintable(r.credit.toString()),
                    static_cast<long long>(r.errors.size()), o, kEmployees / o, p, o / p);
    }
    target.db.reset();
    target.drop();
}

// "--journal-only GLID ROUNDS [pg]": the company filled once, then only the
// journal of that GL ID, round after round, for a profiler to see the run
// alone.
int journalOnly(const QTemporaryDir& dir, const QString& glId, int rounds, bool pg)
{
    const QString conf = qEnvironmentVariable("VELTO_TEST_PG");
    if (pg && conf.isEmpty()) {
        std::printf("PostgreSQL: not run (VELTO_TEST_PG not set)\n");
        return 1;
    }
    bench::Target target = bench::openTarget(pg ? db::Engine::PostgreSQL : db::Engine::SQLite,
                                             dir.filePath(QStringLiteral("journal.db")), conf, QStringLiteral("journal_bench"));
    fillCompany(*target.db);
    std::vector<double> ours;
    journal::JournalResult r;
    for (int i = 0; i < rounds; ++i)
        ours.push_back(throughTheJournal(*target.db, glId, r));
    std::printf("%s: pay-period journal %s, %d rounds: median %.3f s\n", pg ? "PostgreSQL" : "SQLite", qPrintable(glId), rounds,
                bench::median(ours));
    target.db.reset();
    target.drop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--journal-only"))
        return journalOnly(dir, args[2], args[3].toInt(), args.size() > 4 && args[4] == QLatin1String("pg"));
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runOn(engine, dir, pg); });
    return 0;
}
