#include "platform/db/value.h"

#include <cmath>

namespace velto::db {

namespace {

// Money as the shortest plain text: 12.5000 -> "12.5", 100 -> "100".
QString moneyText(Money m)
{
    QString s = m.toString(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

QString doubleText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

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
    case Kind::Double: return qint64(std::trunc(std::get<double>(v_)));
    case Kind::Money: return std::get<Money>(v_).units();
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        bool ok = false;
        qint64 r = t.toLongLong(&ok);
        if (ok) return r;
        double d = t.toDouble(&ok);
        return ok ? qint64(std::trunc(d)) : 0;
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
    case Kind::Int: return Money::fromUnits(std::get<qint64>(v_));
    case Kind::Double: return Money::fromDouble(std::get<double>(v_));
    case Kind::Money: return std::get<Money>(v_);
    case Kind::Text: return Money::parse(std::get<QString>(v_)).value_or(Money());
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
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        QDateTime r = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!r.isValid()) {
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

bool Value::operator==(const Value& o) const
{
    if (kind() == o.kind()) return v_ == o.v_;
    if (isNull() || o.isNull()) return false;
    auto numeric = [](Kind k) { return k == Kind::Int || k == Kind::Double || k == Kind::Money; };
    if (numeric(kind()) && numeric(o.kind())) return asMoney() == o.asMoney() && asDouble() == o.asDouble();
    return asString() == o.asString();
}

} // namespace velto::db
