#include "common/values/scrambler.h"

namespace velto::common {

namespace {

// Fixed for good: stored values must stay readable by every build.
constexpr quint16 kScrMultiplier = 0x6A3D;
constexpr quint16 kScrAddend = 0x3C2B;

const char kScrAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

quint16 scrAdvance(quint16 k, quint8 scrambled)
{
    return quint16((quint32(k) + scrambled) * kScrMultiplier + kScrAddend);
}

int scrValueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z') return u - 'A';
    if (u >= 'a' && u <= 'z') return u - 'a' + 26;
    if (u >= '0' && u <= '9') return u - '0' + 52;
    if (u == '+') return 62;
    if (u == '/') return 63;
    return 0;
}

bool scrIsMethod(const QString& method) { return method == QLatin1String("Cryptograph"); }

} // namespace

QByteArray Scramble(const QByteArray& text, quint16 key)
{
    QByteArray out(text.size(), '\0');
    quint16 k = key;
    for (int i = 0; i < text.size(); ++i) {
        const quint8 c = quint8(text[i]) ^ quint8(k >> 8);
        out[i] = char(c);
        k = scrAdvance(k, c);
    }
    return out;
}

QByteArray Unscramble(const QByteArray& bytes, quint16 key)
{
    QByteArray out(bytes.size(), '\0');
    quint16 k = key;
    for (int i = 0; i < bytes.size(); ++i) {
        const quint8 c = quint8(bytes[i]);
        out[i] = char(c ^ quint8(k >> 8));
        k = scrAdvance(k, c);
    }
    return out;
}

QString To6Bit(const QByteArray& bytes)
{
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (int i = 0; i < bytes.size(); i += 3) {
        const int n = std::min<int>(3, int(bytes.size()) - i);
        quint32 v = 0;
        for (int b = 0; b < n; ++b) v |= quint32(quint8(bytes[i + b])) << (8 * b);
        for (int c = 0; c <= n; ++c) {
            out += QLatin1Char(kScrAlphabet[v & 63]);
            v >>= 6;
        }
    }
    return out;
}

QByteArray From6Bit(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); i += 4) {
        const int n = std::min<int>(4, int(text.size()) - i);
        quint32 v = 0;
        for (int c = 0; c < n; ++c) v |= quint32(scrValueOf(text[i + c])) << (6 * c);
        for (int b = 0; b < n - 1; ++b) out += char((v >> (8 * b)) & 0xFF);
    }
    return out;
}

QString CryptEncode(const QString& method, const QString& plain, quint16 key)
{
    if (!scrIsMethod(method)) return plain;
    return To6Bit(Scramble(plain.toUtf8(), key));
}

QString CryptDecode(const QString& method, const QString& stored, quint16 key)
{
    if (!scrIsMethod(method)) return stored;
    return QString::fromUtf8(Unscramble(From6Bit(stored), key));
}

} // namespace velto::common
