/*
 * Turns numbers, money, dates and times into text under patterns, fills printf-like templates, and
 * reads numbers back from text. A numeric value first becomes decimal digits with an exponent, so
 * rounding and layout work on decimal digits and not on binary fractions. Pattern calls then split
 * the pattern into sections, scan the chosen one, round to its decimals and write it out, while
 * template calls choose the form by the specifier letter. Dates become a set of parts that one
 * recursive routine writes token by token. No state is kept between calls.
 */
#include "common/values/format.h"

#include "platform/error.h"
#include "platform/number_text.h"

#include <QByteArray>
#include <QVector>
#include <cmath>
#include <cstdio>

namespace velto::common {

namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^exponent, with no
// leading or trailing zero digits; no digits at all means zero.
struct FmtDecimal {
    bool negative = false;
    QByteArray digits;
    // Places before the decimal point: 123.45 is "12345" with exponent 3, and 0.05 is "5" with
    // exponent -1.
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }
};

// Restores the no-outer-zeros rule after digits were built or rounded. A leading zero lowers the
// exponent when it goes, a trailing one does not: "0070" with exponent 4 becomes "7" with exponent
// 2, still 70.
void fmtTrimDigits(FmtDecimal& d)
{
    int lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    if (lead) {
        d.digits.remove(0, lead);
        d.exponent -= lead;
    }
    while (!d.digits.isEmpty() && d.digits.endsWith('0')) d.digits.chop(1);
    // Zero has one form, no digits and exponent 0, so later arithmetic on the exponent starts from
    // a known value.
    if (d.digits.isEmpty()) d.exponent = 0;
}

// 15 significant digits of a binary value.
FmtDecimal fmtFromDouble(double v)
{
    FmtDecimal d;
    // Negative zero is stored as plain zero, so it can't produce a minus sign.
    d.negative = std::signbit(v) && v != 0.0;
    if (v == 0.0) return d;
    // The value must be finite, because the steps below look for the "e" of the exponent; the
    // callers sort out NaN and infinity first.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // "d.dddddddddddddde+XX"
    QByteArray s(buf);
    const int e = s.indexOf('e');
    d.digits = s.left(1) + s.mid(2, e - 2);
    // The printed exponent counts from after the first digit, this one from before it, hence the
    // 1: 1234.5 prints as 1.2345...e+03 and is stored as "12345" with exponent 4.
    d.exponent = s.mid(e + 1).toInt() + 1;
    fmtTrimDigits(d);
    return d;
}

// The value is raw / 10^scaleDigits, taken over exactly: raw 12345 with scaleDigits 2 gives
// exponent 5 - 2 = 3, which is 123.45.
FmtDecimal fmtFromInteger(qint64 raw, int scaleDigits)
{
    FmtDecimal d;
    d.negative = raw < 0;
    // The negation is done unsigned, because the lowest qint64 has no positive counterpart and
    // negating it as signed would overflow.
    const quint64 a = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    if (a == 0) return d;
    d.digits = QByteArray::number(a);
    d.exponent = int(d.digits.size()) - scaleDigits;
    fmtTrimDigits(d);
    return d;
}

FmtDecimal fmtFromMoney(Money m) { return fmtFromInteger(m.raw(), Money::Decimals); }

// Round half away from zero to the given number of decimals.
FmtDecimal fmtRound(FmtDecimal d, int decimals)
{
    if (d.isZero()) return d;
    // The count of leading digits that survive. It may be 0, where the first digit alone decides,
    // and decimals may be negative to round left of the point.
    const int keep = d.exponent + decimals;
    if (keep >= d.digits.size()) return d;
    // The value is below a tenth of the last place kept, so it can't round up. The negative flag
    // stays set, which is why callers test isZero before writing a minus.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return d;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        // Carries through trailing nines. 9.995 to 2 decimals keeps "999", which turns to "000"
        // with the carry left over.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            // The carry ran past the first digit, so the number gains a place: "000" becomes
            // "1000" with exponent 2, which is 10. With no digits kept, 0.5 to 0 decimals becomes
            // 1 the same way.
            d.digits.prepend('1');
            d.exponent += 1;
        } else {
            d.digits[i] = char(d.digits[i] + 1);
        }
    }
    fmtTrimDigits(d);
    return d;
}

// Shortest plain form, with no padding and no separators. Exponent form takes over when more than
// 15 integer places or more than four zeros after the point would be needed: 0.00001 stays plain,
// 0.000001 becomes "1E-6" and 10^15 becomes "1E15".
QString fmtGeneral(const FmtDecimal& d)
{
    if (d.isZero()) return QStringLiteral("0");
    QString out;
    if (d.negative) out += QLatin1Char('-');
    const QString digits = QString::fromLatin1(d.digits);
    if (d.exponent > 15 || d.exponent < -4) {
        out += digits.left(1);
        if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(d.exponent - 1);
        return out;
    }
    if (d.exponent <= 0) {
        out += QLatin1String("0.") + QString(-d.exponent, QLatin1Char('0')) + digits;
    } else if (d.exponent >= digits.size()) {
        out += digits + QString(d.exponent - digits.size(), QLatin1Char('0'));
    } else {
        out += digits.left(d.exponent) + QLatin1Char('.') + digits.mid(d.exponent);
    }
    return out;
}

// Plain fixed text with exactly `decimals` decimals, optionally with
// thousands separators; no sign.
QString fmtFixedDigits(const FmtDecimal& d, int decimals, bool thousands)
{
    // The digits must already be rounded to `decimals`; further ones are simply cut off here.
    QString intPart;
    const QString digits = QString::fromLatin1(d.digits);
    if (d.exponent <= 0) {
        intPart = QStringLiteral("0");
    } else {
        intPart = digits.left(d.exponent);
        if (intPart.size() < d.exponent) intPart += QString(d.exponent - intPart.size(), QLatin1Char('0'));
    }
    if (thousands) {
        // Goes from right to left, so an inserted comma doesn't shift the positions still to come:
        // 1234567 gets commas at 4 and then 1.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char(','));
    }
    if (decimals <= 0) return intPart;
    QString frac;
    for (int k = 0; k < decimals; ++k) {
        // Negative while still in the zeros after the point: for 0.05 the exponent is -1, so the
        // first decimal has index -1 and prints "0", and the second has index 0 and prints "5".
        const int idx = d.exponent + k; // index into digits of the k-th decimal
        frac += (idx >= 0 && idx < digits.size()) ? digits[idx] : QLatin1Char('0');
    }
    return intPart + QLatin1Char('.') + frac;
}

// ---- pattern engine -------------------------------------------------------

QVector<QString> fmtSplitSections(const QString& pattern)
{
    // Quotes stay in the pieces, as the scan and the writing step interpret them again. A
    // semicolon inside quotes doesn't split, and an unclosed quote runs to the end.
    QVector<QString> sections;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            sections.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Appended even when empty, so the result has at least one section and index 0 is valid.
    sections.append(cur);
    return sections;
}

// What the writing step needs to know in advance about a section. "#,##0.00" gives digitCount 6,
// decimalIndex 4, firstDigit 1, lastDigit -2 and thousands true.
struct FmtSectionInfo {
    int digitCount = 0;   // placeholders "0" and "#"
    int decimalIndex = 0; // placeholders before the decimal point
    int firstDigit = 0;   // integer places that are always written
    int lastDigit = 0;    // minus the decimal places that are always written
    bool thousands = false;
};

FmtSectionInfo fmtScanSection(const QString& section)
{
    FmtSectionInfo info;
    int decimalIndex = -1;
    int firstZero = -1;
    int lastZeroEnd = 0;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        switch (c.unicode()) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
            if (firstZero < 0) firstZero = info.digitCount;
            lastZeroEnd = info.digitCount + 1;
            ++info.digitCount;
            break;
        case '#':
            ++info.digitCount;
            break;
        case '.':
            // The first point counts; later ones are ignored.
            if (decimalIndex < 0) decimalIndex = info.digitCount;
            break;
        case ',':
            // A comma anywhere outside quotes switches separators on for the whole number; its
            // position has no effect.
            info.thousands = true;
            break;
        case 'E':
        case 'e':
            // An E is an exponent mark when a sign follows directly; otherwise it is copied as
            // ordinary text.
            if (i + 1 < section.size() && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-')))
                throw Error(QStringLiteral("Scientific number patterns are not supported: ") + section);
            break;
        default:
            break;
        }
    }
    // Without a point, the whole run of placeholders is the integer part.
    info.decimalIndex = decimalIndex < 0 ? info.digitCount : decimalIndex;
    info.firstDigit = firstZero < 0 ? 0 : std::max(0, info.decimalIndex - firstZero);
    info.lastDigit = std::min(0, info.decimalIndex - lastZeroEnd);
    return info;
}

// Walks the section and lets each placeholder release digits, with literals copied where they
// stand. Expects d already rounded to the section's decimals. 1234.5 under "#,##0.00" comes out as
// "1,234.50".
QString fmtApplySection(const QString& section, const FmtSectionInfo& info, const FmtDecimal& d, bool minus)
{
    QString out;
    if (minus) out += QLatin1Char('-');

    const int exponent = d.isZero() ? 0 : d.exponent;
    // Integer places still to write; it reaches 0 at the decimal point and goes negative in the
    // decimals.
    int digitPlace = std::max(exponent, info.decimalIndex);
    // Integer digits beyond the placeholders when positive, placeholders without a digit when
    // negative.
    int digitDelta = exponent - info.decimalIndex;
    int used = 0;

    auto writeDigit = [&](char ch) {
        // The point is written together with the first decimal, not where the pattern has it, so 5
        // under "0.##" gives "5" with no trailing point.
        if (digitPlace == 0) {
            out += QLatin1Char('.');
            out += QLatin1Char(ch);
            --digitPlace;
        } else {
            out += QLatin1Char(ch);
            --digitPlace;
            if (info.thousands && digitPlace > 0 && digitPlace % 3 == 0) out += QLatin1Char(',');
        }
    };
    auto addDigit = [&]() {
        char ch;
        if (used < d.digits.size()) {
            ch = d.digits[used++];
        } else {
            // The digits are used up. Past the last compulsory decimal nothing is written, but the
            // place still moves on; before it, zeros fill up, which also restores the trimmed
            // zeros of a number such as 1200.
            if (digitPlace <= info.lastDigit) {
                --digitPlace;
                return;
            }
            ch = '0';
        }
        writeDigit(ch);
    };
    auto putFmtDigit = [&]() {
        if (digitDelta < 0) {
            ++digitDelta;
            // The number is shorter than the pattern. A place gets a zero only from the first "0"
            // placeholder on, so zero gives "0" under "0" and empty text under "#".
            if (digitPlace <= info.firstDigit)
                writeDigit('0');
            else
                --digitPlace;
        } else if (digitDelta == 0) {
            addDigit();
        } else {
            // The first placeholder takes all surplus integer digits as well as its own, so no
            // digit is lost: 12345 under "0" writes four digits here and the fifth below.
            while (digitDelta > 0) {
                addDigit();
                --digitDelta;
            }
            addDigit();
        }
    };

    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        switch (c.unicode()) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            putFmtDigit();
            break;
        case '.':
        case ',':
            // Already accounted for by the scan, so neither is copied as a literal.
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

QString fmtPattern(const QString& pattern, const FmtDecimal& value)
{
    const QVector<QString> sections = fmtSplitSections(pattern);
    // Sections are positive, negative and zero in that order. A missing or empty one falls back to
    // the first, and sections after the third are not used.
    auto sectionFor = [&](int idx) {
        return (idx < sections.size() && idx <= 2 && !sections[idx].isEmpty()) ? idx : 0;
    };
    int sec = value.isZero() ? sectionFor(2) : (value.negative ? sectionFor(1) : 0);
    if (sections[sec].isEmpty()) return fmtGeneral(value);

    FmtSectionInfo info = fmtScanSection(sections[sec]);
    // The placeholders after the point set the decimals: 6 - 4 = 2 for "#,##0.00".
    FmtDecimal rounded = fmtRound(value, info.digitCount - info.decimalIndex);
    if (rounded.isZero() && !value.isZero()) {
        // What is shown is zero: show it as zero, without a minus sign.
        sec = sectionFor(2);
        if (sections[sec].isEmpty()) return QStringLiteral("0");
        info = fmtScanSection(sections[sec]);
        rounded = FmtDecimal();
    }
    // The negative section carries its own sign marks, so a minus is added just when the first
    // section serves a negative value: -5 gives "(5)" under "0;(0)" but "-5" under "0".
    const bool minus = rounded.negative && !rounded.isZero() && sec == 0;
    return fmtApplySection(sections[sec], info, rounded, minus);
}

// ---- dates ----------------------------------------------------------------

const char* const kFmtShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kFmtLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
// Ordered from Monday, because QDate numbers the days from 1 for Monday to 7 for Sunday.
const char* const kFmtShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kFmtLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The short and long date and time forms of "c", "ddddd", "dddddd", "t"
// and "tt".
QString fmtShortDate() { return QStringLiteral("dd/mm/yyyy"); }
QString fmtLongDate() { return QStringLiteral("dd mmmm yyyy"); }
QString fmtShortTime() { return QStringLiteral("hh:nn"); }
QString fmtLongTime() { return QStringLiteral("hh:nn:ss"); }

// The defaults are day 0 of the day count, Saturday 30 December 1899 at midnight. Whatever a
// caller doesn't set prints as that.
struct FmtDateParts {
    bool hasDate = false;
    int year = 1899, month = 12, day = 30, dayOfWeek = 6;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Pads with zeros but never cuts: 12 in width 1 stays "12".
QString fmtNum(int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

bool fmtStartsWithCI(const QString& s, int pos, const char* what)
{
    const QLatin1StringView w(what);
    return s.mid(pos, w.size()).compare(w, Qt::CaseInsensitive) == 0;
}

void fmtDateAppend(QString& out, const QString& pattern, const FmtDateParts& p, int depth)
{
    // Limits the nesting. The stock patterns hold basic tokens alone, so they expand in one
    // further level.
    if (depth > 2) return;
    QChar lastToken = QLatin1Char(' ');
    int i = 0;
    const int n = int(pattern.size());
    while (i < n) {
        const QChar start = pattern[i];
        QChar token = start.toUpper();
        if (token >= QLatin1Char('A') && token <= QLatin1Char('Z')) {
            // An "m" is a minute when the last letter token was an hour, so "dd/mm/yyyy hh:mm"
            // prints a month first and minutes later. Separators and quoted text don't reset the
            // memory, but other letters do.
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) token = QLatin1Char('N');
            lastToken = token;
        }
        // Returns the length of the run of the same letter, ignoring case, and also moves i past
        // it. Call it once per token.
        auto runLength = [&]() {
            int j = i + 1;
            while (j < n && pattern[j].toUpper() == start.toUpper()) ++j;
            const int count = j - i;
            i = j;
            return count;
        };
        switch (token.unicode()) {
        case 'Y': {
            const int count = runLength();
            if (count <= 2)
                out += fmtNum(p.year % 100, 2);
            else
                out += fmtNum(p.year, 4);
            break;
        }
        case 'M': {
            const int count = runLength();
            if (count <= 2)
                out += fmtNum(p.month, count);
            else if (count == 3)
                out += QLatin1String(kFmtShortMonths[p.month - 1]);
            else
                out += QLatin1String(kFmtLongMonths[p.month - 1]);
            break;
        }
        case 'D': {
            const int count = runLength();
            switch (count) {
            case 1:
            case 2: out += fmtNum(p.day, count); break;
            case 3: out += QLatin1String(kFmtShortDays[p.dayOfWeek - 1]); break;
            case 4: out += QLatin1String(kFmtLongDays[p.dayOfWeek - 1]); break;
            case 5: fmtDateAppend(out, fmtShortDate(), p, depth + 1); break;
            default: fmtDateAppend(out, fmtLongDate(), p, depth + 1); break;
            }
            break;
        }
        case 'H': {
            const int count = runLength();
            // A following am/pm, a/p or ampm (before the next hour) asks
            // for the 12-hour clock.
            bool twelve = false;
            QChar q;
            // Looks ahead without moving i. Quoted text is skipped, so an "am/pm" in quotes has no
            // effect.
            for (int j = i; j < n; ++j) {
                const QChar c = pattern[j];
                if (!q.isNull()) {
                    if (c == q) q = QChar();
                    continue;
                }
                if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                    q = c;
                } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
                    if (fmtStartsWithCI(pattern, j, "am/pm") || fmtStartsWithCI(pattern, j, "a/p")
                        || fmtStartsWithCI(pattern, j, "ampm")) {
                        twelve = true;
                        break;
                    }
                } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
                    break;
                }
            }
            int h = p.hour;
            // Midnight and noon both show as 12, and 13 becomes 1.
            if (twelve) {
                if (h == 0)
                    h = 12;
                else if (h > 12)
                    h -= 12;
            }
            out += fmtNum(h, std::min(count, 2));
            break;
        }
        case 'N': out += fmtNum(p.minute, std::min(runLength(), 2)); break;
        case 'S': out += fmtNum(p.second, std::min(runLength(), 2)); break;
        case 'Z': {
            const int count = runLength();
            // Three or more letters pad to three digits, fewer don't pad: 7 ms is "007" under
            // "zzz" and "7" under "z".
            out += fmtNum(p.msec, count >= 3 ? 3 : 1);
            break;
        }
        case 'T': {
            const int count = runLength();
            fmtDateAppend(out, count == 1 ? fmtShortTime() : fmtLongTime(), p, depth + 1);
            break;
        }
        case 'C':
            ++i;
            fmtDateAppend(out, fmtShortDate(), p, depth + 1);
            // At exact midnight the time is left out, so a plain date shows no "00:00:00".
            if (p.hour || p.minute || p.second || p.msec) {
                out += QLatin1Char(' ');
                fmtDateAppend(out, fmtLongTime(), p, depth + 1);
            }
            break;
        case 'A': {
            const bool pm = p.hour >= 12;
            if (fmtStartsWithCI(pattern, i, "am/pm")) {
                // The text is taken from the pattern itself and so keeps its case: at 15:00
                // "am/pm" gives "pm" and "AM/PM" gives "PM". The "ampm" form below is always in
                // capitals.
                const QString part = pattern.mid(pm ? i + 3 : i, 2);
                out += part;
                i += 5;
            } else if (fmtStartsWithCI(pattern, i, "a/p")) {
                out += pattern[pm ? i + 2 : i];
                i += 3;
            } else if (fmtStartsWithCI(pattern, i, "ampm")) {
                out += pm ? QLatin1String("PM") : QLatin1String("AM");
                i += 4;
            } else {
                out += start;
                ++i;
            }
            break;
        }
        case '/':
            out += QLatin1Char('/');
            ++i;
            break;
        case ':':
            out += QLatin1Char(':');
            ++i;
            break;
        case '\'':
        case '"': {
            int j = i + 1;
            while (j < n && pattern[j] != start) out += pattern[j++];
            // Without a closing quote the text runs to the end of the pattern.
            i = j < n ? j + 1 : j;
            break;
        }
        default:
            out += start;
            ++i;
            break;
        }
    }
}

QString fmtDateParts(const QString& pattern, const FmtDateParts& p)
{
    QString out;
    if (pattern.isEmpty())
        fmtDateAppend(out, QStringLiteral("c"), p, 0);
    else
        fmtDateAppend(out, pattern, p, 0);
    return out;
}

FmtDateParts fmtPartsOf(QDate date)
{
    FmtDateParts p;
    // An invalid date keeps the defaults, so a blank date prints as 30/12/1899 and not as empty
    // text. Callers that want a blank must test for it themselves.
    if (date.isValid()) {
        p.year = date.year();
        p.month = date.month();
        p.day = date.day();
        p.dayOfWeek = date.dayOfWeek();
    }
    return p;
}

// ---- printf style ---------------------------------------------------------

[[noreturn]] void fmtBadFormat(const QString& pattern)
{
    throw Error(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

FmtDecimal fmtDecimalOfArg(const FormatArg& arg, const QString& pattern)
{
    const auto& v = arg.value();
    if (const auto* i = std::get_if<qint64>(&v)) return fmtFromInteger(*i, 0);
    if (const auto* d = std::get_if<double>(&v)) {
        // Raises here, whereas formatFloat returns the text "NAN" or "INF" for such values.
        if (!std::isfinite(*d)) fmtBadFormat(pattern);
        return fmtFromDouble(*d);
    }
    if (const auto* m = std::get_if<Money>(&v)) return fmtFromMoney(*m);
    // Reached by a text argument: numeric specifiers don't convert text.
    fmtBadFormat(pattern);
}

QString fmtSpecifier(QChar type, int precision, const FormatArg& arg, const QString& pattern)
{
    const auto& v = arg.value();
    switch (type.toLower().unicode()) {
    case 'd':
    case 'u': {
        const auto* i = std::get_if<qint64>(&v);
        // The integer specifiers take integers alone; a double or Money under %d raises instead of
        // being rounded.
        if (!i) fmtBadFormat(pattern);
        qint64 value = *i;
        // A negative value is reduced to its low 32 bits, so -1 prints as 4294967295.
        if (type.toLower() == QLatin1Char('u') && value < 0) value = qint64(quint32(value));
        QString digits = QString::number(value < 0 ? -value : value);
        // Here precision means the least number of digits, not counting the sign: -5 under "%.3d"
        // is "-005".
        if (precision > digits.size()) digits = digits.rightJustified(precision, QLatin1Char('0'));
        return value < 0 ? QLatin1Char('-') + digits : digits;
    }
    case 'x': {
        const auto* i = std::get_if<qint64>(&v);
        if (!i) fmtBadFormat(pattern);
        QString digits = QString::number(quint64(*i), 16).toUpper();
        if (precision > digits.size()) digits = digits.rightJustified(precision, QLatin1Char('0'));
        return digits;
    }
    case 'f':
    case 'n': {
        // Two decimals when none are given, 18 at most.
        const int decimals = precision < 0 ? 2 : std::min(precision, 18);
        const FmtDecimal r = fmtRound(fmtDecimalOfArg(arg, pattern), decimals);
        const QString text = fmtFixedDigits(r, decimals, type.toLower() == QLatin1Char('n'));
        // The sign is decided after rounding, so -0.001 under "%.2f" is "0.00".
        return (r.negative && !r.isZero()) ? QLatin1Char('-') + text : text;
    }
    case 'g': {
        FmtDecimal d = fmtDecimalOfArg(arg, pattern);
        if (precision > 0 && precision < 15) {
            // Turns significant digits into decimals: 1234.5 under "%.3g" has exponent 4, so it
            // rounds to -1 decimals and gives 1230.
            d = fmtRound(d, precision - d.exponent);
        }
        return fmtGeneral(d);
    }
    case 's': {
        QString text;
        if (const auto* s = std::get_if<QString>(&v))
            text = *s;
        else if (const auto* i = std::get_if<qint64>(&v))
            text = QString::number(*i);
        else
            text = fmtGeneral(fmtDecimalOfArg(arg, pattern));
        if (precision >= 0 && precision < text.size()) text.truncate(precision);
        return text;
    }
    default:
        fmtBadFormat(pattern);
    }
}

bool fmtParseFloat(const QString& text, double& out)
{
    return parseDecimalText(text, out);
}

} // namespace

QString formatFloat(const QString& pattern, double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const FmtDecimal d = fmtFromDouble(value);
    // From 10^18 on the pattern is ignored and the general form is returned, such as "1E18".
    if (std::fabs(value) >= 1e18) return fmtGeneral(d);
    return fmtPattern(pattern, d);
}

QString formatMoney(const QString& pattern, Money value)
{
    // Builds the digits from the stored integer, with no detour through double, so amounts longer
    // than 15 digits stay exact.
    return fmtPattern(pattern, fmtFromMoney(value));
}

QString formatInt(const QString& pattern, qint64 value)
{
    return fmtPattern(pattern, fmtFromInteger(value, 0));
}

QString floatToStr(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return fmtGeneral(fmtFromDouble(value));
}

QString floatToStr(Money value)
{
    return fmtGeneral(fmtFromMoney(value));
}

QString formatDate(const QString& pattern, QDate date)
{
    return fmtDateParts(pattern, fmtPartsOf(date));
}

QString formatDateTime(const QString& pattern, const QDateTime& dateTime)
{
    FmtDateParts p = fmtPartsOf(dateTime.date());
    if (dateTime.isValid()) {
        const QTime t = dateTime.time();
        p.hour = t.hour();
        p.minute = t.minute();
        p.second = t.second();
        p.msec = t.msec();
    }
    return fmtDateParts(pattern, p);
}

QString formatTime(const QString& pattern, QTime time)
{
    // The date parts stay at 30 December 1899, so date tokens in a time pattern print that day.
    FmtDateParts p;
    if (time.isValid()) {
        p.hour = time.hour();
        p.minute = time.minute();
        p.second = time.second();
        p.msec = time.msec();
    }
    return fmtDateParts(pattern, p);
}

QString formatText(const QString& pattern, std::initializer_list<FormatArg> args)
{
    QString out;
    const FormatArg* argv = args.begin();
    const int argc = int(args.size());
    // Index of the next argument. Each specifier uses one, and an explicit index moves it for
    // those that follow too: "%1:s %s" prints arguments 1 and 2, counted from 0.
    int next = 0;
    const int n = int(pattern.size());
    int i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        const int specStart = i;
        ++i;
        if (i < n && pattern[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // Reads ASCII digits and moves i; -1 means no number was there, which differs from a
        // written 0.
        auto readNumber = [&]() {
            int v = -1;
            while (i < n && pattern[i].isDigit() && pattern[i].unicode() < 128) {
                v = (v < 0 ? 0 : v * 10) + pattern[i].digitValue();
                ++i;
            }
            return v;
        };
        // This number may be an index or a width; the colon after it decides. "%2:8d" is argument
        // 2 in width 8, "%8d" is the next argument in width 8.
        int number = readNumber();
        if (i < n && pattern[i] == QLatin1Char(':')) {
            next = number < 0 ? 0 : number;
            ++i;
            number = -1;
        }
        bool left = false;
        if (number < 0 && i < n && pattern[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        const int width = number >= 0 ? number : readNumber();
        int precision = -1;
        if (i < n && pattern[i] == QLatin1Char('.')) {
            ++i;
            // A point without digits means precision 0, while no point leaves -1, the specifier's
            // own default.
            precision = std::max(0, readNumber());
        }
        if (i >= n) fmtBadFormat(pattern.mid(specStart));
        const QChar type = pattern[i++];
        // Too few arguments raise an error; surplus ones are ignored.
        if (next >= argc) fmtBadFormat(pattern.mid(specStart, i - specStart));
        QString text = fmtSpecifier(type, precision, argv[next++], pattern.mid(specStart, i - specStart));
        // Width pads with spaces and never shortens a longer text.
        if (width > text.size()) text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

QString formatNumber(const QString& pattern, double value)
{
    return formatText(pattern, {FormatArg(value)});
}

QString formatNumber(const QString& pattern, Money value)
{
    return formatText(pattern, {FormatArg(value)});
}

std::optional<double> tryStrToFloat(const QString& text)
{
    double v = 0;
    // The same parse as strToFloat, but a failure comes back as an empty result and not as an
    // InputError.
    if (!fmtParseFloat(text, v)) return std::nullopt;
    return v;
}

double strToFloat(const QString& text)
{
    double v = 0;
    if (!fmtParseFloat(text, v))
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

int strToInt(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // Only decimal digits with an optional sign.
    bool plain = !t.isEmpty();
    for (int i = 0; i < t.size() && plain; ++i) {
        const QChar c = t[i];
        // A sign counts just at the start and with something after it, so "-" alone is refused, as
        // are "1.0" and "1 000".
        plain = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1);
    }
    // The digits may still exceed the range of int; toInt then clears ok and the text is refused
    // like any other bad input. Empty text skips this step and leaves ok false.
    if (plain) v = t.toInt(&ok, 10);
    if (!ok) throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

} // namespace velto::common
