#include "bankfile/bank_text.h"
#include "bankfile/bank_format.h"

#include "common/values/date_routines.h"
#include "common/values/text_routines.h"

#include "platform/db/query.h"
#include "platform/error.h"

#include <array>

namespace velto::bankfile {

QString LeftText(const QString& text, int n)
{
    if (n <= 0)
        return QString();
    return text.left(n);
}

QString MidText(const QString& text, int p, int n)
{
    if (p < 1 || n <= 0 || p > text.size())
        return QString();
    return text.mid(p - 1, n);
}

QString padRight(const QString& t, int w, QChar c)
{
    return common::PadTextRight(t, w, c);
}

QString padLeft(const QString& t, int w, QChar c)
{
    return common::PadTextLeft(t, w, c);
}

QString fitText(const QString& t, int w)
{
    if (t.size() >= w)
        return LeftText(t, w);
    return padRight(t, w);
}

QString trimRight(const QString& t)
{
    int n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return t.left(n);
}

QString blanks(int n)
{
    return common::BlankString(n);
}

QString withoutChars(const QString& t, const QString& set)
{
    return common::DeleteCharsInSet(t, set);
}

QString charSetN()
{
    return QStringLiteral("\"!#$%&'()*+,:;<=>?@[\\]^{|}~");
}

QString charSetO()
{
    return QStringLiteral("\"!#$+<=>@[]^{|}");
}

void KeepBankCharacters(const QString& text, QString& result)
{
    static const QString extra = QStringLiteral(" -./&(),$+*=");
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == 27 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || extra.contains(c))
            result.append(c);
    }
}

QString AllowedCharacters(const QString& text)
{
    static const QString extra = QStringLiteral("\\_:/.,!@#$%^&*() ");
    QString r;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || extra.contains(c))
            r.append(c);
    }
    return r;
}

QString MonthAbbreviation(int month)
{
    return common::MonthShortUpper(month);
}

QString MonthName(int month)
{
    return common::MonthName(month);
}

namespace {
QString bankTwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
} // namespace

QString FormatDate(const QString& pattern, const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    const QString up = pattern.toUpper();
    QString out;
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < up.size() && up.at(i + n) == c)
            ++n;
        return n;
    };
    while (i < up.size()) {
        const QChar c = up.at(i);
        if (c == QLatin1Char('Y')) {
            const int n = run(c);
            out += n >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0'))
                          : bankTwoDigits(d.year() % 100);
            i += n;
            afterHour = false;
        } else if (c == QLatin1Char('M')) {
            const int n = run(c);
            if (n >= 4) {
                out += MonthName(d.month());
            } else if (n == 3) {
                out += MonthName(d.month()).left(3);
            } else if (afterHour) {
                out += n == 2 ? bankTwoDigits(t.minute()) : QString::number(t.minute());
            } else {
                out += n == 2 ? bankTwoDigits(d.month()) : QString::number(d.month());
            }
            i += n;
            afterHour = false;
        } else if (c == QLatin1Char('D')) {
            const int n = run(c);
            out += n >= 2 ? bankTwoDigits(d.day()) : QString::number(d.day());
            i += n;
            afterHour = false;
        } else if (c == QLatin1Char('H')) {
            const int n = run(c);
            out += n >= 2 ? bankTwoDigits(t.hour()) : QString::number(t.hour());
            i += n;
            afterHour = true;
        } else if (c == QLatin1Char('N')) {
            const int n = run(c);
            out += n >= 2 ? bankTwoDigits(t.minute()) : QString::number(t.minute());
            i += n;
            afterHour = false;
        } else if (c == QLatin1Char('S')) {
            const int n = run(c);
            out += n >= 2 ? bankTwoDigits(t.second()) : QString::number(t.second());
            i += n;
            afterHour = false;
        } else {
            // Separators keep an hour's claim on a following "mm".
            out += pattern.at(i);
            ++i;
        }
    }
    return out;
}

namespace {
bool bankIsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}
} // namespace

QString FormatNumber(const QString& pattern, Money value)
{
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i)
        if (bankIsPlaceholder(pattern.at(i)) || pattern.at(i) == QLatin1Char('.') || pattern.at(i) == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return pattern;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const int dot = body.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    int requiredDec = 0, totalDec = 0;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0')) {
            ++totalDec;
            requiredDec = totalDec;
        } else if (c == QLatin1Char('#')) {
            ++totalDec;
        }
    }
    const int decimals = qMin(totalDec, 4);
    int minInt = 0;
    const int firstZero = intPart.indexOf(QLatin1Char('0'));
    if (firstZero >= 0)
        for (int i = firstZero; i < intPart.size(); ++i)
            if (bankIsPlaceholder(intPart.at(i)))
                ++minInt;
    const bool thousands = intPart.contains(QLatin1Char(','));

    const Money r = value.rounded(decimals);
    const bool negative = r.isNegative();
    const qint64 absRaw = negative ? -r.raw() : r.raw();
    const qint64 whole = absRaw / Money::Scale;
    qint64 frac = absRaw % Money::Scale;   // ten-thousandths
    QString fracText = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0')).left(decimals);
    while (fracText.size() > requiredDec && fracText.endsWith(QLatin1Char('0')))
        fracText.chop(1);
    QString intText = whole == 0 ? QString() : QString::number(whole);
    intText = padLeft(intText, minInt, QLatin1Char('0'));
    if (thousands && intText.size() > 3) {
        QString grouped;
        int count = 0;
        for (int i = intText.size() - 1; i >= 0; --i) {
            grouped.prepend(intText.at(i));
            if (++count % 3 == 0 && i > 0)
                grouped.prepend(QLatin1Char(','));
        }
        intText = grouped;
    }
    QString out = intText;
    if (!fracText.isEmpty())
        out += QLatin1Char('.') + fracText;
    if (negative && !out.isEmpty())
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

QString ShortestAmountText(Money value)
{
    QString t = value.toString(4);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

qint64 StrictInt(const QString& text)
{
    QString t = text;
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    bool ok = false;
    qint64 v = 0;
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        neg = t.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i < t.size()) {
        ok = true;
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9') || v > (Q_INT64_C(922337203685477580))) {
                ok = false;
                break;
            }
            v = v * 10 + (c.unicode() - '0');
        }
    }
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return neg ? -v : v;
}

int Windows1252Byte(QChar c)
{
    static const std::array<ushort, 32> high = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (high[size_t(i)] != 0 && high[size_t(i)] == u)
            return 0x80 + i;
    return -1;
}

void appendWindows1252(const QString& text, QByteArray& out)
{
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    out.resize(start + n);
    char* dst = out.data() + start;
    const QChar* src = text.constData();
    for (qsizetype k = 0; k < n; ++k) {
        const ushort u = src[k].unicode();
        if (u < 0x80) {
            dst[k] = char(u);
            continue;
        }
        const int b = Windows1252Byte(src[k]);
        dst[k] = b < 0 ? '?' : char(b);
    }
}

QString TextValueFault(QStringView value, QStringView delimiter)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const ushort u = c.unicode();
        if (u == '\r')
            return QStringLiteral("the value holds a carriage return");
        if (u == '\n')
            return QStringLiteral("the value holds a line feed");
        if (u == '\t')
            return QStringLiteral("the value holds a tab");
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return QStringLiteral("the value holds the control character U+")
                + QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        if (Windows1252Byte(c) < 0) {
            // A pair of surrogates is one character outside the code page.
            const qsizetype n = c.isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
            const char32_t code = n == 2 ? QChar::surrogateToUcs4(c, value.at(i + 1)) : char32_t(u);
            return QStringLiteral("the value holds \"%1\" (U+%2), which the file's code page cannot carry")
                .arg(value.mid(i, n).toString(), QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
    }
    const QStringView d = delimiter.trimmed();
    if (!d.isEmpty() && value.contains(d))
        return QStringLiteral("the value holds its delimiter \"%1\"").arg(d.toString());
    return {};
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    appendWindows1252(text, out);
    return out;
}

QString SchemeCodeValue(const BankFormat& format, const QString& productValue, const QString& value)
{
    if (format.oplSchemeIsBban && productValue == QLatin1String("OPL"))
        return QStringLiteral("BBAN");
    return value;
}

QString ApplyTrimFunction(const QString& value, const QString& trimFunction, int width)
{
    if (value.size() > width)
        return LeftText(value, width);
    return trimFunction == QLatin1String("R") ? padRight(value, width) : padLeft(value, width);
}

QString NextReferenceNumber(db::Database& db, int width)
{
    db::Query q(db, QStringLiteral("SELECT RID, AUTO17 FROM TRNNO ORDER BY RID"));
    q.open();
    qint64 next = 1;
    if (q.eof()) {
        db::Query::run(db, QStringLiteral("INSERT INTO TRNNO (AUTO17) VALUES (1)"));
    } else {
        next = q.integer(QStringLiteral("AUTO17")) + 1;
        db::Query::run(db, QStringLiteral("UPDATE TRNNO SET AUTO17 = :N WHERE RID = :RID"),
                       {{QStringLiteral("N"), next}, {QStringLiteral("RID"), q.integer(QStringLiteral("RID"))}});
    }
    return ApplyTrimFunction(QString::number(next), QString(), width);
}

QString FillReferenceTemplate(const QString& templ, const QString& period, int paymentNumber)
{
    QString out;
    int i = 0;
    while (i < templ.size()) {
        if (templ.mid(i, 2) == QLatin1String("<#")) {
            const int end = templ.indexOf(QLatin1Char('>'), i + 2);
            if (end > 0) {
                const QString tag = templ.mid(i + 2, end - i - 2).toUpper();
                if (tag == QLatin1String("TRN"))
                    out += padLeft(QString::number(paymentNumber), 6, QLatin1Char('0'));
                else if (tag == QLatin1String("YYMM"))
                    out += MidText(period, 3, 4);
                i = end + 1;
                continue;
            }
        }
        out += templ.at(i);
        ++i;
    }
    return AllowedCharacters(out);
}

} // namespace velto::bankfile
