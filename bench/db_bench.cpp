// Keyed reads and bulk inserts through our db layer against the raw sqlite3
// API on the same 100,000-row table; prints the ratios at the end.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace velto;
using namespace velto::db;

namespace {

constexpr int kRows = 100000;
QTemporaryDir* g_dir = nullptr;

const TableDef& benchDef()
{
    static const TableDef d("BENCH", {{"EMPNO", 'C', 10}, {"PERIOD", 'C', 6}, {"NAME", 'C', 40}, {"AMT", '$'},
                                      {"DAYS", 'I'}, {"PAYDATE", 'D'}},
                            {IndexDef("EMPPER", "EMPNO;PERIOD", true)});
    return d;
}

QString empno(int i) { return QStringLiteral("E%1").arg(i, 7, 10, QLatin1Char('0')); }

QString dbPath(const char* name) { return g_dir->filePath(QString::fromLatin1(name)); }

// A file database with the bench table filled once, through raw SQLite.
QString filledDatabase()
{
    static QString path;
    if (!path.isEmpty()) return path;
    path = dbPath("read.db");
    auto db = Database::openSqlite(path);
    db->createTable(benchDef());
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO BENCH (EMPNO, PERIOD, NAME, AMT, DAYS, PAYDATE) VALUES (?,?,?,?,?,?)", -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray e = empno(i).toUtf8();
        sqlite3_bind_text(st, 1, e.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "202312", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "Employee name", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 4, 1234.56 + i);
        sqlite3_bind_int(st, 5, 22);
        sqlite3_bind_text(st, 6, "2023-12-31", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

std::vector<int> keys()
{
    std::vector<int> k(4096);
    std::mt19937 rng(42);
    for (int& x : k) x = int(rng() % kRows);
    return k;
}

void BM_KeyedRead_Raw(benchmark::State& state)
{
    const QString path = filledDatabase();
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT RID, EMPNO, PERIOD, NAME, AMT, DAYS, PAYDATE FROM BENCH WHERE EMPNO = ? AND PERIOD = ? LIMIT 1",
                       -1, &st, nullptr);
    const auto k = keys();
    size_t n = 0;
    double sum = 0;
    for (auto _ : state) {
        const QByteArray e = empno(k[n++ % k.size()]).toUtf8();
        sqlite3_bind_text(st, 1, e.constData(), int(e.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "202312", 6, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            // read the row into our own types, as the layer does
            QString emp = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            sum += sqlite3_column_double(st, 4) + double(emp.size() + name.size());
        }
        sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations());
}

void BM_KeyedRead_Table(benchmark::State& state)
{
    auto db = Database::openSqlite(filledDatabase());
    Table t(*db, QStringLiteral("BENCH"));
    t.setIndex(QStringLiteral("EMPNO;PERIOD"));
    t.open();
    const auto k = keys();
    size_t n = 0;
    Money sum;
    const QString period = QStringLiteral("202312");
    for (auto _ : state) {
        if (t.findKey({empno(k[n++ % k.size()]), period})) sum += t.money(QStringLiteral("AMT"));
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

void BM_KeyedRead_Query(benchmark::State& state)
{
    auto db = Database::openSqlite(filledDatabase());
    Query q(*db, QStringLiteral("SELECT * FROM BENCH WHERE EMPNO = :E AND PERIOD = :P"));
    const auto k = keys();
    size_t n = 0;
    Money sum;
    q.bind(QStringLiteral("P"), QStringLiteral("202312"));
    for (auto _ : state) {
        q.bind(QStringLiteral("E"), empno(k[n++ % k.size()]));
        q.open();
        if (!q.eof()) sum += q.money(QStringLiteral("AMT"));
        q.close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

void BM_Insert_Raw(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        const QString path = dbPath("ins_raw.db") + QString::number(round++);
        {
            auto db = Database::openSqlite(path);
            db->createTable(benchDef());
        }
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO BENCH (EMPNO, PERIOD, NAME, AMT, DAYS, PAYDATE) VALUES (?,?,?,?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray e = empno(i).toUtf8();
            const QByteArray nm = QStringLiteral("Employee name").toUtf8();
            sqlite3_bind_text(st, 1, e.constData(), int(e.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, "202312", 6, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, nm.constData(), int(nm.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, 1234.56 + i);
            sqlite3_bind_int(st, 5, 22);
            sqlite3_bind_text(st, 6, "2023-12-31", 10, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Insert_Table(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        const QString path = dbPath("ins_tab.db") + QString::number(round++);
        auto db = Database::openSqlite(path);
        db->createTable(benchDef());
        Table t(*db, QStringLiteral("BENCH"));
        t.open();
        Transaction tx(*db);
        const QString period = QStringLiteral("202312"), name = QStringLiteral("Employee name");
        const QDate d(2023, 12, 31);
        for (int i = 0; i < kRows; ++i) {
            t.append();
            t.setValue(QStringLiteral("EMPNO"), empno(i));
            t.setValue(QStringLiteral("PERIOD"), period);
            t.setValue(QStringLiteral("NAME"), name);
            t.setValue(QStringLiteral("AMT"), Money::fromCents(123456 + i * 100));
            t.setValue(QStringLiteral("DAYS"), 22);
            t.setValue(QStringLiteral("PAYDATE"), d);
            t.post();
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perItem;   // ns per item
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end() && it->second.value > 0) perItem[r.benchmark_name()] = 1e9 / it->second.value;
        }
    }
};

} // namespace

BENCHMARK(BM_KeyedRead_Raw);
BENCHMARK(BM_KeyedRead_Table);
BENCHMARK(BM_KeyedRead_Query);
BENCHMARK(BM_Insert_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert_Table)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto ratio = [&](const char* a, const char* b) {
        auto x = rep.perItem.find(a), y = rep.perItem.find(b);
        if (x == rep.perItem.end() || y == rep.perItem.end()) return;
        std::printf("%-22s / %-18s = %.2fx\n", a, b, x->second / y->second);
    };
    std::printf("\nRatios to the raw sqlite3 API (time per row):\n");
    ratio("BM_KeyedRead_Table", "BM_KeyedRead_Raw");
    ratio("BM_KeyedRead_Query", "BM_KeyedRead_Raw");
    ratio("BM_Insert_Table/iterations:3", "BM_Insert_Raw/iterations:3");
    auto ins = rep.perItem.find("BM_Insert_Table/iterations:3");
    if (ins != rep.perItem.end()) std::printf("Table inserts: %.0f rows/s\n", 1e9 / ins->second);
    benchmark::Shutdown();
    return 0;
}
