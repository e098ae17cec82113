/*
 * Turns values into cell text and typed text back into values, by the kind of the column, and
 * builds columns from their stored text form. CellFormat::text() and parse() are a pair: a change
 * to how one writes a kind must be matched in how the other reads it. Dates share datePattern,
 * though readTypedDate() accepts looser input than text() produces.
 */
#include "platform/ui/grid_column.h"

#include "platform/error.h"
#include "platform/money.h"

namespace velto::ui {

// Flag is never returned, so a column of "T"/"F" values has to be given that kind explicitly.
// Unlisted letters show as Text.
CellKind cellKindOfType(char type)
{
    switch (type) {
    case '$': return CellKind::Money;
    case 'N': case 'Z': return CellKind::Number;
    case 'I': case 'S': case '+': return CellKind::Integer;
    case 'D': return CellKind::Date;
    case 'T': return CellKind::Time;
    case 'L': return CellKind::Logical;
    case 'M': return CellKind::Memo;
    default: return CellKind::Text;
    }
}

QString GridColumn::displayTitle() const
{
    QString t = title.isEmpty() ? field : title;
    t.replace(QLatin1Char('~'), QLatin1Char('\n'));
    return t;
}

// A title may itself contain tabs: everything after the second field is joined again. Without a
// title displayTitle() falls back on the field name, and a width of 0 is accepted.
QList<GridColumn> parseColumnList(const QStringList& lines)
{
    QList<GridColumn> cols;
    for (const QString& s : lines) {
        const QStringList parts = s.split(QLatin1Char('\t'));
        bool ok = parts.size() >= 2;
        const int width = ok ? parts[1].trimmed().toInt(&ok) : 0;
        if (!ok || parts[0].trimmed().isEmpty() || width < 0)
            throw velto::Error(QStringLiteral("Invalid grid column: %1").arg(s));
        GridColumn c(parts[0].trimmed().toUpper(), parts.size() > 2 ? parts.mid(2).join(QLatin1Char('\t')) : QString(),
                     width);
        cols << c;
    }
    return cols;
}

QString CellFormat::text(const db::Value& v, CellKind kind, int decimals) const
{
    if (v.isNull()) return QString();
    switch (kind) {
    case CellKind::Money: return v.asMoney().toString(decimals);
    // Takes the route through Money to get the same fixed decimals as money cells; parse()
    // likewise reads both kinds with Money::parse().
    case CellKind::Number: return Money::fromDouble(v.asDouble()).toString(decimals);
    case CellKind::Integer: return QString::number(v.asInt());
    case CellKind::Date: return v.asDate().toString(datePattern);
    case CellKind::Time: return v.asTime().toString(QStringLiteral("HH:mm:ss"));
    case CellKind::Logical: return v.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.asString();
    }
}

db::Value CellFormat::parse(const QString& text, CellKind kind) const
{
    const QString t = text.trimmed();
    switch (kind) {
    case CellKind::Money:
    case CellKind::Number: {
        if (t.isEmpty()) return db::Value();
        const auto m = Money::parse(t);
        if (!m) throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
        return kind == CellKind::Money ? db::Value(*m) : db::Value(m->toDouble());
    }
    case CellKind::Integer: {
        if (t.isEmpty()) return db::Value();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(t));
        return db::Value(n);
    }
    case CellKind::Date: {
        if (t.isEmpty()) return db::Value();
        const QDate d = readTypedDate(t, datePattern);
        if (!d.isValid()) throw InputError(QStringLiteral("'%1' is not a valid date").arg(t));
        return db::Value(d);
    }
    case CellKind::Time: {
        if (t.isEmpty()) return db::Value();
        QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (!tm.isValid()) tm = QTime::fromString(t, QStringLiteral("HH:mm"));
        if (!tm.isValid()) throw InputError(QStringLiteral("'%1' is not a valid time").arg(t));
        return db::Value(tm);
    }
    // Flags and logicals never fail: whatever is not recognised, empty text included, becomes "F"
    // or false.
    case CellKind::Flag: return db::Value(t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? "T" : "F");
    case CellKind::Logical: return db::Value(t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"));
    // Returns the text as typed; the trimmed copy serves only the other kinds.
    default: return db::Value(text);
    }
}

QDate readTypedDate(const QString& text, const QString& pattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    QDate d = QDate::fromString(t, pattern);
    if (d.isValid()) return d;
    // A day or month of one digit ("5/1/2024" for 05/01/2024).
    QString loose = pattern;
    // In a Qt pattern "d" and "M" take one or two digits, so "dd/MM/yyyy" becomes "d/M/yyyy" and
    // also reads "5/12/2024".
    loose.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    d = QDate::fromString(t, loose);
    if (d.isValid()) return d;
    // The digits alone ("05012024"), in the pattern's order.
    bool digitsOnly = true;
    for (QChar c : t) digitsOnly = digitsOnly && c.isDigit();
    if (!digitsOnly) return QDate();
    QString bare;
    for (QChar c : pattern)
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) bare += c;
    // The lengths must match: "05012024" fits "ddMMyyyy", while "512024" is refused, as its digits
    // could be divided in more than one way.
    return bare.size() == t.size() ? QDate::fromString(t, bare) : QDate();
}

} // namespace velto::ui
