// Script texts of formulas: bracketed pay-item codes replaced by amounts,
// the scripts built for each kind, and what they evaluate to.

#include "payrules/formula_runner.h"
#include "payrules/formula_text.h"

#include <gtest/gtest.h>
#include <map>

using namespace velto;
using namespace velto::payrules;

namespace {

ItemAmountLookup items(std::map<QString, Money> amounts)
{
    return [amounts = std::move(amounts)](const QString& code) -> std::optional<Money> {
        auto it = amounts.find(code);
        if (it == amounts.end()) return std::nullopt;
        return it->second;
    };
}

const ItemAmountLookup kPay = items({
    {QStringLiteral("BASIC"), Money::fromCents(250000)},
    {QStringLiteral("OT1"), Money::fromCents(12345)},
    {QStringLiteral("DED"), Money::fromCents(-5050)},
    {QStringLiteral("ODD"), Money::fromRaw(12345)},    // 1.2345
    {QStringLiteral("TINY"), Money::fromRaw(-40)},     // -0.004
});

} // namespace

TEST(FormulaText, SubstituteItemAmounts)
{
    const struct {
        const char* mode;
        const char* line;
        const char* expected;
    } cases[] = {
        {"T", "[BASIC]*10/100", "2500.00*10/100"},
        {"T", "Result := [BASIC] * 10 / 100;", "Result := 2500.00 * 10 / 100;"},
        {"T", "Result := 10 * [BASIC]", "Result := 10 * 2500.00"},          // closing bracket ends the line
        {"T", "[NOPE]+1", "0.00+1"},                                         // no such item
        {"T", "[OT1]+[DED]", "123.45+-50.50"},
        {"T", "100-[DED]", "100--50.50"},
        {"T", "[ODD]", "1.23"},
        {"T", "[TINY]", "0.00"},
        {"T", "[]", "0.00"},
        {"T", "[ BASIC ]", "2500.00"},
        {"T", "if [BASIC] > 1000 then", "if 2500.00 > 1000 then"},           // "<" ">" are plain in mode T
        {"T", "<BASIC>", "<BASIC>"},
        {"F", "(<BASIC>*10/100)", "(2500.00*10/100)"},
        {"F", "(<OT1>*1.5)", "(123.45*1.5)"},
        {"F", "<BASIC>", "2500.00"},
        {"F", "[BASIC]", "[BASIC]"},
        {"X", "<BASIC>", "2500.00"},                                          // any mode but T uses "<" ">"
        {"T", "", ""},
        {"T", "no codes at all", "no codes at all"},
        // Never closed: the rest stays as written, so the script fails to read.
        {"T", "5 [BASIC", "5 [BASIC"},
        {"T", "[OT1] + [BASIC * 2", "123.45 + [BASIC * 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteItemAmounts(QString::fromLatin1(c.mode), QString::fromLatin1(c.line), kPay),
                  QString::fromLatin1(c.expected))
            << c.mode << " " << c.line;
    // Without a lookup every code reads "0.00".
    EXPECT_EQ(SubstituteItemAmounts(QStringLiteral("T"), QStringLiteral("[BASIC]+1"), {}), QStringLiteral("0.00+1"));
}

TEST(FormulaText, ScriptsOfEachKind)
{
    EXPECT_EQ(FormulaScriptText(QStringLiteral("(<BASIC>*10/100)"), kPay),
              QStringLiteral("function GetValue:String; \nbegin \nResult := (2500.00*10/100)\nend;"));
    EXPECT_EQ(AdvanceScriptText(QStringLiteral("BEGIN\r\n  Result := [BASIC] / 2;\r\nEND"), kPay),
              QStringLiteral("function GetValue:String; \nBEGIN\n  Result := 2500.00 / 2;\nEND"));

    FormulaSources src;
    src.itemCode = QStringLiteral("ADV1");
    src.formulaText = QStringLiteral("(<OT1>)");
    src.advanceMemo = QStringLiteral("BEGIN Result := [BASIC] END");
    src.actualFormula = QStringLiteral("(<BASIC>)");

    FormulaScript s = ScriptForKind(QStringLiteral("FORMULA"), src, kPay);
    EXPECT_EQ(s.text, QStringLiteral("function GetValue:String; \nbegin \nResult := (123.45)\nend;"));
    EXPECT_TRUE(s.maintenanceNote.isEmpty());

    s = ScriptForKind(QStringLiteral("ADVANCE"), src, kPay);
    EXPECT_EQ(s.text, QStringLiteral("function GetValue:String; \nBEGIN Result := 2500.00 END"));
    EXPECT_EQ(s.maintenanceNote, QStringLiteral(" memo function GetValue:String; \nBEGIN Result := 2500.00 END"));

    s = ScriptForKind(QStringLiteral("ALLW"), src, kPay);
    EXPECT_EQ(s.text, QStringLiteral("function GetValue:String; \nbegin \nResult := (2500.00)\nend;"));

    src.advanceMemo.reset();
    s = ScriptForKind(QStringLiteral("ADVANCE"), src, kPay);
    EXPECT_FALSE(s.text.has_value());
    EXPECT_TRUE(s.maintenanceNote.isEmpty());

    src.actualFormula.reset();
    s = ScriptForKind(QStringLiteral("ALLW"), src, kPay);
    EXPECT_FALSE(s.text.has_value());
    EXPECT_EQ(s.maintenanceNote, QStringLiteral("Allw/Ded not Found! ADV1"));
}

TEST(FormulaText, FormulasEvaluateToTheirResultText)
{
    FormulaScriptRunner runner;
    runner.variables().set(QStringLiteral("B10"), script::Value::fromReal(3));
    runner.variables().set(QStringLiteral("A01"), script::Value::fromReal(1200));
    const struct {
        const char* formula;   // as ACTUAL_FORMULA stores it
        const char* expected;
    } formulas[] = {
        {"(<BASIC>*10/100)", "250"},
        {"(<NOPE>*10/100)", "0"},
        {"(<OT1>*1.5)", "185.175"},
        {"(<BASIC>+<DED>)", "2449.5"},
        {"(<BASIC>-<DED>)", "2550.5"},
        {"( B10.Value *<OT1>)", "370.35"},
        {"(INT( B10.Value /2))", "1"},
        {"(fltRound(<OT1>/7,2))", "17.64"},
        {"(Compare(<BASIC>, A01.Value ))", "1200"},
        {"(100)", "100"},
    };
    for (const auto& f : formulas) {
        SCOPED_TRACE(f.formula);
        QString result = QStringLiteral("0.00");
        EXPECT_TRUE(runner.RunScript(FormulaScriptText(QString::fromLatin1(f.formula), kPay), result, {}))
            << runner.scriptError().toStdString();
        EXPECT_EQ(result, QString::fromLatin1(f.expected));
    }

    // An advance memo with its own variables and if/else, codes in "[" "]".
    const QString memo = QStringLiteral(
        "var half, cap: Double;\n"
        "BEGIN\n"
        "  half := [BASIC] / 2;\n"
        "  cap := 1000;\n"
        "  if half > cap then\n"
        "    Result := cap\n"
        "  else\n"
        "    Result := half;\n"
        "END");
    QString result;
    ASSERT_TRUE(runner.RunScript(AdvanceScriptText(memo, kPay), result, {})) << runner.scriptError().toStdString();
    EXPECT_EQ(result, QStringLiteral("1000"));
    ASSERT_TRUE(runner.RunScript(AdvanceScriptText(memo, items({{QStringLiteral("BASIC"), Money::fromUnits(1500)}})),
                                 result, {}));
    EXPECT_EQ(result, QStringLiteral("750"));
}
