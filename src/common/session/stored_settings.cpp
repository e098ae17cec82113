/*
 * Reads single values from `CUSTOM` through bound parameters and chooses the password for an
 * administrator connection. The `Database` overload of `GetCustomSetting` only makes a temporary
 * query and hands it to the `Query` overload, which does the work. The administrator credentials
 * start from the free-table password, which is replaced when the switch and the marker in
 * `PAYPARA` both call for it.
 */
#include "common/session/stored_settings.h"

#include "common/session/cipher.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/db/query.h"

namespace velto::common {

QString GetCustomSetting(db::Query& query, const QString& module, const QString& parameter)
{
    // The caller's query may still be open on another statement, so it is closed before its SQL is
    // replaced; the caller's place in that result is lost.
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
    db::Query q(db, QStringLiteral("select * from CUSTOM where PARAMETER=:PARAMETER"));
    q.bind(QStringLiteral("PARAMETER"), parameter);
    q.open();
    const QString value = q.eof() ? QString() : q.text(QStringLiteral("parameter_value"));
    q.close();
    return value;
}

QString GetFreeTablePassword(const SettingsFile& settings) { return StoredTablePassword(settings); }

QString GetConnectionPassword(const SettingsFile& settings) { return StoredConnectionPassword(settings); }

AdminCredentials GetAdminPassword(db::Database& company, const QString& switchText, const SettingsFile& settings)
{
    AdminCredentials c;
    c.password = GetFreeTablePassword(settings);
    // The comparison is exact: "t" counts as another switch and leaves `user` empty.
    if (switchText != QLatin1String("T"))
        return c;
    c.user = QStringLiteral("ADSSYS");
    // The column is tested before the table is opened; an empty table also keeps the password set
    // above.
    if (company.columnExists(QStringLiteral("PAYPARA"), QStringLiteral("DBVERSION"))) {
        db::Table para(company, QStringLiteral("PAYPARA"));
        para.open();
        if (!para.eof() && para.text(QStringLiteral("DBVERSION")) == QLatin1String("@2019"))
            c.password = StoredSysPasswordNew(settings);
    }
    return c;
}

AdminCredentials ConnectAsAdminUser(db::Database& company, const SettingsFile& settings)
{
    return GetAdminPassword(company, QStringLiteral("T"), settings);
}

} // namespace velto::common
