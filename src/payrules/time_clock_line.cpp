/*
 * Turns comma-separated clock lines into fixed-width text, cuts such text by a list of widths, and
 * reads a numeric field back as a value. Conversion multiplies by 100 and reading divides by 100,
 * so the two scales must change together.
 */
#include "payrules/time_clock_line.h"

namespace velto::payrules {

namespace {

QString notANumber(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

} // namespace

QString ConvertTimeClockCsvLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    QString out = fields.first().leftJustified(kTimeClockCodeWidth, QLatin1Char(' '));
    for (int i = 1; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        if (field.trimmed().isEmpty()) {
            // Only the last field may be left out altogether.
            if (i + 1 < fields.size())
                out += QString(kTimeClockFieldWidth, QLatin1Char('0'));
            continue;
        }
        const std::optional<Money> value = Money::parse(field);
        if (!value)
            throw TimeClockLineError(notANumber(field) + QStringLiteral(" value ") + field + QStringLiteral(" Strings ")
                                     + line);
        // The decimal point disappears here: "7.5" becomes 750 and is written as "00000750".
        const QString hundredths = value->mul(qint64(100)).toString(0);
        out += hundredths.rightJustified(kTimeClockFieldWidth, QLatin1Char('0'));
    }
    return out;
}

Money TimeClockFieldValue(const QString& field)
{
    const QString text = field.trimmed();
    if (text.isEmpty())
        return Money();
    const std::optional<Money> value = Money::parse(text);
    if (!value)
        throw TimeClockLineError(notANumber(text));
    // Undoes the scaling of the converter, so "00000750" comes back as 7.50.
    return value->div(qint64(100), 2);
}

QStringList CutTimeClockLine(const QString& line, const QList<int>& widths)
{
    QStringList out;
    int position = 0;
    for (int width : widths) {
        // The empty entry keeps the result in step with the widths: widths 12, 0, 8 give three
        // entries, and the third still starts at character 12.
        if (width < 1) {
            out << QString();
            continue;
        }
        out << line.mid(position, width);
        position += width;
    }
    return out;
}

} // namespace velto::payrules
