// The accounts' cost-centre formulas: what they give for a line, the
// formula that does not read, and what the formula language refuses.

#include "journal/account_formula.h"

#include "platform/script/script_error.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;

namespace {

AccountFormulaValues Line(const char* amount)
{
    return {QStringLiteral("MGT"), QStringLiteral("L01"), QStringLiteral("S1"), QStringLiteral("1100-A01"),
            QStringLiteral("6000"), Money::parseOrThrow(QString::fromLatin1(amount))};
}

TEST(AccountFormulas, TheNamedValuesMakeTheResult)
{
    const struct {
        const char* formula;
        const char* amount;
        const char* result;
    } cases[] = {
        {"CATEGORY + '-' + LOCATION", "0", "MGT-L01"},
        {"Copy(COSTCENTRE, 1, 4) + SECTION", "0", "1100S1"},
        {"UpperCase(ACCOUNT) + '.' + IntToStr(Length(CATEGORY))", "0", "6000.3"},
        {"Round(AMOUNT * 17) / 100", "1234.57", "209.88"},
        {"AMOUNT * 12 / 260", "2600.00", "120"},
        {"IntToStr(Round(AMOUNT * 100))", "1234.57", "123457"},
        {"AMOUNT - Int(AMOUNT)", "-10.25", "-0.25"},
        {"  CATEGORY  ", "0", "MGT"},
    };
    AccountFormula f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(f.check(QLatin1String(c.formula)), QString());
        EXPECT_EQ(f.evaluate(QLatin1String(c.formula), Line(c.amount)), QLatin1String(c.result));
    }
    // The values are the line's own each time.
    AccountFormulaValues other = Line("0");
    other.category = QStringLiteral("OPS");
    EXPECT_EQ(f.evaluate(QStringLiteral("CATEGORY + '-' + LOCATION"), other), QStringLiteral("OPS-L01"));
}

TEST(AccountFormulas, AFormulaThatDoesNotReadSaysWhere)
{
    const struct {
        const char *formula, *why;
    } cases[] = {
        {"CATEGORY +", "At the end: Expression expected but 'end' found"},
        {"CATEGORY + 'X", "Column 12: Unterminated string"},
        {"(AMOUNT * 2", "At the end: ')' expected but 'end' found"},
        {"CATEGORY LOCATION", "Column 10: ';' expected but 'LOCATION' found"},
    };
    AccountFormula f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(f.check(QLatin1String(c.formula)), QLatin1String(c.why));
        EXPECT_THROW(f.evaluate(QLatin1String(c.formula), Line("0")), script::ScriptError);
    }
}

// Nothing but the named values and the language's own functions: no
// table, file, command or object; no value of the line changed; no
// endless loop or text.
TEST(AccountFormulas, TheFormulaReachesNothingButTheNamedValues)
{
    AccountFormula f;
    const char* refused[] = {
        "ExecSQL('DELETE FROM GLCODE')",
        "DeleteFile('company.db')",
        "CreateOleObject('WScript.Shell')",
        "ShellExecute(0, 'open', 'cmd', '', '', 0)",
        "EMPLOYEE.Value",
        "GLCODE",
        "0; CATEGORY := 'X'",
        "0; while True do Result := 1",
        "''; while True do Result := Result + '0123456789'",
    };
    for (const char* formula : refused) {
        SCOPED_TRACE(formula);
        EXPECT_THROW(f.evaluate(QLatin1String(formula), Line("100.00")), script::ScriptError);
    }
    // Unknown names are refused before the formula ever runs.
    for (const char* formula : {"ExecSQL('DELETE FROM GLCODE')", "DeleteFile('company.db')", "GLCODE"})
        EXPECT_FALSE(f.check(QLatin1String(formula)).isEmpty()) << formula;
    EXPECT_EQ(f.evaluate(QStringLiteral("CATEGORY + '-' + LOCATION"), Line("0")), QStringLiteral("MGT-L01"));
}

} // namespace
