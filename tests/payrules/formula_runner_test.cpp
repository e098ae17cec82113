// Running a formula script: the result, the kept error message, and the
// maintenance user's copy of the script in the work folder.

#include "payrules/formula_runner.h"
#include "platform/ui/scripted_prompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

const QString kGood = QStringLiteral("function GetValue:String; \nbegin \nResult := 2500.00*10/100\nend;");

} // namespace

TEST(FormulaRunner, ErrorsKeepThePreviousResultAndTheMessage)
{
    FormulaScriptRunner runner;
    QString result = QStringLiteral("0.00");
    EXPECT_FALSE(runner.RunScript(QStringLiteral("function GetValue:String; \nbegin \nResult := 2500.00*\nend;"), result, {}));
    EXPECT_EQ(result, QStringLiteral("0.00"));
    EXPECT_EQ(runner.scriptError(), QStringLiteral("Line 4, column 1: Expression expected but 'end' found"));

    EXPECT_FALSE(runner.RunScript(QStringLiteral("function GetValue:String; \nbegin \nResult := 1 / (A01 - A01)\nend;"),
                                  result, {}));
    EXPECT_EQ(result, QStringLiteral("0.00"));
    EXPECT_EQ(runner.scriptError(), QStringLiteral("Line 3, column 13: Division by zero"));

    // A runaway loop is stopped, not waited for.
    runner.engine().setStepLimit(10000);
    EXPECT_FALSE(runner.RunScript(QStringLiteral("function GetValue:String; \nbegin \n  while true do \n    value := value + 1;\nend;"),
                                  result, {}));
    EXPECT_EQ(result, QStringLiteral("0.00"));
    EXPECT_EQ(runner.scriptError(), QStringLiteral("Line 4, column 5: Script stopped after 10000 steps (endless loop?)"));

    EXPECT_TRUE(runner.RunScript(kGood, result, {}));
    EXPECT_EQ(result, QStringLiteral("250"));
}

TEST(FormulaRunner, MaintenanceUserGetsTheScriptInTheWorkFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString trace = FormulaScriptRunner::traceFilePath(dir.path());
    EXPECT_EQ(trace, dir.path() + QStringLiteral("/scripts.txt"));
    FormulaScriptRunner runner;
    QString result;

    // Another user: no copy.
    ASSERT_TRUE(runner.RunScript(kGood, result, {dir.path(), false}));
    EXPECT_FALSE(QFile::exists(trace));

    ASSERT_TRUE(runner.RunScript(kGood, result, {dir.path(), true}));
    EXPECT_EQ(readAll(trace), kGood.toUtf8());

    // A failing script leaves the last copy as it was.
    EXPECT_FALSE(runner.RunScript(QStringLiteral("function GetValue:String; begin Result := ; end;"), result,
                                  {dir.path(), true}));
    EXPECT_EQ(readAll(trace), kGood.toUtf8());

    // A work folder that cannot be written does not change the result.
    result.clear();
    EXPECT_TRUE(runner.RunScript(kGood, result, {dir.path() + QStringLiteral("/missing/deeper"), true}));
    EXPECT_EQ(result, QStringLiteral("250"));
}

TEST(FormulaRunner, EvaluateFormulaScriptByKind)
{
    ui::ScriptedPrompt prompt;
    FormulaScriptRunner runner;
    const ItemAmountLookup pay = [](const QString& code) -> std::optional<Money> {
        if (code == QLatin1String("BASIC")) return Money::fromUnits(2500);
        return std::nullopt;
    };
    FormulaSources src;
    src.itemCode = QStringLiteral("ADV1");
    src.formulaText = QStringLiteral("<BASIC>*10/100");
    src.advanceMemo = QStringLiteral("BEGIN\n  if [BASIC] > 2000 then Result := [BASIC] / 4 else Result := 0;\nEND");
    src.actualFormula = QStringLiteral("(<BASIC>*2)");

    const struct {
        const char* kind;
        bool maintenance;
        bool hasMemo, hasFormula;
        const char* expected;
        const char* shown;   // what the maintenance user is shown; "" nothing
    } cases[] = {
        {"FORMULA", false, true, true, "250", ""},
        {"ADVANCE", false, true, true, "625", ""},
        {"ADVANCE", true, true, true, "625",
         " memo function GetValue:String; \nBEGIN\n  if 2500.00 > 2000 then Result := 2500.00 / 4 else Result := 0;\nEND"},
        {"ADVANCE", true, false, true, "0.00", ""},
        {"ALLW", false, true, true, "5000", ""},
        {"ALLW", false, true, false, "0.00", ""},
        {"ALLW", true, true, false, "0.00", "Allw/Ded not Found! ADV1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.maintenance ? " maintenance" : ""));
        prompt.clear();
        FormulaSources s = src;
        if (!c.hasMemo) s.advanceMemo.reset();
        if (!c.hasFormula) s.actualFormula.reset();
        EXPECT_EQ(runner.EvaluateFormulaScript(QString::fromLatin1(c.kind), s, pay, {QString(), c.maintenance}, prompt),
                  QString::fromLatin1(c.expected));
        if (*c.shown) {
            EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(c.shown)});
        }
        else EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    }

    // A formula that does not read gives "0.00" and keeps the message.
    src.formulaText = QStringLiteral("<BASIC>*");
    EXPECT_EQ(runner.EvaluateFormulaScript(QStringLiteral("FORMULA"), src, pay, {}, prompt), QStringLiteral("0.00"));
    EXPECT_EQ(runner.scriptError(), QStringLiteral("Line 4, column 1: Expression expected but 'end' found"));
}
