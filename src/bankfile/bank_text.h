#pragma once
// The text and number shaping shared by the field codes and the writers:
// cutting and padding to a field's width, the character filters banks ask
// for, the date pictures and the number patterns. Locale-free throughout.
// Where a rule is the program's general one, the routine hands over to
// common/values; the cut, the 1-based mid and the right trim keep the
// bank fields' own edge cases (a start before 1 gives nothing, blanks only
// trim to nothing).

#include "platform/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

struct BankFormat;

// The first n characters (the whole text when shorter); n <= 0 gives "".
QString LeftText(const QString& text, int n);
// Characters from position p (1-based), n of them; "" past the end.
QString MidText(const QString& text, int p, int n);
// cut: the first w characters.
inline QString cutText(const QString& t, int w) { return LeftText(t, w); }
// pad right / left with c up to w characters; longer texts unchanged.
QString padRight(const QString& t, int w, QChar c = QLatin1Char(' '));
QString padLeft(const QString& t, int w, QChar c = QLatin1Char(' '));
// fit: at least w long gives the first w characters, else padded with blanks.
QString fitText(const QString& t, int w);
QString trimRight(const QString& t);
QString blanks(int n);
// Removes every character of the set.
QString withoutChars(const QString& t, const QString& set);

// The character sets some codes remove.
QString charSetN();   // " ! # $ % & ' ( ) * + , : ; < = > ? @ [ \ ] ^ { | } ~ and the double quote
QString charSetO();
inline QString charSetA() { return QStringLiteral("#$%@"); }
inline QString charSetE() { return QStringLiteral("#$%,@"); }
inline QString charSetH() { return QStringLiteral(" -"); }

// Appends to result the characters of text a bank accepts: ESC, letters,
// digits and " -./&(),$+*=".
void KeepBankCharacters(const QString& text, QString& result);
// Letters, digits, the comma and "\_:/.,!@#$%^&*() ".
QString AllowedCharacters(const QString& text);

// Date picture: YYYY, YY, MMM, MM (minutes after an hour), DD, HH, NN, SS,
// case-insensitive; any other character is copied.
QString FormatDate(const QString& pattern, const QDateTime& at);
inline QString FormatDate(const QString& pattern, const QDate& d) { return FormatDate(pattern, QDateTime(d, QTime(0, 0))); }
// "JAN".."DEC" and "January".."December".
QString MonthAbbreviation(int month);
QString MonthName(int month);

// Number pattern of "0", "#", ".", ",": rounded half away from zero to the
// pattern's decimals; "#" digits only when significant, so "#" of 0 is "".
QString FormatNumber(const QString& pattern, Money value);
inline QString FormatWhole(const QString& pattern, qint64 value) { return FormatNumber(pattern, Money::fromUnits(value)); }
// The shortest decimal text of an amount: 1234.50 gives "1234.5".
QString ShortestAmountText(Money value);

// An integer read from text as the bank rules do; anything else raises
// velto::Error with the conversion message.
qint64 StrictInt(const QString& text);

// Windows-1252 bytes of the text; characters outside it become "?".
QByteArray toWindows1252(const QString& text);
// The Windows-1252 byte of a character, -1 when the code page lacks it.
int Windows1252Byte(QChar c);
// Why a value cannot go into a text bank file as it is, empty when it can:
// a line break, tab or other control character would split or shift the
// bank's records, and a character the file's code page lacks would reach
// the bank as "?". delimiter (may be empty): the layout's field separator,
// which a value must not hold either.
QString TextValueFault(QStringView value, QStringView delimiter = {});
// The same bytes appended to out (no allocation once out has room).
void appendWindows1252(const QString& text, QByteArray& out);

// The scheme code of a row of the format: "BBAN" for product "OPL" where
// the format says so, else the row's value.
QString SchemeCodeValue(const BankFormat& format, const QString& productValue, const QString& value);
// The value fitted to width by the row's TRIMFUNCTION: "R" pads after,
// anything else before; longer values are cut.
QString ApplyTrimFunction(const QString& value, const QString& trimFunction, int width);
// The next running reference (TRNNO.AUTO17 + 1, stored at once), fitted
// to the width on the left.
QString NextReferenceNumber(db::Database& db, int width);
// The reference template with <#TRN> (payment number, six digits) and
// <#YYMM> (of the export period) replaced, reduced to the allowed characters.
QString FillReferenceTemplate(const QString& templ, const QString& period, int paymentNumber);

} // namespace velto::bankfile
