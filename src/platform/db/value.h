#pragma once
// One field value as it travels between the database and the code.

#include "platform/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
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
    Money asMoney() const;         // doubles rounded to 4 decimals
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

} // namespace velto::db
