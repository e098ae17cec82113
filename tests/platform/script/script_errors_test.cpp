// Syntax and run-time errors of the formula language, with the line and
// column of the place they name, and the step limit.

#include "platform/script/engine.h"

#include <gtest/gtest.h>

using namespace velto::script;

namespace {

// Lines and columns count from 1. The description is the bare text of the error, without the
// "Line, column" prefix that message() puts in front.
struct ErrorCase {
    const char* script;
    int line;
    int column;
    const char* description;
};

// Runs every case on the caller's engine, so names and limits set there apply to all of them. Only
// ScriptError is caught: an exception of another type escapes and fails the whole test, while a
// wrong place or text is a non-fatal failure and the remaining cases still run.
void expectErrors(Engine& engine, std::initializer_list<ErrorCase> cases)
{
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            const QString result = engine.evaluate(QString::fromUtf8(c.script));
            ADD_FAILURE() << "no error; result " << result.toStdString();
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.description));
            // The description goes in by the last arg() call, so a percent sign in it cannot be
            // taken for a place marker.
            EXPECT_EQ(e.message(), QStringLiteral("Line %1, column %2: %3").arg(c.line).arg(c.column).arg(e.description()));
        }
    }
}

} // namespace

TEST(ScriptErrors, SyntaxErrorsNameTheirPlace)
{
    Engine engine;
    // Both names must be known to the engine. Otherwise the cases that assign to FLTZERO or read
    // A01.Amount would end in "Undeclared identifier" and never reach the error they check.
    engine.registerConstant(QStringLiteral("FLTZERO"), Value::fromReal(1e-8));
    engine.registerVariable(QStringLiteral("A01"));
    expectErrors(engine, {
        {"function GetValue:String;\nbegin\n  Result := 1\n  Result := 2;\nend;", 4, 3, "';' expected but 'Result' found"},
        {"function GetValue:String;\nbegin\n  Result := Foo + 1;\nend;", 3, 13, "Undeclared identifier: 'Foo'"},
        {"function GetValue:String;\nbegin\n  x := 1;\nend;", 3, 3, "Undeclared identifier: 'x'"},
        {"function GetValue:String;\nbegin\n  Result := 'abc;\nend;", 3, 13, "Unterminated string"},
        {"function GetValue:String;\nbegin { never closed\n  Result := 1;\nend;", 2, 7, "Unterminated comment"},
        {"function GetValue:String; begin (* open", 1, 33, "Unterminated comment"},
        {"function GetValue:String;\nbegin\n  if 1 > 0 then Result := 1;\n  else Result := 2;\nend;", 4, 3,
         "';' not allowed before 'else'"},
        {"function GetValue:String;\nbegin\n  Result := 2 +;\nend;", 3, 16, "Expression expected but ';' found"},
        {"function GetValue:String;\nvar x: Money;\nbegin\nend;", 2, 8, "Unknown type 'Money'"},
        {"function GetValue:String;\nbegin\n  Result := 1 @ 2;\nend;", 3, 15, "Illegal character '@'"},
        {"function GetValue:String;\nbegin\n  Result := Round(1, 2);\nend;", 3, 13, "Too many actual parameters for 'Round'"},
        {"function GetValue:String;\nbegin\n  Result := Copy('a');\nend;", 3, 13, "Not enough actual parameters for 'Copy'"},
        {"function GetValue:String;\nbegin\n  FLTZERO := 1;\nend;", 3, 3, "Cannot assign to 'FLTZERO'"},
        {"function GetValue:String;\nbegin\n  Result := A01.Amount;\nend;", 3, 17, "'A01' has no member 'Amount'"},
        {"function GetValue:String;\nbegin\n  Result = 1;\nend;", 3, 10, "':=' expected but '=' found"},
        {"function GetValue:String;\nbegin\n  Result := 1;\n", 4, 1, "';' expected but end of script found"},
        {"function GetValue:String;\nbegin\n  Result := (1 + 2;\nend;", 3, 19, "')' expected but ';' found"},
        {"function GetValue:String;\nbegin\n  Break;\nend;", 3, 3, "'Break' outside a loop"},
        {"function GetValue:String;\nvar x: Integer;\n    x: Double;\nbegin\nend;", 3, 5, "Identifier redeclared: 'x'"},
        {"function GetValue:String; begin end;\nfunction GetValue:String; begin end;", 2, 10,
         "Function 'GetValue' is declared twice"},
        {"procedure P; begin Result := 1; end;", 1, 20, "'Result' is only defined in functions"},
        {"Result := 1;", 1, 1, "'function' or 'begin' expected but 'Result' found"},
        {"function GetValue:String; begin Result := 1; end; x", 1, 51, "'function' or 'begin' expected but 'x' found"},
        {"function GetValue:String;\nbegin\n  Result := 1.5.2;\nend;", 3, 16, "';' expected but '.' found"},
        {"function GetValue:String;\nbegin\n  Result := 1 2;\nend;", 3, 15, "';' expected but '2' found"},
        {"function GetValue:String;\nbegin\n  Result := Twice(2);\nend;\nfunction Twice(a, b: Integer): Integer;\n"
         "begin Result := a; end;", 3, 13, "Not enough actual parameters for 'Twice'"},
        {"function GetValue:String;\nbegin\n  for i := 1 to 2 do ;\nend;", 3, 7, "Undeclared identifier: 'i'"},
        {"function GetValue:String; const K = Round(1); begin end;", 1, 37, "Constant expression expected"},
        {"function GetValue:String; const K = 1 div 0; begin end;", 1, 39, "Division by zero"},
        {"function GetValue:String; var x: Integer; begin x.Value := 1; end;", 1, 51, "'x' has no member 'Value'"},
    });
}

TEST(ScriptErrors, RunTimeErrorsNameTheirPlace)
{
    Engine engine;
    // The return type is spelled out because the body only throws, and the lambda would otherwise
    // be deduced to return void. InputError carries no script place, so the engine has to turn it
    // into a ScriptError at the call: in "1 + Fails" that is column 17.
    engine.registerFunction(QStringLiteral("Fails"), 0, 0, [](const std::vector<Value>&) -> Value {
        throw velto::InputError(QStringLiteral("No pay item"));
    });
    expectErrors(engine, {
        {"function GetValue:String;\nbegin\n  Result := 2500.00 / (2 - 2);\nend;", 3, 21, "Division by zero"},
        {"function GetValue:String;\nbegin\n  Result := 5 div 0;\nend;", 3, 15, "Division by zero"},
        {"function GetValue:String;\nbegin\n  Result := 'abc' * 2;\nend;", 3, 19,
         "'abc' is not a valid floating point value"},
        {"function GetValue:String;\nbegin\n  Result := StrToFloat('1,5');\nend;", 3, 13,
         "'1,5' is not a valid floating point value"},
        {"function GetValue:String;\nbegin\n  Result := 1 + Fails;\nend;", 3, 17, "No pay item"},
        {"function GetValue:String;\nbegin\n  if 'maybe' then Result := 1;\nend;", 3, 6, "'maybe' is not a valid Boolean value"},
        {"function GetValue:String;\nbegin\n  Result := (1 = 1) + 1;\nend;", 3, 21, "A Boolean cannot be used as a number"},
        {"function GetValue:String;\nbegin\n  Result := True > 'x';\nend;", 3, 18, "Cannot compare Boolean with String"},
        {"function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\n"
         "function GetValue:String; begin Result := F(1); end;", 3, 13, "Too many nested calls (endless recursion?)"},
    });
}

TEST(ScriptErrors, StepLimitStopsAnEndlessLoop)
{
    Engine engine;
    // Low enough to end the endless loops quickly, yet high enough for the loop of 1000 rounds
    // further down, which must finish under the same limit.
    engine.setStepLimit(5000);
    const struct {
        const char* script;
        int line;
        int column;
    } loops[] = {
        {"function GetValue:String;\nbegin\n  while true do ;\nend;", 3, 3},
        {"function GetValue:String;\nvar i: Integer;\nbegin\n  while true do\n    i := i + 1;\nend;", 5, 5},
        {"function GetValue:String;\nbegin\n  repeat\n  until false;\nend;", 3, 3},
    };
    for (const auto& c : loops) {
        SCOPED_TRACE(c.script);
        try {
            engine.evaluate(QString::fromUtf8(c.script));
            ADD_FAILURE() << "the loop ended";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Script stopped after 5000 steps (endless loop?)"));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
        }
    }
    // Each call has its own allowance: a long but finite loop within the
    // limit runs again and again.
    const QString finite = QStringLiteral(
        "function GetValue:String; var i, s: Integer; begin for i := 1 to 1000 do s := s + i; Result := s; end;");
    // The same engine has just run out of steps three times, so a count carried over between calls
    // would already fail the first of these runs. The sum 1 + 2 + ... + 1000 is 500500.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(engine.evaluate(finite), QStringLiteral("500500"));
    EXPECT_EQ(engine.stepLimit(), 5000);
}

TEST(ScriptErrors, NestingTooDeepIsAnErrorNotACrash)
{
    Engine engine;
    // Joins n copies of a piece, for patterns longer than the single character that the QString
    // fill constructor can repeat.
    auto repeated = [](const char* piece, int n) {
        QString s;
        for (int i = 0; i < n; ++i) s += QString::fromLatin1(piece);
        return s;
    };
    // Depth does not come from brackets alone: a flat chain of 20000 additions or multiplications
    // and a row of 5000 minus signs must be refused too. The calls of Abs show that 300 levels are
    // already too many there, while the chain of 150 additions at the end of the test must still
    // work.
    const QString tooDeep[] = {
        QString(5000, QLatin1Char('(')) + QStringLiteral("1") + QString(5000, QLatin1Char(')')),
        QStringLiteral("1") + repeated("+1", 20000),
        QStringLiteral("2") + repeated("*2", 20000),
        repeated("Abs(", 300) + QStringLiteral("1") + QString(300, QLatin1Char(')')),
        repeated("-", 5000) + QStringLiteral("1"),
    };
    for (const QString& expr : tooDeep) {
        try {
            engine.evaluate(QStringLiteral("function GetValue:String; begin Result := ") + expr + QStringLiteral("; end;"));
            ADD_FAILURE() << "no error for " << expr.left(20).toStdString();
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Script nested too deeply"));
            // The whole script is a single line, so the line is known in advance; the column is
            // left unchecked.
            EXPECT_EQ(e.line(), 1);
        }
    }
    // Statements nested too deeply too.
    try {
        // Blocks recurse through statements rather than expressions, so they need a case of their
        // own to show that the depth is limited there too.
        engine.evaluate(QStringLiteral("function GetValue:String; begin ") + repeated("begin ", 1000) + repeated("end; ", 1000)
                        + QStringLiteral("end;"));
        ADD_FAILURE() << "no error for nested blocks";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Script nested too deeply"));
    }
    // Long but reasonable formulas are fine.
    EXPECT_EQ(engine.evaluate(QStringLiteral("function GetValue:String; begin Result := 1") + repeated("+1", 150)
                              + QStringLiteral("; end;")),
              QStringLiteral("151"));
}

// Damaged scripts (characters dropped, doubled or replaced, in a fixed
// pseudo-random sequence) either run or raise ScriptError naming a place
// inside the script; nothing else escapes and nothing crashes.
TEST(ScriptErrors, DamagedScriptsFailWithAPlace)
{
    // Between them the three scripts use for, while, repeat, if, case with a range, a function of
    // their own, both comment styles, a doubled quote and a host variable with and without
    // ".Value", so that damage can hit many parts of the grammar.
    const QString corpus[] = {
        QStringLiteral("function GetValue:String;\nvar i, s: Integer;\nbegin\n  for i := 1 to 10 do\n    if i mod 2 = 0 then "
                       "s := s + i else s := s - 1;\n  Result := FloatToStr(s / 3) + ' ok';\nend;"),
        QStringLiteral("function F(x: Double): Double; begin Result := x * 2; end;\nfunction GetValue:String;\nbegin\n  case "
                       "Round(F(1.5)) of 1..2: Result := 'a'; 3: Result := Copy('xyz', 2, 1); else Result := 0; end;\nend;"),
        QStringLiteral("function GetValue:String; \nBEGIN\n  // comment\n  { block } (* old *)\n  while A01.Value < 100 do "
                       "A01.Value := A01.Value + 7;\n  repeat A01 := A01 - 1 until A01 < 50;\n  Result := 'it''s ' + "
                       "IntToStr(Trunc(A01));\nEND"),
    };
    const QString alphabet = QStringLiteral("();:=+-*/<>.,'{}[]#$ \n0123456789abcdefghijklmnopqrstuvwxyz_");
    // The seed lives outside the loop over the rounds, so each draw depends on all earlier ones:
    // adding or reordering a draw changes every script after it.
    quint32 seed = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The low bits of
    // such a generator repeat quickly, hence the shift by 8. The result lies in 0 to n - 1 and n
    // must not be 0. The first draw turns 12345 into 3554416254; shifted and taken modulo 3 it
    // gives 0, so round 0 makes one edit.
    auto rnd = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    int ran = 0, failed = 0;
    for (int round = 0; round < 3000; ++round) {
        // A new engine each round keeps a value that one damaged script left in A01 from
        // influencing the next, so a failing script can be replayed alone.
        Engine engine;
        // Damage can make a loop endless, for instance by removing the step of the while loop. The
        // limit turns that into a ScriptError, which counts as an ordinary failure here.
        engine.setStepLimit(20000);
        engine.registerVariable(QStringLiteral("A01"), Value::fromReal(1));
        QString s = corpus[round % 3];
        // One to three edits, each applied to the result of the one before. They remove at most
        // nine characters together, far fewer than any script has, so the text never becomes empty
        // and rnd() never gets 0.
        for (int k = 1 + rnd(3); k > 0; --k) {
            const int at = rnd(int(s.size()));
            switch (rnd(3)) {
            // A count that runs past the end is cut off by QString, both here and in mid() below.
            case 0: s.remove(at, 1 + rnd(3)); break;
            case 1: s.insert(at, s.mid(at, 1 + rnd(4))); break;
            default: s[at] = alphabet[rnd(int(alphabet.size()))]; break;
            }
        }
        // Counted after the edits, because they can add or remove newlines. The empty line after a
        // final newline counts, since an error at the end of the script may name it.
        const int lines = int(s.count(QLatin1Char('\n'))) + 1;
        try {
            engine.evaluate(s);
            ++ran;
        } catch (const ScriptError& e) {
            ++failed;
            // Fatal checks, so the first bad place ends the test and prints the script that caused
            // it.
            ASSERT_GE(e.line(), 1) << s.toStdString() << "\n" << e.what();
            ASSERT_LE(e.line(), lines) << s.toStdString() << "\n" << e.what();
            ASSERT_GE(e.column(), 1) << s.toStdString() << "\n" << e.what();
        }
    }
    // Guards against an empty proof: if every script failed, or none did, one of the two outcomes
    // would never have been exercised.
    EXPECT_GT(ran, 0);
    EXPECT_GT(failed, 0);
}

// The smallest whole number divided by -1 has no whole result: the script
// stops with an error instead of an overflow, in a formula and in a
// constant folded while reading; every other division by -1 still works.
TEST(ScriptErrors, SmallestWholeNumberByMinusOneIsAnOverflow)
{
    Engine engine;
    // Int64 ends at 9223372036854775807, so the smallest value is reached by subtracting 1 from
    // the negated maximum. Dividing it by -1 would need 9223372036854775808, one too many. The mod
    // case must fail too, although its remainder would be 0 in mathematics. The place is the
    // operator in all three.
    expectErrors(engine, {
        {"function GetValue:String;\nvar m: Int64;\nbegin\n  m := -9223372036854775807 - 1;\n  Result := m div -1;\nend;", 5,
         15, "Integer overflow"},
        {"function GetValue:String;\nvar m: Int64;\nbegin\n  m := -9223372036854775807 - 1;\n  Result := m mod -1;\nend;", 5,
         15, "Integer overflow"},
        {"function GetValue:String; const K = (-9223372036854775807 - 1) div -1; begin end;", 1, 64, "Integer overflow"},
    });
    // One above the smallest value, the quotient just fits. The last term gives -1 and not 2, as
    // the remainder is not moved into the positive range.
    const QString others = QStringLiteral(
        "function GetValue:String; var m: Int64; begin m := -9223372036854775807; "
        "Result := IntToStr(m div -1) + ' ' + IntToStr(m mod -1) + ' ' + IntToStr(7 div -1) + ' ' + IntToStr(-7 mod 3); end;");
    EXPECT_EQ(engine.evaluate(others), QStringLiteral("9223372036854775807 0 -7 -1"));
}

// A text that grows without end (doubled in a loop) stops the script at the
// engine's text limit, long before the step limit would, and the engine is
// usable afterwards; a text of the limit's length is allowed.
TEST(ScriptErrors, TextPastTheLimitStopsTheScript)
{
    Engine engine;
    EXPECT_EQ(engine.textLimit(), 1000000);
    const QString doubling = QStringLiteral(
        "function GetValue:String;\nvar s: String; i: Integer;\nbegin\n  s := 'x';\n  for i := 1 to 40 do\n"
        "    s := s + s;\n  Result := Length(s);\nend;");
    // After round k the text has 2^k characters: round 19 gives 524288, and round 20 would give
    // 1048576, so the error comes at the plus sign halfway through the 40 rounds. The script
    // repeats the one above because ErrorCase holds a plain C string.
    expectErrors(engine, {{"function GetValue:String;\nvar s: String; i: Integer;\nbegin\n  s := 'x';\n  for i := 1 to 40 do\n"
                           "    s := s + s;\n  Result := Length(s);\nend;",
                           6, 12, "Text longer than 1000000 characters"}});

    // The limit is for texts made by the script, not for the script itself: the formula with the
    // two Pad(32) calls is longer than 64 characters and still runs.
    engine.setTextLimit(64);
    // Host functions that give back a text count too.
    engine.registerFunction(QStringLiteral("Pad"), 1, 1, [](const std::vector<Value>& a) {
        return Value::fromText(QString(int(a[0].toInt()), QLatin1Char('-')));
    });
    expectErrors(engine, {{"function GetValue:String;\nbegin\n  Result := Pad(65);\nend;", 3, 13,
                           "Text longer than 64 characters"}});
    // Two texts of 32 characters join to exactly 64, which shows that the limit itself is still
    // allowed.
    EXPECT_EQ(engine.evaluate(QStringLiteral("function GetValue:String; begin Result := Length(Pad(32) + Pad(32)); end;")),
              QStringLiteral("64"));
    // Six doublings give 2^6 = 64 characters, again exactly the limit. The copy is needed because
    // replace() changes the string in place.
    EXPECT_EQ(engine.evaluate(QString(doubling).replace(QStringLiteral("40"), QStringLiteral("6"))), QStringLiteral("64"));
}
