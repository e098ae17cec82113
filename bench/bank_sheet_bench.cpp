// The HLBANK bank workbook (.xlsx) of N employees (default 10,000) through
// the bank export run as the export form runs it (the template as company
// creation seeds it, the text lines and the workbook's cells), on SQLite and
// (when VELTO_TEST_PG names a cluster) PostgreSQL. Beside it in the same run
// the floor: the company row and the payment rows by plain statements, the
// same cells put straight into a workbook and written by the same xlsx
// writer; the two files must be the same bytes but for the writer's time
// stamp. Medians of three rounds
// (rounds: second argument).

#include "bank_company.h"
#include "bench_target.h"
#include "bench_timing.h"

#include "bankfile/bank_run.h"
#include "bankfile/bank_run_steps.h"
#include "bankfile/bank_spreadsheet.h"
#include "bankfile/bank_template_refresh.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace velto;

namespace {

int gEmployees = bench::sized(10000, 40);

// The run's outside steps as the export form has them for this format: the
// program's workbook output, nothing else.
class SheetSteps : public bankfile::BankRunSteps {
public:
    explicit SheetSteps(ui::Prompt& prompt) : sheet_(prompt) {}
    void payrollCheck(const bankfile::BankExportParams&, int) override {}
    void audit(const QString&) override {}
    QString writeXml(const bankfile::BankExportParams&, const QString&) override { return {}; }
    QString writeMt100(const bankfile::BankExportParams&) override { return {}; }
    bankfile::BankSpreadsheet* spreadsheet() override { return &sheet_; }
    void afterFile(const bankfile::BankExportParams&, const QStringList&) override {}
    void showAndList(const bankfile::BankExportParams&, const QStringList&) override {}
    void printErrorLog(const QStringList&) override {}

private:
    bankfile::BankWorkbookOutput sheet_;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

double throughTheRun(db::Database& d, const QString& file, QByteArray& bytes)
{
    bankfile::BankExportParams p;
    p.formatCode = QStringLiteral("HLBANK");
    p.period = QStringLiteral("202612");
    p.cycle = QStringLiteral("E");
    p.userId = QStringLiteral("ADMIN");
    p.valueDate = QDate(2026, 12, 28);
    p.transferDate = QDate(2026, 12, 24);
    p.particulars = QStringLiteral("DEC SALARY");
    p.fileName = file;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    SheetSteps steps(prompt);
    QElapsedTimer t;
    t.start();
    const bankfile::BankRunResult r = bankfile::BankExportRun(d, p, prompt, progress, &steps).run();
    const double seconds = t.nsecsElapsed() / 1e9;
    if (!r.written) {
        std::fprintf(stderr, "the run wrote no file\n");
        std::exit(1);
    }
    bytes = readAll(file);
    return seconds;
}

// The same cells the plainest way: two statements, a workbook, one write.
double plainFloor(db::Database& d, const QString& file, QByteArray& bytes)
{
    QElapsedTimer t;
    t.start();
    QString companyAccount;
    {
        db::Query co(d, QStringLiteral("SELECT CBANK_ACCOUNT_NO FROM PAYPARA1 WHERE [YEAR] = '2026'"));
        co.open();
        companyAccount = co.value(0).asString().trimmed();
    }
    const QList<bench::PlainPayment> rows = bench::readPlainPayments(d);
    sheet::Workbook book;
    sheet::Sheet& data = book.addSheet(QStringLiteral("Data"));
    int row = 0;
    const char* const captions[] = {"Message Type", "Routing Code", "Beneficiary Account No.", "Beneficiary Name",
                                    "Transaction Currency", "Payment Amount", "Recipient Reference", "Other Payment Details",
                                    "Purpose of Transfer", "Debit Account No.", "Value Date (DD/MM/YYYY)"};
    for (int c = 0; c < 11; ++c)
        data.set(row, c, sheet::CellValue::str(QLatin1String(captions[c])));
    ++row;
    // The value date as the run's parameters give it, in the bank's picture.
    const QString reference = QStringLiteral("DEC SALARY"), valueDate = QStringLiteral("28/12/2026");
    for (const bench::PlainPayment& r : rows) {
        // OCBC's accounts are routed by branch and account.
        const QString routing = r.bankId == QLatin1String("7339") ? r.branch + r.account : r.account;
        const QString cells[] = {QStringLiteral("FT"), routing, r.account, r.name.left(60),
                                 QStringLiteral("SGD"), r.amount.toString(2), reference, QString(), QStringLiteral("SALA"),
                                 companyAccount, valueDate};
        for (int c = 0; c < 11; ++c)
            data.set(row, c, sheet::CellValue::str(cells[c]));
        ++row;
    }
    sheet::writeXlsx(book, file);
    const double seconds = t.nsecsElapsed() / 1e9;
    bytes = readAll(file);
    return seconds;
}

// Where two workbooks first differ, cell by cell; empty when they hold the
// same cells.
QString firstDifference(const QString& a, const QString& b)
{
    const sheet::Workbook x = sheet::readXlsx(a), y = sheet::readXlsx(b);
    if (x.sheets().size() != y.sheets().size())
        return QStringLiteral("%1 sheets against %2").arg(x.sheets().size()).arg(y.sheets().size());
    for (int s = 0; s < x.sheets().size(); ++s) {
        const sheet::Sheet &p = x.sheets()[s], &q = y.sheets()[s];
        const int rows = std::max(p.lastRow(), q.lastRow()), cols = std::max(p.lastCol(), q.lastCol());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c)
                if (!(p.value(r, c) == q.value(r, c))) {
                    return QStringLiteral("%1 \"%2\" against \"%3\"")
                        .arg(sheet::cellReference({r, c}), p.value(r, c).toText(), q.value(r, c).toText());
                }
    }
    return {};
}

using bench::median;

void runOn(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf, int rounds)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("sheet.db")), pgConf,
                                             QStringLiteral("bank_sheet_bench"));
    bench::fillBankCompany(*target.db, gEmployees);
    // The built-in template comes with the company, as creation gives it.
    if (db::Query::scalar(*target.db, QStringLiteral("SELECT COUNT(*) FROM OUTDSK_D WHERE CODE = 'HLBANK'")).asInt() == 0) {
        std::fprintf(stderr, "%s: the company has no HLBANK template\n", name);
        std::exit(1);
    }
    const QString runFile = dir.filePath(QStringLiteral("HLBANK.xlsx")), floorFile = dir.filePath(QStringLiteral("plain.xlsx"));
    QList<double> ours, floors, ratios;
    qint64 size = 0;
    for (int i = 0; i < rounds; ++i) {
        QByteArray run, plain;
        ours << throughTheRun(*target.db, runFile, run);
        floors << plainFloor(*target.db, floorFile, plain);
        ratios << ours.last() / floors.last();
        // The writer stamps the workbook with its time of creation, so two
        // files a second apart differ in that stamp alone (and the
        // compressed part holding it may differ in length by a byte): then
        // the cells must be the same.
        if (run != plain) {
            const QString cell = firstDifference(runFile, floorFile);
            if (!cell.isEmpty()) {
                std::fprintf(stderr, "%s: the floor's workbook differs from the run's (%lld and %lld bytes)%s%s\n", name,
                             static_cast<long long>(run.size()), static_cast<long long>(plain.size()),
                             cell.isEmpty() ? "" : ": first at ", qPrintable(cell));
                std::exit(1);
            }
        }
        size = run.size();
        std::printf("%s round %d: run %.3f s, floor %.3f s, %.2fx\n", name, i + 1, ours.last(), floors.last(), ratios.last());
    }
    target.db.reset();
    target.drop();
    std::printf("%s: HLBANK workbook of %d employees (%lld bytes, the same cells as the floor's): %.3f s, %.0f employees/s "
                "(plain statements and the xlsx writer %.3f s, %.0f employees/s; ratio %.2f, medians of %d)\n",
                name, gEmployees, static_cast<long long>(size), median(ours), gEmployees / median(ours), median(floors),
                gEmployees / median(floors), median(ratios), rounds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBankBench(argc, argv, gEmployees, runOn);
}
