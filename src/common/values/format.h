#pragma once
// Locale-free number and date texts: every number or date that goes into a
// file, a report or a stored text comes from here, never from QLocale or
// printf, so that the output does not depend on the workstation.
//
// Number patterns (formatFloat / formatMoney):
//   "0"  a digit that is always written
//   "#"  a digit written only when significant
//   "."  the decimal point (the first one counts), written "."
//   ","  anywhere in the section: thousands separated by ","
//   ";"  separates up to three sections: positive; negative; zero. An empty
//        negative or zero section falls back to the first. The negative
//        section writes no minus sign of its own; the first section used for
//        a negative value is preceded by "-".
//   'x' or "x"  quoted literal text; any other character is copied as is
//        (so "0.00%" writes the number followed by "%", unscaled).
// The value is rounded half away from zero to the number of decimal
// placeholders. A value that rounds to zero is written as zero (zero section,
// no minus sign): on purpose never "-0.00", which the readers of bank, CPF
// and GL files take for a negative amount. The printf-style "%f" and "%n"
// below follow the same rule. An empty first section gives the general form.
// Scientific patterns ("0.00E+00") are not supported and raise velto::Error.
//
// Binary floating values are first taken to 15 significant decimal digits
// (the precision of the general form), and the shown digits are rounded from
// those: 2.675 and 1.005, whose binary forms lie just below the half, show
// as "2.68" and "1.01", exactly as the same amounts held as Money do.
//
// Date patterns (formatDate / formatDateTime), letters in any case:
//   d dd ddd dddd    day, day with zero, "Mon", "Monday"
//   ddddd dddddd     short date "dd/mm/yyyy", long date "dd mmmm yyyy"
//   m mm mmm mmmm    month, month with zero, "Jan", "January"
//                    (m/mm right after an h/hh means minutes)
//   yy yyyy          two-digit year, four-digit year
//   h hh n nn s ss   hour, minute, second (without/with zero)
//   z zzz            milliseconds
//   t tt             short time "hh:nn", long time "hh:nn:ss"
//   c                short date, then the long time when the time is not 0:00
//   am/pm a/p ampm   12-hour clock for the preceding h/hh; "am"/"pm" in the
//                    pattern's case ("AM"/"PM" for ampm)
//   /  :             date and time separators, written "/" and ":"
//   'x' "x"          literal text; anything else is copied as is.
//
// printf-style (formatText / formatNumber): "%" [index ":"] ["-"] [width]
// ["." precision] type, with type d (integer; precision = minimum digits),
// u, x (upper-case hex), f (fixed; 2 decimals unless a precision is given),
// n (as f with thousands separators), g (general form), s (text; precision =
// maximum characters) and "%%". Types are case-insensitive. A width pads with
// blanks on the left, or on the right after "-". So "%6.2f" of 6 is "  6.00".

#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <initializer_list>
#include <optional>
#include <variant>

namespace velto::common {

QString formatFloat(const QString& pattern, double value);
QString formatMoney(const QString& pattern, Money value);
QString formatInt(const QString& pattern, qint64 value);

// The general form: the shortest text of at most 15 significant digits;
// scientific ("1.5E-6", "1E20") below 0.00001 or above 15 integer digits.
QString floatToStr(double value);
// The shortest plain text of an amount: "2.5", "-3", "0.1234".
QString floatToStr(Money value);

QString formatDate(const QString& pattern, QDate date);
QString formatDateTime(const QString& pattern, const QDateTime& dateTime);
QString formatTime(const QString& pattern, QTime time);

// One argument of formatText.
class FormatArg {
public:
    FormatArg(int v) : v_(qint64(v)) {}
    FormatArg(qint64 v) : v_(v) {}
    FormatArg(double v) : v_(v) {}
    FormatArg(Money v) : v_(v) {}
    FormatArg(const QString& v) : v_(v) {}
    FormatArg(const char* v) : v_(QString::fromUtf8(v)) {}
    FormatArg(QLatin1StringView v) : v_(QString(v)) {}

    const std::variant<qint64, double, Money, QString>& value() const { return v_; }

private:
    std::variant<qint64, double, Money, QString> v_;
};

// A printf-style text with its arguments. A specifier without a matching
// argument, or a number for "%d" that is not whole, raises velto::Error.
QString formatText(const QString& pattern, std::initializer_list<FormatArg> args);
QString formatNumber(const QString& pattern, double value);
QString formatNumber(const QString& pattern, Money value);

// A number typed or stored as text ("12.5", " -3 ", "1E3"), read with "." as
// the decimal point. Surrounding blanks are ignored; anything else that is
// not a number raises InputError "'<text>' is not a valid floating point
// value".
double strToFloat(const QString& text);
std::optional<double> tryStrToFloat(const QString& text);
// A whole number; malformed text raises InputError "'<text>' is not a valid
// integer value".
int strToInt(const QString& text);

} // namespace velto::common
