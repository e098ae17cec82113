#include "platform/script/value.h"

#include "platform/number_text.h"

#include "platform/script/script_error.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace velto::script {

QString Value::kindName(Kind k)
{
    switch (k) {
    case Kind::Empty: return QStringLiteral("Empty");
    case Kind::Bool: return QStringLiteral("Boolean");
    case Kind::Int: return QStringLiteral("Integer");
    case Kind::Real: return QStringLiteral("Real");
    case Kind::Text: return QStringLiteral("String");
    }
    return {};
}

double Value::toReal() const
{
    switch (kind_) {
    case Kind::Empty: return 0.0;
    case Kind::Int: return double(i_);
    case Kind::Real: return d_;
    case Kind::Text: {
        double d = 0;
        if (!textToReal(s_, d))
            throw ScriptError(QStringLiteral("'%1' is not a valid floating point value").arg(s_));
        return d;
    }
    case Kind::Bool: break;
    }
    throw ScriptError(QStringLiteral("A Boolean cannot be used as a number"));
}

qint64 Value::toInt() const
{
    if (kind_ == Kind::Int) return i_;
    if (kind_ == Kind::Empty) return 0;
    const double d = toReal();
    // Halves go to the even neighbour, as the original's conversion did.
    const double r = std::nearbyint(d);
    if (!std::isfinite(r) || r < -9.2e18 || r > 9.2e18)
        throw ScriptError(QStringLiteral("%1 is out of the range of whole numbers").arg(realToText(d)));
    return qint64(r);
}

bool Value::toBool() const
{
    switch (kind_) {
    case Kind::Bool: return i_ != 0;
    case Kind::Empty: return false;
    case Kind::Int: return i_ != 0;
    case Kind::Real: return d_ != 0.0;
    case Kind::Text:
        if (s_.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s_.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        break;
    }
    throw ScriptError(QStringLiteral("'%1' is not a valid Boolean value").arg(s_));
}

QString Value::toText() const
{
    switch (kind_) {
    case Kind::Empty: return QString();
    case Kind::Bool: return i_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int: return QString::number(i_);
    case Kind::Real: return realToText(d_);
    case Kind::Text: return s_;
    }
    return QString();
}

QString realToText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0) return QStringLiteral("0");
    // 15 significant digits, trailing zeros dropped; `point` is the place
    // of the decimal point counted from the first digit.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const QByteArray s(buf);
    const int e = int(s.indexOf('e'));
    QByteArray digits = s.left(1) + s.mid(2, e - 2);
    int point = s.mid(e + 1).toInt() + 1;
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
    if (digits == "0") return QStringLiteral("0");

    QString out;
    if (value < 0) out += QLatin1Char('-');
    const QString d = QString::fromLatin1(digits);
    if (point > 15 || point < -4) {
        out += d.left(1);
        if (d.size() > 1) out += QLatin1Char('.') + d.mid(1);
        out += QLatin1Char('E') + QString::number(point - 1);
    } else if (point <= 0) {
        out += QLatin1String("0.") + QString(-point, QLatin1Char('0')) + d;
    } else if (point >= d.size()) {
        out += d + QString(point - d.size(), QLatin1Char('0'));
    } else {
        out += d.left(point) + QLatin1Char('.') + d.mid(point);
    }
    return out;
}

bool textToReal(const QString& text, double& out)
{
    return parseDecimalText(text, out);
}

} // namespace velto::script
