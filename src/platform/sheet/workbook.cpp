#include "platform/sheet/workbook.h"

#include <QFile>
#include <cmath>

namespace velto::sheet {

QString columnLetters(int col)
{
    QString s;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

int columnIndex(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (QChar ch : letters) {
        const QChar u = ch.toUpper();
        if (u < 'A' || u > 'Z')
            return -1;
        n = n * 26 + (u.unicode() - 'A' + 1);
    }
    return n - 1;
}

QString cellReference(CellPos pos)
{
    return columnLetters(pos.col) + QString::number(pos.row + 1);
}

std::optional<CellPos> parseReference(const QString& refIn)
{
    const QString ref = refIn.trimmed().remove(QLatin1Char('$'));
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    const int col = columnIndex(ref.left(i));
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    if (col < 0 || !ok || row < 1 || i == ref.size())
        return std::nullopt;
    return CellPos{row - 1, col};
}

static const QDate kEpoch(1899, 12, 30);

double toSerial(QDate d)
{
    return double(kEpoch.daysTo(d));
}

double toSerial(const QDateTime& dt)
{
    const QTime t = dt.time();
    return toSerial(dt.date()) + (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

QDateTime fromSerial(double serial)
{
    const double days = std::floor(serial);
    // Round to the millisecond so 0.5 -> 12:00:00.000 exactly.
    const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
    return QDateTime(kEpoch.addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

QString CellValue::toText() const
{
    switch (type) {
    case Type::Empty: return QString();
    case Type::Number: return QString::number(number, 'g', 15);
    case Type::Text:
    case Type::Formula: return text;
    case Type::Bool: return boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Type::Date:
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(Qt::ISODate);
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QString();
}

bool CellValue::operator==(const CellValue& o) const
{
    if (type != o.type)
        return false;
    switch (type) {
    case Type::Empty: return true;
    case Type::Number: return number == o.number;
    case Type::Text:
    case Type::Formula: return text == o.text;
    case Type::Bool: return boolean == o.boolean;
    case Type::Date: return dateTime == o.dateTime;
    }
    return false;
}

bool CellFormat::operator==(const CellFormat& o) const
{
    for (int i = 0; i < 4; ++i)
        if (border[i] != o.border[i] || borderColour[i] != o.borderColour[i])
            return false;
    return bold == o.bold && italic == o.italic && strikeout == o.strikeout && underline == o.underline
        && script == o.script && hAlign == o.hAlign && wrap == o.wrap && numFormat == o.numFormat
        && fillColour == o.fillColour && fontColour == o.fontColour;
}

CellValue Sheet::value(CellPos p) const
{
    auto it = cells_.constFind(p);
    return it == cells_.cend() ? CellValue() : it->value;
}

CellValue Sheet::value(const QString& ref) const
{
    const auto p = parseReference(ref);
    if (!p)
        throw SheetError(QStringLiteral("Invalid cell reference: %1").arg(ref));
    return value(*p);
}

int Sheet::lastRow() const
{
    return cells_.isEmpty() ? -1 : cells_.lastKey().row;
}

int Sheet::lastCol() const
{
    int c = -1;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
        c = std::max(c, it.key().col);
    return c;
}

Sheet& Workbook::addSheet(const QString& name)
{
    sheets_.append(Sheet(name));
    return sheets_.last();
}

int Workbook::indexOf(const QString& name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].name().trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Sheet* Workbook::sheet(const QString& name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &sheets_[i];
}

const Sheet* Workbook::sheet(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &sheets_[i];
}

void write(const Workbook& wb, const QString& path, Format f)
{
    if (f == Format::Xls)
        writeXls(wb, path);
    else
        writeXlsx(wb, path);
}

Workbook read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("Cannot open file %1").arg(path));
    const QByteArray head = f.read(8);
    if (head.startsWith("PK"))
        return readXlsx(path);
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return readXls(path);
    throw SheetError(QStringLiteral("Not a workbook: %1").arg(path));
}

} // namespace velto::sheet
