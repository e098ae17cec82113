// A journal of N lines (default 100,000) exported to .xlsx by the standard
// Excel journal and by the layout-sheet writer as the export form runs them,
// beside the floor: the same lines read by one plain query, the same cells
// put straight into a workbook and written by the same xlsx writer. On
// SQLite and (when VELTO_TEST_PG names a cluster) PostgreSQL; medians of
// three rounds. The target is within twice the floor.

#include "bench_company.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "journal_company.h"

#include "journal/writers/journal_export.h"
#include "journal/writers/layout_sheet.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace velto;

namespace {

const int kLines = bench::sized(100000, 50);
const int kRounds = bench::sized(3, 1);

QString bq(const char* s) { return QString::fromLatin1(s); }

void fill(db::Database& d)
{
    bench::createCompany(d);
    test::createJournalTables(d);
    db::Query::run(d, bq("DELETE FROM OUTGL_D WHERE CODE IN ('STD', 'LS')"));
    const char* layout[][4] = {{"STD", "D10", "A", "ACT#"}, {"STD", "D11", "B", "DESC"}, {"STD", "D12", "C", "DR"},
                               {"STD", "D13", "D", "CR"},   {"STD", "D14", "E", "CST"},  {"LS", "D10", "A", "FIELD"},
                               {"LS", "D11", "B", "AMT-"},  {"LS", "D12", "C", "DRCRSH"}, {"LS", "D13", "D", "TRN"}};
    for (const auto& l : layout)
        db::Query::run(d, bq("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE, [VALUE]) VALUES (:C, :T, :L, :F, :V)"),
                       {{bq("C"), bq(l[0])}, {bq("T"), bq(l[1])}, {bq("L"), bq(l[2])}, {bq("F"), bq(l[3])},
                        {bq("V"), QLatin1String(l[3]) == QLatin1String("FIELD") ? bq("GLCODE") : QString()}});
    db::Transaction t(d);
    db::Query ins(d, bq("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, GLCODE, GLDESC, COST_CENTRE, AMOUNT, DEBIT, CREDIT) "
                        "VALUES ('ADMIN', :S, :G, :D, :CC, :A, :DR, :CR)"));
    for (int i = 0; i < kLines; ++i) {
        const bool debit = i % 2 == 0;
        const Money a = Money::fromCents(100000 + i);
        ins.bind(bq("S"), debit ? bq("D") : bq("C"))
            .bind(bq("G"), QString::number(5000 + i % 400))
            .bind(bq("D"), bq("ACCOUNT %1").arg(i % 400))
            .bind(bq("CC"), bq("CC%1").arg(i % 50))
            .bind(bq("A"), a)
            .bind(bq("DR"), debit ? a : Money())
            .bind(bq("CR"), debit ? Money() : a);
        ins.exec();
    }
    t.commit();
}

// The floor of the layout sheet: one query, the cells, the writer.
double floorLayoutSheet(db::Database& d, const QString& path)
{
    QElapsedTimer t;
    t.start();
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(bq("JN"));
    db::Query q(d, bq("SELECT GLCODE, DEBIT_CREDIT, AMOUNT FROM GLCOST WHERE USERID = 'ADMIN' ORDER BY COST_CENTRE, GLCODE, ID"));
    int row = 0;
    for (q.open(); !q.eof(); q.next(), ++row) {
        const bool debit = q.value(1).asString() == QLatin1String("D");
        const Money a = q.value(2).asMoney();
        s.set(row, 0, sheet::CellValue::str(q.value(0).asString()));
        s.set(row, 1, sheet::CellValue::num(debit ? a : -a));
        s.format(sheet::CellPos{row, 1}).numFormat = bq("#,##0.00");
        s.set(row, 2, sheet::CellValue::str(debit ? bq("S") : bq("H")));
        s.set(row, 3, sheet::CellValue::str(QString::number(row + 1)));
    }
    sheet::write(book, path, sheet::Format::Xlsx);
    return bench::seconds(t);
}

double floorStandard(db::Database& d, const QString& path)
{
    QElapsedTimer t;
    t.start();
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(bq("Journal"));
    db::Query q(d, bq("SELECT GLCODE, GLDESC, DEBIT_CREDIT, AMOUNT, COST_CENTRE FROM GLCOST WHERE USERID = 'ADMIN' "
                      "ORDER BY GLCODE, ID"));
    int row = 1;
    for (q.open(); !q.eof(); q.next(), ++row) {
        const bool debit = q.value(2).asString() == QLatin1String("D");
        const QString amount = q.value(3).asMoney().toString(2);
        s.set(row, 0, sheet::CellValue::str(q.value(0).asString()));
        s.set(row, 1, sheet::CellValue::str(q.value(1).asString()));
        s.set(row, debit ? 2 : 3, sheet::CellValue::str(amount));
        s.set(row, 4, sheet::CellValue::str(QLatin1Char('\'') + q.value(4).asString()));
    }
    sheet::write(book, path, sheet::Format::Xlsx);
    return bench::seconds(t);
}

void runOn(db::Engine engine, const QString& pgConf)
{
    QTemporaryDir dir;
    bench::Target target = bench::openTarget(engine, dir.filePath(bq("bench.db")), pgConf, bq("journal_export_bench"));
    db::Database& d = *target.db;
    fill(d);
    ui::ScriptedPrompt prompt;
    std::vector<double> standard, layoutSheet, floorStd, floorLs;
    for (int round = 0; round < kRounds; ++round) {
        ui::CountingProgress progress;
        journal::StandardJournalInput in;
        in.layoutId = bq("STD");
        in.userId = bq("ADMIN");
        in.year = 2026;
        in.month = 12;
        in.fileName = dir.filePath(bq("standard.xlsx"));
        QElapsedTimer t;
        t.start();
        journal::WriteStandardJournal(d, in, prompt, progress);
        standard.push_back(bench::seconds(t));

        journal::JournalExportRequest r;
        r.glId = bq("GL1");
        r.layoutId = bq("LS");
        r.userId = bq("ADMIN");
        r.year = 2026;
        r.month = 12;
        t.restart();
        journal::WriteLayoutSheets(d, r, dir.filePath(bq("layout.xlsx")), prompt, progress);
        layoutSheet.push_back(bench::seconds(t));

        floorStd.push_back(floorStandard(d, dir.filePath(bq("floor-standard.xlsx"))));
        floorLs.push_back(floorLayoutSheet(d, dir.filePath(bq("floor-layout.xlsx"))));
    }
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    const double s = bench::median(standard), fs = bench::median(floorStd);
    const double l = bench::median(layoutSheet), fl = bench::median(floorLs);
    std::printf("%s, %d lines: standard journal %.3f s (floor %.3f s, %.2fx); layout sheet %.3f s (floor %.3f s, %.2fx); "
                "target within 2x\n",
                name, kLines, s, fs, fs > 0 ? s / fs : 0.0, l, fl, fl > 0 ? l / fl : 0.0);
    target.drop();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::onEachEngine(runOn);
    return 0;
}
