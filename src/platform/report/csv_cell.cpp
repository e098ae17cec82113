#include "platform/report/csv_cell.h"

#include <QRegularExpression>

namespace velto::report {

QString csvFormulaSafe(const QString& text)
{
    // A spreadsheet runs a cell that begins with one of these as a formula
    // ("=HYPERLINK(...)" in an employee's name): a leading apostrophe keeps
    // it text. A plain number ("-1,234.50", blank-padded in a fixed-width
    // column) stays a number.
    static const QRegularExpression plainNumber(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]+)?%?$"));
    if (text.isEmpty())
        return text;
    const QChar first = text.at(0);
    const bool formulaStart = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (formulaStart && !plainNumber.match(text.left(end)).hasMatch())
        return QLatin1Char('\'') + text;
    return text;
}

QString csvCell(const QString& text, bool alwaysQuote)
{
    QString c = csvFormulaSafe(text);
    if (alwaysQuote || c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n'))
        || c.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + c.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return c;
}

} // namespace velto::report
