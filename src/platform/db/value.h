#pragma once
// One field value as it travels between the database and the code.

#include "platform/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <variant>

namespace velto::db {

class Value {
public:
    enum class Kind { Null, Int, Double, Money, Text, Date, Time, DateTime, Bool, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(qint64(v)) {}
    Value(qint64 v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Money v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(QString&& v) : v_(std::move(v)) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(QLatin1StringView v) : v_(QString(v)) {}
    Value(QChar v) : v_(QString(v)) {}
    // An invalid date, time or date-time is NULL.
    Value(QDate v) { if (v.isValid()) v_ = v; }
    Value(QTime v) { if (v.isValid()) v_ = v; }
    Value(QDateTime v) { if (v.isValid()) v_ = v; }
    Value(bool v) : v_(v) {}
    static Value blob(QByteArray bytes) { Value r; r.v_ = std::move(bytes); return r; }

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Conversions follow what a payroll routine expects of an empty field:
    // NULL reads as "", 0, 0.00, an invalid date or false.
    QString asString() const;      // money as "0.0000"-free plain text, dates ISO
    qint64 asInt() const;          // doubles and money cut towards zero; text parsed
    double asDouble() const;
    // Doubles rounded to 4 decimals. An amount beyond what Money holds raises
    // DbError instead of wrapping round to the other sign; so do asInt()
    // of a double beyond 64 bits.
    Money asMoney() const;
    QDate asDate() const;          // from ISO text "YYYY-MM-DD" too
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBool() const;           // Bool, non-zero numbers, text "T"/"Y"/"true"/"1"
    QByteArray asBlob() const;
    // The one-letter flag convention: true only for the exact text "T".
    bool isT() const { return asString() == QLatin1String("T"); }

    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, qint64, double, Money, QString, QDate, QTime, QDateTime, bool, QByteArray> v_;
};

// Checked conversions into Money for the readers and writers of the db
// layer: out of range raises DbError "Amount out of range: <value>".
Money moneyFromUnits(qint64 units);
Money moneyFromDouble(double value);
// Plain decimal text ("-1234.5678", blanks and thousand separators allowed,
// more than 4 decimals rounded half away from zero); nullopt when malformed.
std::optional<Money> moneyFromText(QStringView text);

// The largest amount written to a database: 15 significant digits, all
// that SQLite's binary floating point gives back exactly at 4 decimals.
// Both engines refuse more, so that a company behaves the same on either.
inline constexpr qint64 kMaxStoredMoneyRaw = Q_INT64_C(999999999999999);   // 99,999,999,999.9999
// Raises DbError "Amount <a> is too large to store exactly" beyond it.
void checkStorable(Money m);

// Bound text may not hold NUL: PostgreSQL would cut it there, SQLite keep it.
void checkBoundText(const QString& text);
// A date or date-time outside the years 1 to 9999 has no text form that
// both engines read back alike: raises DbError "Date <d> is outside the
// years 1 to 9999". Other values pass.
void checkBoundDate(const Value& v);

// A bound number must be finite: SQLite would store NaN as NULL and
// PostgreSQL refuse it in a NUMERIC column or keep it in a floating one,
// so a computation gone wrong would vanish as an empty or zero value.
// Raises DbError "Number <n> cannot be stored".
void checkFiniteNumber(double value);

} // namespace velto::db
