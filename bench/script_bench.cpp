// The formula language against plain C++: a typical allowance formula read
// and evaluated each time, evaluated once read, and the same arithmetic in
// C++ (with and without writing the result as text); then the formula part of a pay run of 10,000 employees with three
// formula items each. Prints formulas per second and the ratios.

#include "payrules/formula_runner.h"
#include "payrules/formula_text.h"
#include "platform/script/engine.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace velto;
using namespace velto::payrules;

namespace {

// ACTUAL_FORMULA as the formula set-up stores it: pay items in "<" ">",
// formula variables as NAME.Value.
const QString kFormula = QStringLiteral("(<BASIC>*10/100+ B10.Value *<OT1>*1.5)");

Money basicOf(int employee) { return Money::fromCents(180000 + (employee % 997) * 137); }
Money otOf(int employee) { return Money::fromCents(1250 + (employee % 13) * 25); }

ItemAmountLookup itemsOf(int employee)
{
    return [employee](const QString& code) -> std::optional<Money> {
        if (code == QLatin1String("BASIC")) return basicOf(employee);
        if (code == QLatin1String("OT1")) return otOf(employee);
        return std::nullopt;
    };
}

void BM_Formula_ReadAndEvaluate(benchmark::State& state)
{
    FormulaScriptRunner runner;
    runner.engine().setCacheCapacity(0);   // every evaluation reads the script
    runner.variables().set(QStringLiteral("B10"), script::Value::fromReal(2));
    int e = 0;
    QString result;
    for (auto _ : state) {
        const QString text = FormulaScriptText(kFormula, itemsOf(e++));
        runner.RunScript(text, result, {});
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Formula_EvaluateRead(benchmark::State& state)
{
    script::Engine engine;
    script::Value& b10 = engine.registerVariable(QStringLiteral("B10"), script::Value::fromReal(2));
    script::Value& basic = engine.registerVariable(QStringLiteral("BASIC"));
    script::Value& ot1 = engine.registerVariable(QStringLiteral("OT1"));
    const auto program = engine.compile(
        QStringLiteral("function GetValue:String; begin Result := (BASIC*10/100+ B10.Value *OT1*1.5) end;"));
    int e = 0;
    for (auto _ : state) {
        basic = script::Value::fromReal(basicOf(e).toDouble());
        ot1 = script::Value::fromReal(otOf(e).toDouble());
        ++e;
        QString text = engine.call(*program, QStringLiteral("GetValue")).toText();
        benchmark::DoNotOptimize(text);
    }
    benchmark::DoNotOptimize(b10);
    state.SetItemsProcessed(state.iterations());
}

void BM_Formula_PlainCpp(benchmark::State& state)
{
    const double b10 = 2;
    int e = 0;
    for (auto _ : state) {
        const double basic = basicOf(e).toDouble();
        const double ot1 = otOf(e).toDouble();
        ++e;
        QString text = script::realToText(basic * 10 / 100 + b10 * ot1 * 1.5);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}

// The arithmetic alone, without writing the result as text.
void BM_Formula_PlainArithmetic(benchmark::State& state)
{
    const double b10 = 2;
    int e = 0;
    for (auto _ : state) {
        const double basic = basicOf(e).toDouble();
        const double ot1 = otOf(e).toDouble();
        ++e;
        double r = basic * 10 / 100 + b10 * ot1 * 1.5;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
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

// What a pay run does with its formulas: per employee, three formula items,
// each with its codes replaced and its script run, in one runner kept for
// the run. Formulas over variables only read the same text for everyone
// and come from the cache; those with item codes differ per employee.
double payRunMilliseconds(int employees)
{
    const QString formulas[] = {kFormula, QStringLiteral("(INT( B10.Value /2)*25)"),
                                QStringLiteral("(fltRound(<BASIC>/26,2))")};
    FormulaScriptRunner runner;
    QString result;
    const auto start = std::chrono::steady_clock::now();
    for (int e = 0; e < employees; ++e) {
        runner.variables().set(QStringLiteral("B10"), script::Value::fromReal(e % 5));
        const ItemAmountLookup items = itemsOf(e);
        for (const QString& f : formulas) {
            result = QStringLiteral("0.00");
            runner.RunScript(FormulaScriptText(f, items), result, {});
        }
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

BENCHMARK(BM_Formula_ReadAndEvaluate);
BENCHMARK(BM_Formula_EvaluateRead);
BENCHMARK(BM_Formula_PlainCpp);
BENCHMARK(BM_Formula_PlainArithmetic);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nFormulas per second:\n");
    for (const auto& [name, ns] : rep.perItem) std::printf("  %-28s %12.0f /s  (%.2f us each)\n", name.c_str(), 1e9 / ns, ns / 1000);
    auto ratio = [&](const char* a, const char* b) {
        auto x = rep.perItem.find(a), y = rep.perItem.find(b);
        if (x == rep.perItem.end() || y == rep.perItem.end()) return;
        std::printf("  %-28s / %-20s = %.1fx\n", a, b, x->second / y->second);
    };
    std::printf("\nRatios to plain C++ (time per formula):\n");
    ratio("BM_Formula_ReadAndEvaluate", "BM_Formula_PlainCpp");
    ratio("BM_Formula_EvaluateRead", "BM_Formula_PlainCpp");
    ratio("BM_Formula_EvaluateRead", "BM_Formula_PlainArithmetic");
    const int employees = 10000;
    const double ms = payRunMilliseconds(employees);
    std::printf("\nPay run formulas: %d employees x 3 formula items: %.1f ms in all (%.2f us per employee)\n", employees,
                ms, ms * 1000 / employees);
    benchmark::Shutdown();
    return 0;
}
