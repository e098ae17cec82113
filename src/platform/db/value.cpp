/*
 * Turns one field value into whichever type the caller asks for, and refuses values that must not
 * be written. Each conversion switches on kind(), which is the variant's index, so the order of
 * Kind and of the variant's alternatives must stay the same or std::get throws. Text that cannot
 * be parsed gives the empty result of the target type, whereas a number too large for its target
 * raises DbError. Amounts go through the moneyFrom functions, which test the range before they
 * build a Money. The check functions convert nothing: they return or raise.
 */
#include "platform/db/value.h"
#include "platform/db/database.h"

#include <cmath>
#include <limits>

namespace velto::db {

namespace {

// Money as the shortest plain text: 12.5000 -> "12.5", 100 -> "100".
QString moneyText(Money m)
{
    // The test for a point keeps the loop from eating the zeros of a whole number such as "100".
    QString s = m.toString(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

qint64 checkedInt(double d)
{
    // Cutting comes first, so 12.9 gives 12. The range test is written negated because NaN fails
    // every comparison and so raises as well.
    const double t = std::trunc(d);
    // 2^63 is exact as a double; anything from it up does not fit.
    if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0))
        throw DbError(QStringLiteral("Number out of range: %1").arg(QString::number(d, 'g', 17)), QString());
    return qint64(t);
}

QString doubleText(double d)
{
    // Whole values below 1e15 print as integers, so -0.0 reads "0". The rest keep 15 significant
    // digits, which hides binary noise: 0.1 + 0.2 reads "0.3".
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// The largest whole amount that can still be multiplied by Scale within 64 bits.
constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max() / Money::Scale;

[[noreturn]] void outOfRange(const QString& shown)
{
    throw DbError(QStringLiteral("Amount out of range: %1").arg(shown), QString());
}

} // namespace

Money moneyFromUnits(qint64 units)
{
    if (units > kMaxUnits || units < -kMaxUnits) outOfRange(QString::number(units));
    return Money::fromUnits(units);
}

Money moneyFromDouble(double value)
{
    // 2^63 / 10^4 with a margin for the rounding to 4 decimals.
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.0) outOfRange(QString::number(value, 'g', 17));
    // An amount stored from Money is the double nearest its ten-thousandths:
    // recognised without going through decimal text.
    if (std::fabs(value) < 1e11) {
        // 12.34 scales to 123400, and 123400 / 10000 is the same double again, so the raw value is
        // taken as it is. 0.12345 does not come back and goes on to Money::fromDouble. Below 1e11
        // the scaled number stays under 2^53, where a double holds each integer exactly.
        const double scaled = std::nearbyint(value * double(Money::Scale));
        if (scaled / double(Money::Scale) == value) return Money::fromRaw(qint64(scaled));
    }
    return Money::fromDouble(value);
}

// Collects the digits as a positive count of ten-thousandths and applies the sign last, so
// rounding goes away from zero on both sides. Blanks are accepted only around the text, commas
// only before the point. ".5" and "5." are valid; "-" and "." are not.
std::optional<Money> moneyFromText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; ++i; }
    __int128 raw = 0;
    bool huge = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',') continue;
        if (c < u'0' || c > u'9') break;
        // Accumulation stops past 2^100, which leaves room in 128 bits for the multiplication by
        // Scale below. The loop still runs on, so that malformed text is recognised.
        if (raw > __int128(1) << 100) huge = true;
        else raw = raw * 10 + (c.unicode() - u'0');
        ++digits;
    }
    raw *= Money::Scale;
    int fracDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        __int128 step = Money::Scale / 10;
        for (++i; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c < u'0' || c > u'9') break;
            const int d = c.unicode() - u'0';
            // The fifth decimal alone decides the rounding; later ones are only checked to be
            // digits. "1.23455" gives 12345, then 12346, which is 1.2346.
            if (fracDigits < 4) raw += step * d, step /= 10;
            else if (fracDigits == 4 && d >= 5) raw += 1;
            ++fracDigits;
            ++digits;
        }
    }
    // Malformed text is sorted out before the range test: a long number with a stray letter gives
    // nullopt, not an error.
    if (i != t.size() || digits == 0) return std::nullopt;
    if (huge || raw > std::numeric_limits<qint64>::max()) outOfRange(t.toString());
    return Money::fromRaw(neg ? -qint64(raw) : qint64(raw));
}

void checkStorable(Money m)
{
    if (m.raw() > kMaxStoredMoneyRaw || m.raw() < -kMaxStoredMoneyRaw)
        throw DbError(QStringLiteral("Amount %1 is too large to store exactly").arg(m.toString(4)), QString());
}

void checkFiniteNumber(double value)
{
    if (!std::isfinite(value))
        throw DbError(QStringLiteral("Number %1 cannot be stored").arg(QString::number(value)), QString());
}

void checkBoundText(const QString& text)
{
    if (text.contains(QChar(0)))
        throw DbError(QStringLiteral("Text with a NUL character cannot be stored"), QString());
}

void checkBoundDate(const Value& v)
{
    QDate d;
    if (v.kind() == Value::Kind::Date) d = v.asDate();
    else if (v.kind() == Value::Kind::DateTime) d = v.asDateTime().date();
    else return;
    if (d.year() >= 1 && d.year() <= 9999) return;
    // Built by hand because Qt's ISO text is empty for years outside 0 to 9999.
    const QString shown = QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
    throw DbError(QStringLiteral("Date %1 is outside the years 1 to 9999").arg(shown), QString());
}

// The text form of each kind, on which operator== and asBlob() also rely. Times lose their
// milliseconds here.
QString Value::asString() const
{
    switch (kind()) {
    case Kind::Null: return QString();
    case Kind::Int: return QString::number(std::get<qint64>(v_));
    case Kind::Double: return doubleText(std::get<double>(v_));
    case Kind::Money: return moneyText(std::get<Money>(v_));
    case Kind::Text: return std::get<QString>(v_);
    case Kind::Date: return std::get<QDate>(v_).toString(Qt::ISODate);
    case Kind::Time: return std::get<QTime>(v_).toString(QStringLiteral("HH:mm:ss"));
    case Kind::DateTime: return std::get<QDateTime>(v_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("T") : QStringLiteral("F");
    case Kind::Blob: return QString::fromUtf8(std::get<QByteArray>(v_));
    }
    return QString();
}

qint64 Value::asInt() const
{
    switch (kind()) {
    case Kind::Int: return std::get<qint64>(v_);
    case Kind::Double: return checkedInt(std::get<double>(v_));
    case Kind::Money: return std::get<Money>(v_).units();
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        bool ok = false;
        // Integer parsing goes first so that long numbers keep all their digits, which a double
        // would round beyond 2^53. "12.9" falls through to the double and gives 12.
        qint64 r = t.toLongLong(&ok);
        if (ok) return r;
        double d = t.toDouble(&ok);
        return ok ? checkedInt(d) : 0;
    }
    default: return 0;
    }
}

double Value::asDouble() const
{
    switch (kind()) {
    case Kind::Int: return double(std::get<qint64>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Money: return std::get<Money>(v_).toDouble();
    case Kind::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::Text: {
        bool ok = false;
        double d = std::get<QString>(v_).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

Money Value::asMoney() const
{
    switch (kind()) {
    case Kind::Int: return moneyFromUnits(std::get<qint64>(v_));
    case Kind::Double: return moneyFromDouble(std::get<double>(v_));
    case Kind::Money: return std::get<Money>(v_);
    // Malformed text counts as zero, but an amount out of range still raises.
    case Kind::Text: return moneyFromText(std::get<QString>(v_)).value_or(Money());
    default: return Money();
    }
}

QDate Value::asDate() const
{
    switch (kind()) {
    case Kind::Date: return std::get<QDate>(v_);
    case Kind::DateTime: return std::get<QDateTime>(v_).date();
    case Kind::Text: {
        const QString& t = std::get<QString>(v_);
        // Ten characters cover "YYYY-MM-DD", so the text of a date-time yields its date.
        return QDate::fromString(t.left(10), Qt::ISODate);
    }
    default: return QDate();
    }
}

QTime Value::asTime() const
{
    switch (kind()) {
    case Kind::Time: return std::get<QTime>(v_);
    case Kind::DateTime: return std::get<QDateTime>(v_).time();
    // The text is parsed whole, without cutting off a date part as asDate() does.
    case Kind::Text: {
        const QString& t = std::get<QString>(v_);
        QTime r = QTime::fromString(t, Qt::ISODateWithMs);
        if (!r.isValid()) r = QTime::fromString(t, QStringLiteral("HH:mm"));
        return r;
    }
    default: return QTime();
    }
}

QDateTime Value::asDateTime() const
{
    switch (kind()) {
    case Kind::DateTime: return std::get<QDateTime>(v_);
    case Kind::Date: return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    case Kind::Text: {
        QString t = std::get<QString>(v_);
        // asString() writes a blank between date and time; the ISO parser is given a T instead.
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        QDateTime r = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!r.isValid()) {
            // When the time part is unreadable the date is kept, at midnight: "2024-03-05 xx"
            // gives 2024-03-05 00:00.
            QDate d = QDate::fromString(t.left(10), Qt::ISODate);
            if (d.isValid()) r = QDateTime(d, QTime(0, 0));
        }
        return r;
    }
    default: return QDateTime();
    }
}

bool Value::asBool() const
{
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<qint64>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0.0;
    case Kind::Money: return !std::get<Money>(v_).isZero();
    case Kind::Text: {
        const QString& t = std::get<QString>(v_);
        // Apart from "true", the match is exact in case and blanks, so "y" or " T" is false.
        return t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("1")
            || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("t");
    }
    default: return false;
    }
}

QByteArray Value::asBlob() const
{
    if (kind() == Kind::Blob) return std::get<QByteArray>(v_);
    if (kind() == Kind::Null) return QByteArray();
    return asString().toUtf8();
}

// Two NULLs are equal here, unlike in SQL. Numbers of different kinds compare by amount, other
// mixed kinds by their asString() text: the text "12.5" equals Money 12.5, "12.50" does not.
bool Value::operator==(const Value& o) const
{
    if (kind() == o.kind()) return v_ == o.v_;
    // Without this, NULL would equal an empty text, since both read as "".
    if (isNull() || o.isNull()) return false;
    auto numeric = [](Kind k) { return k == Kind::Int || k == Kind::Double || k == Kind::Money; };
    if (numeric(kind()) && numeric(o.kind())) {
        // The limit of 9e14 lies below the amount at which asMoney() raises, so comparing large
        // numbers does not fail.
        const double a = asDouble(), b = o.asDouble();
        // beyond what Money holds only the doubles can be compared
        if (std::fabs(a) >= 9e14 || std::fabs(b) >= 9e14) return a == b;
        // Both tests are needed. Money alone would round 0.00001 to equal 0; doubles alone would
        // take 500000000000000.0001 for 500000000000000.
        return asMoney() == o.asMoney() && a == b;
    }
    return asString() == o.asString();
}

} // namespace velto::db
