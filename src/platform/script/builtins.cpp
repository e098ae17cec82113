// The language's standard functions: numbers, conversions and texts. None
// of them reaches outside the engine.

#include "platform/script/engine.h"

#include <cmath>
#include <limits>

namespace velto::script {

namespace builtins_detail {

qint64 roundedToWhole(double d)
{
    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the
    // original's Round did.
    const double r = std::nearbyint(d);
    if (!std::isfinite(r) || std::fabs(r) > 9.2e18)
        throw ScriptError(QStringLiteral("%1 is out of the range of whole numbers").arg(realToText(d)));
    return qint64(r);
}

qint64 truncatedToWhole(double d)
{
    const double r = std::trunc(d);
    if (!std::isfinite(r) || std::fabs(r) > 9.2e18)
        throw ScriptError(QStringLiteral("%1 is out of the range of whole numbers").arg(realToText(d)));
    return qint64(r);
}

bool parseWhole(const QString& text, qint64& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    out = t.toLongLong(&ok);
    return ok;
}

// Characters up to the blank, as the original's Trim took them.
QString trimControl(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

Value minMax(const std::vector<Value>& a, bool wantMax)
{
    if (a[0].kind() == Value::Kind::Int && a[1].kind() == Value::Kind::Int) {
        const qint64 x = a[0].intPart(), y = a[1].intPart();
        return Value::fromInt(wantMax ? std::max(x, y) : std::min(x, y));
    }
    const double x = a[0].toReal(), y = a[1].toReal();
    return Value::fromReal(wantMax ? (x < y ? y : x) : (y < x ? y : x));
}

} // namespace builtins_detail

void registerStandardFunctions(Engine& e)
{
    using namespace builtins_detail;
    using Args = const std::vector<Value>&;

    e.registerFunction(QStringLiteral("Round"), 1, 1, [](Args a) {
        if (a[0].kind() == Value::Kind::Int) return a[0];
        return Value::fromInt(roundedToWhole(a[0].toReal()));
    });
    e.registerFunction(QStringLiteral("Trunc"), 1, 1, [](Args a) {
        if (a[0].kind() == Value::Kind::Int) return a[0];
        return Value::fromInt(truncatedToWhole(a[0].toReal()));
    });
    e.registerFunction(QStringLiteral("Int"), 1, 1, [](Args a) { return Value::fromReal(std::trunc(a[0].toReal())); });
    e.registerFunction(QStringLiteral("Frac"), 1, 1, [](Args a) {
        const double d = a[0].toReal();
        return Value::fromReal(d - std::trunc(d));
    });
    e.registerFunction(QStringLiteral("Abs"), 1, 1, [](Args a) {
        if (a[0].kind() == Value::Kind::Int && a[0].intPart() != std::numeric_limits<qint64>::min())
            return Value::fromInt(a[0].intPart() < 0 ? -a[0].intPart() : a[0].intPart());
        return Value::fromReal(std::fabs(a[0].toReal()));
    });
    e.registerFunction(QStringLiteral("Min"), 2, 2, [](Args a) { return minMax(a, false); });
    e.registerFunction(QStringLiteral("Max"), 2, 2, [](Args a) { return minMax(a, true); });

    e.registerFunction(QStringLiteral("IntToStr"), 1, 1, [](Args a) { return Value::fromText(QString::number(a[0].toInt())); });
    e.registerFunction(QStringLiteral("FloatToStr"), 1, 1, [](Args a) { return Value::fromText(realToText(a[0].toReal())); });
    e.registerFunction(QStringLiteral("StrToFloat"), 1, 1, [](Args a) {
        const QString s = a[0].toText();
        double d = 0;
        if (!textToReal(s, d)) throw ScriptError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
        return Value::fromReal(d);
    });
    e.registerFunction(QStringLiteral("StrToInt"), 1, 1, [](Args a) {
        const QString s = a[0].toText();
        qint64 i = 0;
        if (!parseWhole(s, i)) throw ScriptError(QStringLiteral("'%1' is not a valid integer value").arg(s));
        return Value::fromInt(i);
    });
    e.registerFunction(QStringLiteral("StrToIntDef"), 2, 2, [](Args a) {
        qint64 i = 0;
        if (!parseWhole(a[0].toText(), i)) return Value::fromInt(a[1].toInt());
        return Value::fromInt(i);
    });

    e.registerFunction(QStringLiteral("Copy"), 3, 3, [](Args a) {
        const QString s = a[0].toText();
        qint64 from = a[1].toInt(), count = a[2].toInt();
        if (from < 1) from = 1;
        if (count <= 0 || from > s.size()) return Value::fromText(QString());
        return Value::fromText(s.mid(from - 1, qMin<qint64>(count, s.size())));
    });
    e.registerFunction(QStringLiteral("Length"), 1, 1, [](Args a) { return Value::fromInt(a[0].toText().size()); });
    e.registerFunction(QStringLiteral("Pos"), 2, 2, [](Args a) {
        const QString sub = a[0].toText();
        if (sub.isEmpty()) return Value::fromInt(0);
        return Value::fromInt(a[1].toText().indexOf(sub) + 1);
    });
    e.registerFunction(QStringLiteral("UpperCase"), 1, 1, [](Args a) { return Value::fromText(a[0].toText().toUpper()); });
    e.registerFunction(QStringLiteral("LowerCase"), 1, 1, [](Args a) { return Value::fromText(a[0].toText().toLower()); });
    e.registerFunction(QStringLiteral("Trim"), 1, 1, [](Args a) { return Value::fromText(trimControl(a[0].toText())); });
}

} // namespace velto::script
