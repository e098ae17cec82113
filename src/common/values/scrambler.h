#pragma once
// The "Cryptograph" stored form of older databases' passwords: a byte
// scrambler driven by a running 16-bit key, then a 6-bit text form (letters,
// digits, "+" and "/", packed least significant first, no fill character)
// so that the result fits a text column.
//
// This form only hides a text; it protects nothing. New passwords are stored
// as salted hashes; this form is read to accept and replace older values.

#include <QByteArray>
#include <QString>

namespace velto::common {

// The key value every caller passes unless the installation's settings give
// another one.
inline constexpr quint16 CryptDefaultKey = 0x5E1D;

// With method "Cryptograph" (exact): To6Bit(Scramble(UTF-8 of text, key));
// any other method word returns the text unchanged.
// The scrambler works on bytes and a text becomes bytes as UTF-8, on
// purpose: for the ASCII passwords the older form holds the bytes are the
// single-byte ones, and any other character keeps all of its bytes, so it
// survives the round trip instead of being cut to one byte.
QString CryptEncode(const QString& method, const QString& plain, quint16 key = CryptDefaultKey);
// With method "Cryptograph": the text of Unscramble(From6Bit(stored), key),
// read as UTF-8 (bytes that are not UTF-8 become U+FFFD, so such a stored
// password no longer matches); any other method word returns the text
// unchanged.
QString CryptDecode(const QString& method, const QString& stored, quint16 key = CryptDefaultKey);

QByteArray Scramble(const QByteArray& text, quint16 key);
QByteArray Unscramble(const QByteArray& bytes, quint16 key);
QString To6Bit(const QByteArray& bytes);
// Characters outside the alphabet count as 0; a last group of a single
// character gives nothing.
QByteArray From6Bit(const QString& text);

} // namespace velto::common
