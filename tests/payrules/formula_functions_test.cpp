// The formula helpers, called directly and from scripts.

#include "common/values/format.h"
#include "payrules/formula_functions.h"
#include "payrules/formula_runner.h"
#include "platform/script/value.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

TEST(FormulaFunctions, IntPow10AndZeroTest)
{
    const std::pair<qint32, qint32> pows[] = {{-3, 1}, {0, 1}, {1, 10}, {2, 100}, {9, 1000000000},
                                              {10, qint32(1410065408)}};   // wraps as 32-bit integers do
    for (auto [n, p] : pows) EXPECT_EQ(intPow10(n), p) << n;

    const std::pair<double, bool> zeros[] = {{0.0, true}, {0.000000009, true}, {-0.000000009, true},
                                             {1E-8, false}, {-1E-8, false}, {0.01, false}};
    for (auto [x, z] : zeros) EXPECT_EQ(fltEqualZero(x), z) << x;
}

TEST(FormulaFunctions, FltRoundMovesHalvesAwayFromZero)
{
    const struct {
        double x;
        qint32 n;
        double expected;
    } cases[] = {
        {2.125, 2, 2.13},  {-2.125, 2, -2.13}, {0.000000004, 2, 0.0}, {-0.000000004, 2, 0.0},
        {2.124, 2, 2.12},  {2.5, 0, 3.0},      {-2.5, 0, -3.0},       {1234.5678, 3, 1234.568},
        {0.004, 2, 0.0},   {0.005, 2, 0.01},   {99.995, 2, 100.0},    {7.0, 2, 7.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fltRound(c.x, c.n), c.expected) << c.x << " " << c.n;
}

TEST(FormulaFunctions, CompareGivesTheSmaller)
{
    const struct {
        qint64 a, b, expected;   // cents
    } cases[] = {{10000, 8000, 8000}, {8000, 10000, 8000}, {8000, 8000, 8000}, {-100, 50, -100}, {0, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Compare(Money::fromCents(c.a), Money::fromCents(c.b)), Money::fromCents(c.expected)) << c.a << " " << c.b;
}

TEST(FormulaFunctions, RegisteredForScripts)
{
    FormulaScriptRunner runner;
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"fltRound(2.125, 2)", "2.13"},
        {"fltRound(-2.125, 2)", "-2.13"},
        {"fltRound(0.000000004, 2)", "0"},
        {"Compare(100, 80)", "80"},
        {"Compare(80, 100)", "80"},
        {"Compare(100.00006, 100.0001)", "100.0001"},    // currency arguments: four decimals first
        {"intPow10(3)", "1000"},
        {"fltEqualZero(0.000000001)", "True"},
        {"fltEqualZero(FLTZERO)", "False"},
        {"FLTZERO", "1E-8"},
        {"FormatFloat('#,##0.00', 1234.5)", "1,234.50"},
        {"FormatFloat('0.00', 2.675)", "2.68"},
        {"value", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        QString result;
        EXPECT_TRUE(runner.RunScript(QStringLiteral("function GetValue:String; begin Result := %1; end;")
                                         .arg(QString::fromLatin1(c.expr)),
                                     result, {}))
            << runner.scriptError().toStdString();
        EXPECT_EQ(result, QString::fromLatin1(c.expected));
    }

    // `value` is held by the program between scripts.
    QString result;
    ASSERT_TRUE(runner.RunScript(QStringLiteral("function GetValue:String; begin value := value + 12.5; Result := value; end;"),
                                 result, {}));
    ASSERT_TRUE(runner.RunScript(QStringLiteral("function GetValue:String; begin value := value * 2; Result := value; end;"),
                                 result, {}));
    EXPECT_EQ(result, QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(runner.engine().findVariable(QStringLiteral("VALUE"))->toReal(), 25.0);
}

// The result of a formula is read back by the pay rules with the system's
// number reader, so the language writes numbers exactly as the system's
// general form does.
TEST(FormulaFunctions, ResultTextMatchesTheSystemsGeneralForm)
{
    const double values[] = {0.0, 250.0, -37.5, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 1e15, 999999999999999.0, 1e16,
                             0.0001, 0.00001, 0.000001, 1.5e-7, 123456.789, 2500.0 * 1.1, -0.000049, 1e300};
    for (double v : values) EXPECT_EQ(script::realToText(v), common::floatToStr(v)) << v;
}
