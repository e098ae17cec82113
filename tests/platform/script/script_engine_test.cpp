// Evaluation of the formula language: expressions, statements, the
// standard functions, the host's registered names and the cache.

#include "platform/script/engine.h"

#include <gtest/gtest.h>

using namespace velto::script;

namespace {

struct Case {
    const char* body;      // statements of GetValue
    const char* expected;  // the result as text
};

QString getValue(const QString& body)
{
    return QStringLiteral("function GetValue:String;\nbegin\n") + body + QStringLiteral("\nend;");
}

void expectTable(Engine& engine, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            EXPECT_EQ(engine.evaluate(getValue(QString::fromUtf8(c.body))), QString::fromUtf8(c.expected));
        } catch (const ScriptError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace

TEST(ScriptExpressions, ArithmeticAndResultText)
{
    Engine engine;
    expectTable(engine, {
        {"Result := 2500.00*10/100", "250"},
        {"Result := (2500.00*10/100)", "250"},
        {"Result := 2500.00*1.5/100", "37.5"},
        {"Result := 2 + 3 * 4", "14"},
        {"Result := (2 + 3) * 4", "20"},
        {"Result := 10 - 4 - 3", "3"},
        {"Result := 10 / 4", "2.5"},
        {"Result := 1 / 3", "0.333333333333333"},
        {"Result := 2 / 3", "0.666666666666667"},
        {"Result := 0.1 + 0.2", "0.3"},
        {"Result := 1234.56 * 3", "3703.68"},
        {"Result := 7 div 2", "3"},
        {"Result := -7 div 2", "-3"},
        {"Result := 7 mod 3", "1"},
        {"Result := -7 mod 3", "-1"},
        {"Result := 100--50.00", "150"},
        {"Result := 5 * -3", "-15"},
        {"Result := -2500.00 * 10 / 100", "-250"},
        {"Result := +4", "4"},
        {"Result := 1E20", "1E20"},
        {"Result := 123456789012345678.0", "1.23456789012346E17"},
        {"Result := 0.000001", "1E-6"},
        {"Result := 0.00001", "0.00001"},
        {"Result := 2.50", "2.5"},
        {"Result := 0.0", "0"},
        {"Result := 9223372036854775807 + 1", "9.22337203685478E18"},
        {"Result := 6 shl 2", "24"},
        {"Result := 12 and 10", "8"},
        {"Result := 12 or 3", "15"},
    });
}

TEST(ScriptExpressions, TextsTruthValuesAndComparisons)
{
    Engine engine;
    expectTable(engine, {
        {"Result := 'abc' + 'def'", "abcdef"},
        {"Result := 'it''s'", "it's"},
        {"Result := 'a'#65'b'", "aAb"},
        {"Result := '12.5' * 2", "25"},
        {"Result := 'x' + IntToStr(5)", "x5"},
        {"Result := 3 > 2", "True"},
        {"Result := 3 <= 2", "False"},
        {"Result := 2.5 = 2.50", "True"},
        {"Result := 2 <> 2.0", "False"},
        {"Result := 'abc' < 'abd'", "True"},
        {"Result := 'B' = 'b'", "False"},
        {"Result := not (1 = 1)", "False"},
        {"Result := (1 < 2) and (2 < 3)", "True"},
        {"Result := (1 > 2) or (2 < 3)", "True"},
        {"Result := (1 > 2) xor True", "True"},
        // The right side is not evaluated once the left decides.
        {"Result := (1 > 2) and (1 / 0 > 0)", "False"},
        {"Result := (1 < 2) or (1 / 0 > 0)", "True"},
        {"Result := true", "True"},
    });
}

TEST(ScriptExpressions, StandardFunctions)
{
    Engine engine;
    expectTable(engine, {
        {"Result := Round(2.5)", "2"},
        {"Result := Round(3.5)", "4"},
        {"Result := Round(-2.5)", "-2"},
        {"Result := Round(2.51)", "3"},
        {"Result := Trunc(-2.7)", "-2"},
        {"Result := Trunc(2.99)", "2"},
        {"Result := Int(2.7)", "2"},
        {"Result := Int(-2.7)", "-2"},
        {"Result := Frac(2.75)", "0.75"},
        {"Result := Abs(-3)", "3"},
        {"Result := Abs(-2.25)", "2.25"},
        {"Result := Min(3, 2.5)", "2.5"},
        {"Result := Max(3, 4)", "4"},
        {"Result := Max(-1.5, -2)", "-1.5"},
        {"Result := IntToStr(42) + 'x'", "42x"},
        {"Result := FloatToStr(2.50) + '%'", "2.5%"},
        {"Result := StrToFloat(' 12.5 ') * 2", "25"},
        {"Result := StrToInt(' 12 ') + 1", "13"},
        {"Result := StrToIntDef('x', 7)", "7"},
        {"Result := StrToIntDef('8', 7)", "8"},
        {"Result := Copy('ABCDEF', 2, 3)", "BCD"},
        {"Result := Copy('ABCDEF', 0, 2)", "AB"},
        {"Result := Copy('ABCDEF', 5, 10)", "EF"},
        {"Result := Copy('ABCDEF', 9, 1)", ""},
        {"Result := Length('abc')", "3"},
        {"Result := Pos('C', 'ABCD')", "3"},
        {"Result := Pos('X', 'ABCD')", "0"},
        {"Result := UpperCase('abC')", "ABC"},
        {"Result := LowerCase('AbC')", "abc"},
        {"Result := '[' + Trim('  x y ') + ']'", "[x y]"},
    });
}

TEST(ScriptStatements, ControlFlowAndLocals)
{
    Engine engine;
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"function GetValue:String; var x: Integer; begin x := 5; if x > 3 then Result := 'big' else Result := 'small'; end;",
         "big"},
        {"function GetValue:String; var x: Integer; begin x := 2; if x > 3 then Result := 'big' else Result := 'small'; end;",
         "small"},
        {"function GetValue:String; begin if 1 > 2 then begin Result := 1 end else begin if 2 > 1 then begin Result := 2; "
         "end; end; end;",
         "2"},
        {"function GetValue:String; var i, s: Integer; begin s := 0; for i := 1 to 10 do s := s + i; Result := s; end;", "55"},
        {"function GetValue:String; var i: Integer; s: String; begin s := ''; for i := 3 downto 1 do s := s + IntToStr(i); "
         "Result := s; end;",
         "321"},
        {"function GetValue:String; var i, s: Integer; begin s := 0; for i := 5 to 1 do s := s + 1; Result := s; end;", "0"},
        {"function GetValue:String; var i: Integer; begin i := 1; while i < 100 do i := i * 2; Result := i; end;", "128"},
        {"function GetValue:String; var i: Integer; begin i := 0; repeat i := i + 3 until i > 10; Result := i; end;", "12"},
        {"function GetValue:String; var i, s: Integer; begin s := 0; for i := 1 to 10 do begin if i = 4 then Break; "
         "s := s + i; end; Result := s; end;",
         "6"},
        {"function GetValue:String; var i, s: Integer; begin s := 0; for i := 1 to 5 do begin if i mod 2 = 0 then Continue; "
         "s := s + i; end; Result := s; end;",
         "9"},
        {"function GetValue:String; begin Result := 1; Exit; Result := 2; end;", "1"},
        {"function GetValue:String; var i: Integer; begin while True do begin i := i + 1; if i >= 7 then Break; end; "
         "Result := i; end;",
         "7"},
        {"function GetValue:String; var i, s: Integer; begin repeat i := i + 1; if i = 2 then Continue; s := s + i; "
         "until i >= 4; Result := s; end;",
         "8"},
        {"function GetValue:String; var i: Integer; begin for i := 1 to 10 do if i = 3 then begin Result := i; Exit; end; "
         "Result := 'never'; end;",
         "3"},
        {"function GetValue:String; var c: Integer; begin c := 7; case c of 1: Result := 'one'; 2, 3: Result := 'few'; "
         "4..9: Result := 'some'; else Result := 'many'; end; end;",
         "some"},
        {"function GetValue:String; begin case 'B' of 'A': Result := 1; 'B': Result := 2; end; end;", "2"},
        {"function GetValue:String; begin case 42 of 1: Result := 1; else Result := 'other'; Result := Result + '!'; end; end;",
         "other!"},
        {"function GetValue:String; begin GetValue := 'by name'; end;", "by name"},
        {"function GetValue:String; var d: Double; s: String; b: Boolean; i: Integer; begin Result := FloatToStr(d) + '/' + "
         "s + '/' + IntToStr(i) + '/'; if not b then Result := Result + 'F'; end;",
         "0//0/F"},
        {"const RATE = 10; function GetValue:String; begin Result := 2500.00 * RATE / 100; end;", "250"},
        {"function GetValue:String; const HALF = 1 / 2; begin Result := HALF; end;", "0.5"},
        {"var total: Double; function GetValue:String; begin total := total + 5; Result := total; end;", "5"},
        {"function Twice(x: Double): Double; begin Result := x * 2; end; function GetValue:String; begin "
         "Result := Twice(Twice(1.25)); end;",
         "5"},
        {"function Fact(n: Integer): Integer; begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1); end; "
         "function GetValue:String; begin Result := Fact(10); end;",
         "3628800"},
        // A function used before its declaration.
        {"function GetValue:String; begin Result := Later(3); end; function Later(n: Integer): Integer; begin "
         "Result := n + 1; end;",
         "4"},
        {"procedure Nothing; begin end; function GetValue:String; begin Nothing; Nothing(); Result := 'ok'; end;", "ok"},
        // Names ignore case; every kind of comment is skipped.
        {"FUNCTION getvalue: STRING; VAR X: integer; BEGIN x := 2; RESULT := X * 3 END;", "6"},
        {"// leading comment\nfunction GetValue:String; { block\n comment } begin (* old *) Result := 1 (* + 1 *); end; "
         "// trailing",
         "1"},
        // The trailing semicolon after the last end may be missing.
        {"function GetValue:String;\nBEGIN\n  Result := 9\nEND", "9"},
        {"function GetValue:String; begin end;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            EXPECT_EQ(engine.evaluate(QString::fromUtf8(c.script)), QString::fromUtf8(c.expected));
        } catch (const ScriptError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(ScriptStatements, AdvanceMemoWithLocalVariablesAndIfElse)
{
    Engine engine;
    const QString memo = QStringLiteral(
        "function GetValue:String; \n"
        "var basic, rate: Double;\n"
        "    months: Integer;\n"
        "BEGIN\n"
        "  basic := 2500.00;\n"
        "  months := 4;\n"
        "  if months >= 3 then\n"
        "  begin\n"
        "    rate := 0.5;\n"
        "    Result := basic * rate\n"
        "  end\n"
        "  else\n"
        "    Result := 0;\n"
        "END");
    EXPECT_EQ(engine.evaluate(memo), QStringLiteral("1250"));
    QString shortService = memo;
    shortService.replace(QStringLiteral("months := 4"), QStringLiteral("months := 2"));
    EXPECT_EQ(engine.evaluate(shortService), QStringLiteral("0"));
}

TEST(ScriptStatements, ScriptStateStartsAfreshOnEveryCall)
{
    Engine engine;
    const QString script = QStringLiteral(
        "var n: Integer; function GetValue:String; var local: Integer; begin n := n + 1; local := local + 1; "
        "Result := IntToStr(n) + IntToStr(local); end;");
    EXPECT_EQ(engine.evaluate(script), QStringLiteral("11"));
    EXPECT_EQ(engine.evaluate(script), QStringLiteral("11"));
}

TEST(ScriptHost, RegisteredFunctionsConstantsAndVariables)
{
    Engine engine;
    engine.registerFunction(QStringLiteral("Half"), 1, 1, [](const std::vector<Value>& a) {
        return Value::fromReal(a[0].toReal() / 2);
    });
    engine.registerFunction(QStringLiteral("Sum"), 0, 3, [](const std::vector<Value>& a) {
        double s = 0;
        for (const Value& v : a) s += v.toReal();
        return Value::fromReal(s);
    });
    engine.registerConstant(QStringLiteral("LIMIT"), Value::fromInt(300));
    Value& a01 = engine.registerVariable(QStringLiteral("A01"), Value::fromReal(0));
    Value& b02 = engine.registerVariable(QStringLiteral("B02"), Value::fromText(QString()));
    engine.registerVariable(QStringLiteral("PERIOD"), Value::fromText(QStringLiteral("202405")), true);

    a01 = Value::fromReal(1500.0);
    b02 = Value::fromText(QStringLiteral("MGR"));
    expectTable(engine, {
        {"Result := Half(A01.Value)", "750"},
        {"Result := half(a01.value) + a01", "2250"},
        {"Result := Sum() + Sum(1) + Sum(1, 2, 3)", "7"},
        {"Result := Min(A01, LIMIT)", "300"},
        {"Result := B02.Value + '/' + PERIOD", "MGR/202405"},
    });

    // A script writes a variable; the host reads the new value.
    engine.evaluate(getValue(QStringLiteral("A01.Value := A01.Value * 2; Result := 0")));
    EXPECT_EQ(a01.kind(), Value::Kind::Real);
    EXPECT_DOUBLE_EQ(a01.realPart(), 3000.0);
    EXPECT_EQ(engine.findVariable(QStringLiteral("a01")), &a01);
    EXPECT_EQ(engine.findVariable(QStringLiteral("A99")), nullptr);

    // A local of the script hides a host name of the same spelling.
    EXPECT_EQ(engine.evaluate(QStringLiteral("function GetValue:String; var a01: Integer; begin a01 := 1; Result := a01; end;")),
              QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(a01.realPart(), 3000.0);
}

TEST(ScriptHost, OneReadProgramEvaluatedWithChangingVariables)
{
    Engine engine;
    Value& basic = engine.registerVariable(QStringLiteral("BASIC"));
    const auto program = engine.compile(getValue(QStringLiteral("Result := BASIC.Value * 10 / 100")));
    const std::pair<double, const char*> cases[] = {{2500.0, "250"}, {1234.5, "123.45"}, {0.0, "0"}, {-80.0, "-8"}};
    for (auto [amount, expected] : cases) {
        basic = Value::fromReal(amount);
        EXPECT_EQ(engine.call(*program, QStringLiteral("GetValue")).toText(), QString::fromLatin1(expected));
    }
    EXPECT_EQ(engine.cachedScripts(), 1);
}

TEST(ScriptHost, RegistrationConflictsAndReplacement)
{
    Engine engine;
    engine.registerConstant(QStringLiteral("K"), Value::fromInt(1));
    EXPECT_THROW(engine.registerVariable(QStringLiteral("k")), velto::Error);
    EXPECT_THROW(engine.registerFunction(QStringLiteral("K"), 0, 0, [](const std::vector<Value>&) { return Value(); }),
                 velto::Error);
    // The same kind again replaces the definition, and scripts read
    // before see the new one.
    const QString script = getValue(QStringLiteral("Result := K"));
    EXPECT_EQ(engine.evaluate(script), QStringLiteral("1"));
    engine.registerConstant(QStringLiteral("K"), Value::fromInt(2));
    EXPECT_EQ(engine.evaluate(script), QStringLiteral("2"));
    // A host function may replace a standard one.
    engine.registerFunction(QStringLiteral("Round"), 1, 1, [](const std::vector<Value>&) { return Value::fromText("mine"); });
    EXPECT_EQ(engine.evaluate(getValue(QStringLiteral("Result := Round(1)"))), QStringLiteral("mine"));
}

TEST(ScriptHost, CallsNamedFunctionsWithArguments)
{
    Engine engine;
    auto program = engine.compile(QStringLiteral(
        "function Scale(x, f: Double): Double; begin Result := x * f; end; procedure P; begin end;"));
    const Value v = engine.call(*program, QStringLiteral("scale"), {Value::fromReal(2.5), Value::fromInt(4)});
    EXPECT_EQ(v.toText(), QStringLiteral("10"));
    EXPECT_TRUE(engine.call(*program, QStringLiteral("P")).isEmpty());
    EXPECT_THROW(engine.call(*program, QStringLiteral("GetValue")), ScriptError);
    EXPECT_THROW(engine.call(*program, QStringLiteral("Scale"), {Value::fromInt(1)}), ScriptError);
}

TEST(ScriptCache, ReadsEachTextOnce)
{
    Engine engine;
    const QString a = getValue(QStringLiteral("Result := 1"));
    const QString b = getValue(QStringLiteral("Result := 2"));
    auto p1 = engine.compile(a);
    auto p2 = engine.compile(a);
    EXPECT_EQ(p1.get(), p2.get());
    EXPECT_NE(engine.compile(b).get(), p1.get());
    EXPECT_EQ(engine.cachedScripts(), 2);
    // A failed read is not kept.
    EXPECT_THROW(engine.compile(QStringLiteral("function GetValue:String; begin Result := end;")), ScriptError);
    EXPECT_EQ(engine.cachedScripts(), 2);
    // Registering a name empties the cache: scripts are resolved again.
    engine.registerVariable(QStringLiteral("X"));
    EXPECT_EQ(engine.cachedScripts(), 0);

    engine.setCacheCapacity(4);
    for (int i = 0; i < 10; ++i) engine.compile(getValue(QStringLiteral("Result := %1").arg(i)));
    EXPECT_LE(engine.cachedScripts(), 4);
    EXPECT_GE(engine.cachedScripts(), 1);
    // The newest stays.
    const auto last = engine.compile(getValue(QStringLiteral("Result := 9")));
    EXPECT_EQ(engine.compile(getValue(QStringLiteral("Result := 9"))).get(), last.get());
    EXPECT_EQ(engine.evaluate(getValue(QStringLiteral("Result := 9"))), QStringLiteral("9"));
}

TEST(ScriptValues, GeneralNumberText)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},          {-0.0, "0"},        {250.0, "250"},       {-37.5, "-37.5"},
        {0.1 + 0.2, "0.3"},  {999999999999999.0, "999999999999999"}, {1e15, "1E15"}, {0.0001, "0.0001"},
        {0.00001, "0.00001"}, {0.000001, "1E-6"}, {1.5e-7, "1.5E-7"},  {2.675, "2.675"},
        {123456.789, "123456.789"}, {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(realToText(c.value), QString::fromLatin1(c.text)) << c.value;

    double d = 0;
    EXPECT_TRUE(textToReal(QStringLiteral(" -12.50 "), d));
    EXPECT_DOUBLE_EQ(d, -12.5);
    EXPECT_TRUE(textToReal(QStringLiteral("1E3"), d));
    EXPECT_DOUBLE_EQ(d, 1000.0);
    for (const char* bad : {"", " ", "1,000", "12a", "abc", "1e", "--1", "inf", "nan", "0x10"})
        EXPECT_FALSE(textToReal(QString::fromLatin1(bad), d)) << bad;
}
