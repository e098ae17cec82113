#include "platform/number_text.h"

#include <cmath>

namespace velto {

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

bool parseDecimalText(const QString& text, double& out)
{
    const QString t = text.trimmed();
    const int n = int(t.size());
    int i = 0;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    int mantissaDigits = 0;
    while (i < n && isAsciiDigit(t[i])) { ++i; ++mantissaDigits; }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(t[i])) { ++i; ++mantissaDigits; }
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
        int expDigits = 0;
        while (i < n && isAsciiDigit(t[i])) { ++i; ++expDigits; }
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    bool ok = false;
    const double v = t.toDouble(&ok); // locale-free
    if (!ok || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace velto
