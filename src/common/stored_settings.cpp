/*
 * Reads single values from CUSTOM by bound key. Without a matching row the result is a null
 * QString; with several, the first one returned counts, and no ORDER BY decides which.
 */
#include "common/stored_settings.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::common {

QString GetCustomSetting(db::Query& query, const QString& module, const QString& parameter)
{
    // The caller's query is reused: its previous text is replaced, and it comes back closed.
    query.close();
    query.setSql(QStringLiteral("select * from  CUSTOM where MODULE=:MODULE AND parameter=:PARAMETER"));
    query.bind(QStringLiteral("MODULE"), module);
    query.bind(QStringLiteral("PARAMETER"), parameter);
    query.open();
    const QString value = query.eof() ? QString() : query.text(QStringLiteral("parameter_value"));
    query.close();
    return value;
}

QString GetCustomSetting(db::Database& db, const QString& module, const QString& parameter)
{
    db::Query q(db);
    return GetCustomSetting(q, module, parameter);
}

QString GetCustomParamValue(db::Database& db, const QString& parameter)
{
    // Matches on the parameter name alone, whatever its module.
    db::Query q(db, QStringLiteral("select * from CUSTOM where PARAMETER=:PARAMETER"));
    q.bind(QStringLiteral("PARAMETER"), parameter);
    q.open();
    const QString value = q.eof() ? QString() : q.text(QStringLiteral("parameter_value"));
    q.close();
    return value;
}

} // namespace velto::common
