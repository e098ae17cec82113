// The levy report of 10,000 employees to PDF, on SQLite and, when
// VELTO_TEST_PG names a cluster, on PostgreSQL: the report's queries, its
// layout and the PDF, beside a baseline that is the physical cost of the
// same work: the same rows read by plain prepared queries and the same
// pages (texts, lines, boxes) drawn by a bare QPdfWriter. Medians of three.

#include "plain_pages.h"
#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "reports/statutory/levy_report.h"
#include "setup/tables.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace velto;

namespace {

const int kLevyEmployees = bench::sized(10000, 40);
const int kLevyRounds = bench::sized(3, 1);

QString lb(const char* s) { return QString::fromLatin1(s); }

void levyFill(db::Database& d)
{
    bench::createCompany(d);
    bench::setYearParameters(d, 2026, {{QStringLiteral("COMPANY"), QStringLiteral("BENCH PTE LTD")}, {QStringLiteral("CP38_CODE"), QStringLiteral("NSP")}});
    db::Transaction t(d);
    db::Query emp(d, lb("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, NEW_IC, EMP_PASS_AC_NO, HIDE_WAGE) VALUES (:E, :N, :I, :W, 'F')"));
    db::Query serv(d, lb("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'BENCH')"));
    db::Query pay(d, lb("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, SDF, FWL, NETT_WAGE, GROSS_WAGE) "
                        "VALUES ('202603', 'E', :E, :S, :F, :G, :G)"));
    db::Query ytd(d, lb("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, NSPOT, NSPSHIFT) VALUES ('202603', 'E', :E, :G, 0)"));
    db::Query nsp(d, lb("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202603', 'E', :E, 'NSP', 150)"));
    for (int i = 0; i < kLevyEmployees; ++i) {
        const QString e = QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0'));
        emp.bind(lb("E"), e).bind(lb("N"), QStringLiteral("EMPLOYEE NUMBER %1").arg(i));
        emp.bind(lb("I"), QStringLiteral("S%1A").arg(i, 7, 10, QLatin1Char('0'))).bind(lb("W"), QStringLiteral("WP%1").arg(i));
        emp.exec();
        serv.bind(lb("E"), e).exec();
        const Money gross = Money::fromCents(300000 + i * 7);
        pay.bind(lb("E"), e).bind(lb("S"), Money::fromCents(750 + i % 100)).bind(lb("F"), Money::fromCents(i % 3 ? 0 : 45000));
        pay.bind(lb("G"), gross).exec();
        ytd.bind(lb("E"), e).bind(lb("G"), gross).exec();
        if (i % 10 == 0) nsp.bind(lb("E"), e).exec();
    }
    t.commit();
}

using bench::median;

// The report's rows by plain reads: the period's pay records, their
// employees seen by the user, the year-to-date rows of the period and the
// NSP items, joined by employee code, sorted by name.
QStringList levyPlainRead(db::Database& d)
{
    struct Row {
        QString name, pass, code;
        db::Value sdf, fwl, nspot, nspShift, nsp;
    };
    QHash<QString, Row> rows;
    {
        db::Query q(d, lb("SELECT EMPCODE, SDF, FWL FROM P_HTRX WHERE PERIOD = :P"));
        q.bind(lb("P"), lb("202603"));
        for (q.open(); !q.eof(); q.next()) {
            Row& r = rows[q.value(0).asString()];
            r.code = q.value(0).asString();
            r.sdf = q.value(1);
            r.fwl = q.value(2);
        }
    }
    QSet<QString> seen;
    {
        db::Query q(d, lb("SELECT EMP_NO FROM EMPSERV WHERE USERID = :U"));
        q.bind(lb("U"), lb("BENCH"));
        for (q.open(); !q.eof(); q.next())
            seen.insert(q.value(0).asString());
    }
    {
        db::Query q(d, lb("SELECT EMP_NO, EMP_NAME, EMP_PASS_AC_NO FROM EMPLOYEE"));
        for (q.open(); !q.eof(); q.next())
            if (const auto it = rows.find(q.value(0).asString()); it != rows.end()) {
                it->name = q.value(1).asString();
                it->pass = q.value(2).asString();
            }
    }
    {
        db::Query q(d, lb("SELECT EMPCODE, NSPOT, NSPSHIFT FROM YTDEMPL WHERE PERIOD = :P AND CYCLE = 'E'"));
        q.bind(lb("P"), lb("202603"));
        for (q.open(); !q.eof(); q.next())
            if (const auto it = rows.find(q.value(0).asString()); it != rows.end()) {
                it->nspot = q.value(1);
                it->nspShift = q.value(2);
            }
    }
    {
        db::Query q(d, lb("SELECT EMPCODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = :P AND ALLW_DED_CODE = 'NSP'"));
        q.bind(lb("P"), lb("202603"));
        for (q.open(); !q.eof(); q.next())
            if (const auto it = rows.find(q.value(0).asString()); it != rows.end())
                it->nsp = q.value(1);
    }
    QList<const Row*> listed;
    for (const Row& r : std::as_const(rows))
        if (seen.contains(r.code))
            listed << &r;
    std::sort(listed.begin(), listed.end(), [](const Row* a, const Row* b) { return a->name < b->name; });
    QStringList lines;
    for (const Row* r : listed)
        lines << r->name + u' ' + r->pass + u' ' + r->code + u' ' + r->sdf.asString() + u' ' + r->fwl.asString() + u' '
                     + r->nspot.asString() + u' ' + r->nspShift.asString() + u' ' + r->nsp.asString();
    return lines;
}

void runLevyBench(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(lb("levy.db")), pgConf, lb("levy_report_bench"));
    db::Database& d = *target.db;
    levyFill(d);
    if (engine == db::Engine::PostgreSQL) d.execScript(lb("ANALYZE"));

    reports::ReportSession s;
    s.user.userId = lb("BENCH");
    s.period.editPeriod = lb("202603");
    s.period.editCycle = lb("E");
    s.period.periodYear = lb("2026");
    s.companyHeading = lb("BENCH PTE LTD");
    const QString pdf = dir.filePath(lb("LEVYREPORT.pdf"));

    QList<double> ours, reads, pages;
    int pageCount = 0, rows = 0;
    for (int r = 0; r < kLevyRounds; ++r) {
        QElapsedTimer t;
        t.start();
        const reports::LevyReport levy = reports::BuildLevyReport(d, s, {reports::LevyPrintBy::Both, reports::LevySortBy::EmployeeName});
        const report::Document doc = report::layout(reports::LevyReportDefinition(levy));
        report::savePdf(doc, pdf);
        ours << t.nsecsElapsed() / 1e6;
        pageCount = doc.pageCount();
        rows = int(levy.rows.size());

        // Baseline 1: the same rows and columns, each table read by one
        // plain prepared query and joined in memory by employee, in the
        // report's order (by name). One query of the five tables joined is
        // not the plainest fast way: SQLite's plan of that join reads slower
        // than the report itself.
        t.restart();
        const QStringList lines = levyPlainRead(d);
        if (lines.size() != rows)
            std::printf("  (the plain read found %lld rows)\n", static_cast<long long>(lines.size()));
        reads << t.nsecsElapsed() / 1e6;

        // Baseline 2: the same pages (texts, lines, boxes) drawn by a bare
        // QPdfWriter.
        t.restart();
        bench::drawPlainPages(doc, dir.filePath(lb("bare.pdf")));
        pages << t.nsecsElapsed() / 1e6;
    }
    const double o = median(ours), b = median(reads) + median(pages);
    std::printf("%s levy report, %d employees (%d listed): %d pages in %.0f ms; baseline plain read %.0f ms + bare QPdfWriter "
                "pages %.0f ms = %.0f ms; ratio %.2f (target 3)\n",
                name, kLevyEmployees, rows, pageCount, o, median(reads), median(pages), b, o / b);
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runLevyBench(engine, dir, pg); });
    return 0;
}
