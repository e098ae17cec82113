/*
 * Supplies the numeric helpers that formulas call by name and registers them with the script
 * engine. Each registered function is a thin wrapper that converts script values to native types,
 * calls the helper and wraps the result again.
 */
#include "payrules/formula_functions.h"

#include "common/values/format.h"
#include "platform/script/engine.h"

#include <cmath>

namespace velto::payrules {

qint32 intPow10(qint32 n)
{
    // Unsigned arithmetic makes an overflow wrap instead of being undefined. Powers up to n = 9
    // are exact; zero or negative n gives 1.
    quint32 r = 1;
    for (qint32 i = 1; i <= n; ++i) r *= 10u;
    return qint32(r);
}

bool fltEqualZero(double x)
{
    return -FLTZERO < x && x < FLTZERO;
}

double fltRound(double x, qint32 n)
{
    const double p = intPow10(n);
    // Halves go away from zero: -1.25 to one place becomes trunc(-13.0) / 10 = -1.3.
    const double r = std::trunc(x < 0 ? x * p - 0.5 : x * p + 0.5) / p;
    // This also turns a negative zero, as from -0.001 at two places, into plain 0.
    return fltEqualZero(r) ? 0.0 : r;
}

Money Compare(Money a, Money b)
{
    // The result is the smaller amount, not an ordering sign.
    return a >= b ? b : a;
}

void registerFormulaNames(script::Engine& engine)
{
    using script::Value;
    using Args = const std::vector<Value>&;

    engine.registerFunction(QStringLiteral("intPow10"), 1, 1, [](Args a) {
        return Value::fromInt(intPow10(qint32(a[0].toInt())));
    });
    engine.registerFunction(QStringLiteral("fltEqualZero"), 1, 1, [](Args a) {
        return Value::fromBool(fltEqualZero(a[0].toReal()));
    });
    engine.registerFunction(QStringLiteral("fltRound"), 2, 2, [](Args a) {
        return Value::fromReal(fltRound(a[0].toReal(), qint32(a[1].toInt())));
    });
    // Currency parameters: the arguments are taken to four decimals first.
    engine.registerFunction(QStringLiteral("Compare"), 2, 2, [](Args a) {
        return Value::fromReal(Compare(Money::fromDouble(a[0].toReal()), Money::fromDouble(a[1].toReal())).toDouble());
    });
    engine.registerFunction(QStringLiteral("FormatFloat"), 2, 2, [](Args a) {
        return Value::fromText(common::formatFloat(a[0].toText(), a[1].toReal()));
    });
    engine.registerConstant(QStringLiteral("FLTZERO"), Value::fromReal(FLTZERO));
    engine.registerVariable(QStringLiteral("value"), Value::fromReal(0.0));
}

} // namespace velto::payrules
