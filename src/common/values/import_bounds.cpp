#include "common/values/import_bounds.h"

#include <QRegularExpression>

namespace velto::common {

namespace {

QString lineText(int line, const QString& empNo)
{
    QString t = QStringLiteral("Line %1").arg(line);
    if (!empNo.trimmed().isEmpty())
        t += QStringLiteral(", employee ") + empNo.trimmed();
    return t + QStringLiteral(": ");
}

const char* kindText(ImportQuantity kind)
{
    switch (kind) {
    case ImportQuantity::PayDays:
        return "pay days";
    case ImportQuantity::Hours:
        return "hours";
    case ImportQuantity::Amount:
        break;
    }
    return "amount";
}

} // namespace

ImportLineError::ImportLineError(int line, const QString& empNo, const QString& reason)
    : InputError(lineText(line, empNo) + reason), line_(line), empNo_(empNo.trimmed()), reason_(reason)
{
}

std::optional<Money> CheckImportQuantity(ImportQuantity kind, const QString& text, int line, const QString& empNo,
                                         int periodDays)
{
    const QString shown = text.trimmed();
    std::optional<Money> value;
    try {
        value = Money::parse(shown);
    } catch (const Error&) {
        // Money refuses digits it cannot hold; so would the column.
        throw ImportLineError(line, empNo,
                              QStringLiteral("%1 %2 is more than a pay record holds.")
                                  .arg(QLatin1String(kindText(kind)), shown));
    }
    if (!value) {
        // Digits that Money cannot hold are more than a NUMERIC(19,4)
        // column holds too.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9,]*[0-9][0-9,]*([.][0-9]*)?$"));
        if (number.match(shown).hasMatch())
            throw ImportLineError(line, empNo,
                                  QStringLiteral("%1 %2 is more than a pay record holds.")
                                      .arg(QLatin1String(kindText(kind)), shown));
        return std::nullopt;
    }
    if (kind == ImportQuantity::Amount) {
        if (*value > kImportAmountBound || *value < -kImportAmountBound)
            throw ImportLineError(line, empNo,
                                  QStringLiteral("%1 %2 is more than a pay record holds.")
                                      .arg(QLatin1String(kindText(kind)), shown));
        return value;
    }
    const int high = kind == ImportQuantity::Hours ? kImportMonthHours : periodDays;
    if (value->isNegative() || *value > Money::fromUnits(high))
        throw ImportLineError(line, empNo,
                              QStringLiteral("%1 %2 is outside 0 to %3.").arg(QLatin1String(kindText(kind)), shown).arg(high));
    return value;
}

bool IsImportDate(const QDate& date)
{
    return date.isValid() && date.year() >= kImportFirstYear && date.year() <= kImportLastYear;
}

QString ImportDateOutsideText(const QString& what, const QString& shown)
{
    return QStringLiteral("the %1 %2 is outside the years %3 to %4.").arg(what, shown).arg(kImportFirstYear).arg(kImportLastYear);
}

void CheckImportText(const QString& text, int line)
{
    if (text.contains(QChar(u'\0')))
        throw ImportLineError(line, QString(),
                              QStringLiteral("the line holds a NUL character; the file is not a text file of this import."));
}

} // namespace velto::common
