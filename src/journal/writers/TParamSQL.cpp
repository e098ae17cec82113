#include "journal/writers/TParamSQL.h"

#include "platform/error.h"

#include <QRegularExpression>

namespace velto::journal {

namespace {

[[noreturn]] void prepareFailed(const QString& reason)
{
    throw Error(QStringLiteral("Prepare Params!\n") + reason);
}

} // namespace

void TParamSQL::Add(const QString& name, const QString& value)
{
    if (pairs_.size() >= kMaxPairs)
        prepareFailed(QStringLiteral("More than %1 values.").arg(kMaxPairs));
    pairs_.append({name, value});
}

common::SqlFilter TParamSQL::InClause(const QString& column) const
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!plain.match(column).hasMatch())
        prepareFailed(QStringLiteral("Invalid column name: %1").arg(column));
    common::SqlFilter f;
    if (pairs_.isEmpty()) {
        f.appendText(QStringLiteral(" and 1 = 0"));
        return f;
    }
    QString refs;
    for (const auto& [name, value] : pairs_) {
        Q_UNUSED(name);
        if (!refs.isEmpty())
            refs += QLatin1Char(',');
        refs += f.addParam(db::Value(value));
    }
    f.appendText(QStringLiteral(" and ") + column + QStringLiteral(" in (") + refs + QLatin1Char(')'));
    return f;
}

} // namespace velto::journal
