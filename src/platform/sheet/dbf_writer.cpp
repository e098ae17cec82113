#include "platform/sheet/dbf_writer.h"

#include "platform/money.h"

#include <QStringConverter>

#include <algorithm>
#include <optional>

#include <cmath>

namespace velto::sheet {

namespace {

void putLittle(QByteArray& b, int at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Windows-1252 text; a character it lacks becomes '?'.
QByteArray ansi(const QString& text)
{
    QStringEncoder encode("windows-1252", QStringConverter::Flag::Default);
    if (!encode.isValid())
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        QByteArray one = encode.encode(QString(c));
        if (one.size() != 1 || encode.hasError()) {
            encode.resetState();
            out.append('?');
        } else {
            out.append(one);
        }
    }
    return out;
}

QByteArray padRight(QByteArray value, int width)
{
    if (value.size() > width)
        value.truncate(width);
    return value + QByteArray(width - value.size(), ' ');
}

QByteArray numberText(const QVariant& v, const DbfField& f)
{
    QString text;
    if (v.metaType() == QMetaType::fromType<Money>() || v.metaType().id() == QMetaType::QString) {
        // Money and decimal text are rounded on their digits, never
        // through a double.
        std::optional<Money> m;
        if (v.metaType() == QMetaType::fromType<Money>())
            m = v.value<Money>();
        else if (v.toString().trimmed().isEmpty())
            return QByteArray(f.width, ' ');
        else
            m = Money::parse(v.toString());
        if (!m)
            throw Error(QStringLiteral("Not a number for DBF field %1: %2").arg(f.name, v.toString()));
        text = m->toString(std::min(f.decimals, 4));
        if (f.decimals > 4)
            text += QString(f.decimals - 4, QLatin1Char('0'));
    } else {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return QByteArray(f.width, ' ');
        text = QString::number(d, 'f', f.decimals);
        if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0.0)
            text.remove(0, 1);
    }
    if (text.size() > f.width)
        return QByteArray(f.width, '*');
    return QByteArray(f.width - text.size(), ' ') + text.toLatin1();
}

} // namespace

DbfWriter::DbfWriter(QList<DbfField> fields) : fields_(std::move(fields))
{
    if (fields_.isEmpty())
        throw Error(QStringLiteral("A DBF table needs at least one field"));
    QStringList seen;
    for (DbfField& f : fields_) {
        f.name = f.name.trimmed().toUpper();
        if (f.name.isEmpty() || f.name.size() > 10 || ansi(f.name) != f.name.toLatin1())
            throw Error(QStringLiteral("Invalid DBF field name: %1").arg(f.name));
        if (seen.contains(f.name))
            throw Error(QStringLiteral("DBF field named twice: %1").arg(f.name));
        seen << f.name;
        switch (f.type) {
        case 'C':
            if (f.width < 1 || f.width > 254)
                throw Error(QStringLiteral("DBF field %1: width %2 out of 1..254").arg(f.name).arg(f.width));
            f.decimals = 0;
            break;
        case 'N':
            if (f.width < 1 || f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
                throw Error(QStringLiteral("DBF field %1: numeric %2,%3 not possible").arg(f.name).arg(f.width).arg(f.decimals));
            break;
        case 'D': f.width = 8; f.decimals = 0; break;
        case 'L': f.width = 1; f.decimals = 0; break;
        default: throw Error(QStringLiteral("DBF field %1: type %2 not written").arg(f.name).arg(QChar::fromLatin1(f.type)));
        }
        recordLength_ += f.width;
    }
}

void DbfWriter::addRecord(const QList<QVariant>& values)
{
    if (values.size() != fields_.size())
        throw Error(QStringLiteral("DBF record of %1 values for %2 fields").arg(values.size()).arg(fields_.size()));
    QByteArray r(" ");
    for (int i = 0; i < fields_.size(); ++i) {
        const DbfField& f = fields_[i];
        const QVariant& v = values[i];
        const bool blank = !v.isValid() || v.isNull();
        switch (f.type) {
        case 'C': r += padRight(blank ? QByteArray() : ansi(v.toString()), f.width); break;
        case 'N': r += blank ? QByteArray(f.width, ' ') : numberText(v, f); break;
        case 'D': {
            const QDate d = blank ? QDate() : v.toDate();
            r += d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
            break;
        }
        case 'L': r += blank ? QByteArray("?") : QByteArray(v.toBool() ? "T" : "F"); break;
        }
    }
    data_ += r;
    ++records_;
}

QByteArray DbfWriter::bytes(const QDate& lastUpdate) const
{
    const int headerLength = 32 + 32 * int(fields_.size()) + 1;
    QByteArray b(headerLength, '\0');
    b[0] = char(0x03);   // dBASE III without memo
    const QDate d = lastUpdate.isValid() ? lastUpdate : QDate(1900, 1, 1);
    b[1] = char(d.year() - 1900);
    b[2] = char(d.month());
    b[3] = char(d.day());
    putLittle(b, 4, quint32(records_), 4);
    putLittle(b, 8, quint32(headerLength), 2);
    putLittle(b, 10, quint32(recordLength_), 2);
    b[29] = char(0x03);  // Windows ANSI
    int at = 32;
    for (const DbfField& f : fields_) {
        const QByteArray name = f.name.toLatin1();
        for (int i = 0; i < name.size(); ++i)
            b[at + i] = name[i];
        b[at + 11] = f.type;
        b[at + 16] = char(f.width);
        b[at + 17] = char(f.decimals);
        at += 32;
    }
    b[at] = char(0x0D);
    b += data_;
    b += char(0x1A);
    return b;
}

} // namespace velto::sheet
