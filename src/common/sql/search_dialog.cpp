#include "common/sql/search_dialog.h"

#include "platform/db/database.h"
#include "platform/error.h"

namespace velto::common {

QString SearchSql(const SearchSpec& spec, const QString& column)
{
    // The column goes into the statement's text: only a listed plain name.
    if (!spec.fields.contains(column) || !db::isSafeIdentifier(column))
        throw InputError(QStringLiteral("Invalid search column : ") + column);
    QString base = spec.baseSql;
    if (!base.endsWith(QLatin1Char(' ')))
        base += QLatin1Char(' ');
    return base + QStringLiteral("WHERE UPPER(%1) LIKE :PATTERN ORDER BY %1").arg(column);
}

QString SearchPattern(const QString& text) { return QLatin1Char('%') + text.toUpper() + QLatin1Char('%'); }

} // namespace velto::common
