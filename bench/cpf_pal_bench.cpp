// The layout-driven CPF submission file for 10,000 employees with a fund
// deduction each: the record writers over the rows in memory, then the
// file written under a temporary name and renamed, beside a baseline that
// writes the same bytes line by line with plain writes. The database
// selection is not part of either side.

#include "cpf/cpf_pal_writer.h"
#include "platform/ui/scripted_prompt.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velto;

namespace {

constexpr int kPalEmployees = 10000;

QList<cpf::CpfLayoutRow> palLayout()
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
    QList<cpf::CpfLayoutRow> rows;
    for (const F& f : fields) {
        cpf::CpfLayoutRow r;
        r.fieldType = QString::fromLatin1(f.type);
        r.formulaCode = QString::fromLatin1(f.code);
        r.colFrom = 1;
        r.colTo = f.width;
        r.value = QString::fromLatin1(f.value);
        rows.append(r);
    }
    return rows;
}

struct PalRows {
    QList<cpf::CpfPalEmployee> employees;
    QList<cpf::CpfPalFund> funds;
};

const PalRows& palRows()
{
    static PalRows rows = [] {
        PalRows r;
        for (int i = 0; i < kPalEmployees; ++i) {
            cpf::CpfPalEmployee e;
            e.empCode = QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
            e.empName = QStringLiteral("Employee %1").arg(i);
            e.fundAcNo = QStringLiteral("S%1A").arg(1000000 + i);
            e.totalCpf = Money::fromCents(150000 + i);
            e.cpfOwWage = Money::fromCents(400000 + i);
            e.status = QStringLiteral("E");
            r.employees.append(e);
            r.funds.append({e.empCode, QStringLiteral("CDAC"), e.fundAcNo, Money::fromCents(-100)});
        }
        return r;
    }();
    return rows;
}

cpf::CpfPalWriterOptions palOptions()
{
    cpf::CpfPalWriterOptions o;
    o.params.layoutCode = QStringLiteral("CPFPALN");
    o.params.period = QStringLiteral("202601");
    o.params.now = QDateTime(QDate(2026, 2, 3), QTime(9, 0));
    o.employerAccount = QStringLiteral("201912345KPTE01");
    return o;
}

QByteArray writerBytes(const PalRows& rows)
{
    ui::ScriptedPrompt prompt;
    cpf::CpfPalWriter w(palOptions(), palLayout(), prompt);
    w.WriteCpfHeaderRecord();
    w.WriteCpfSummaryRecords(rows.employees, rows.funds);
    // The funds of one employee, found as the run finds them.
    for (int i = 0; i < rows.employees.size(); ++i) w.WriteCpfEmployeeRecord(rows.employees[i], {rows.funds[i]});
    w.WriteCpfTrailerRecord();
    return w.bytes();
}

void BM_CpfPalFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const PalRows& rows = palRows();
    for (auto _ : state) {
        const QByteArray bytes = writerBytes(rows);
        QSaveFile f(dir.filePath(QStringLiteral("PAL.DTL")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
        benchmark::DoNotOptimize(bytes.size());
    }
    state.SetItemsProcessed(state.iterations() * kPalEmployees);
}

// The same bytes by plain writes, one line at a time.
void BM_CpfPalPlainWrites(benchmark::State& state)
{
    QTemporaryDir dir;
    const QList<QByteArray> lines = writerBytes(palRows()).split('\n');
    for (auto _ : state) {
        QFile f(dir.filePath(QStringLiteral("PLAIN.DTL")));
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i + 1 < lines.size(); ++i) {
            f.write(lines[i]);
            f.write("\n", 1);
        }
        f.close();
    }
    state.SetItemsProcessed(state.iterations() * kPalEmployees);
}

} // namespace

BENCHMARK(BM_CpfPalFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpfPalPlainWrites)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
