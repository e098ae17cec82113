#pragma once
// Company-level settings kept in the table `CUSTOM`, and the database
// credentials with which the program's connections are opened.
//
// An empty value always means "not set". The getters catch nothing: a
// database error reaches the caller.

#include <QString>

namespace velto::db {
class Database;
class Query;
}

namespace velto::common {

class SettingsFile;

// `PARAMETER_VALUE` of the first `CUSTOM` row with that `MODULE` and
// `PARAMETER`; empty when there is none or the value is null/empty.
QString GetCustomSetting(db::Database& db, const QString& module, const QString& parameter);
// The same through a caller's query object: its SQL is replaced by the
// getter's and it is left closed.
QString GetCustomSetting(db::Query& query, const QString& module, const QString& parameter);
// `PARAMETER_VALUE` of the first `CUSTOM` row whose `PARAMETER` equals the
// text, in any module; empty when there is none.
QString GetCustomParamValue(db::Database& db, const QString& parameter);

// The free-table password (the stored table password).
QString GetFreeTablePassword(const SettingsFile& settings);
// The password of the program's own database user "LUMIVALE8".
QString GetConnectionPassword(const SettingsFile& settings);

// Credentials of a connection as the database administrator.
struct AdminCredentials {
    QString user;       // "ADSSYS" when the switch was "T", else empty
    QString password;
};

// The administrator's password. With any switch other than "T": the
// free-table password, and nothing else happens. With "T": the password
// chosen by the `PAYPARA` version marker `DBVERSION` of the company
// database ("@2019": the newer system password; "@2018", any other value
// or no such column: the free-table password), and the user name "ADSSYS"
// with which the caller reconnects its company connection for upgrade and
// maintenance steps (our Database objects are opened with fixed
// credentials, so the reconnect itself belongs to the code that owns the
// connection).
// The passwords are the installation's, from its settings.
AdminCredentials GetAdminPassword(db::Database& company, const QString& switchText, const SettingsFile& settings);
// GetAdminPassword with switch "T".
AdminCredentials ConnectAsAdminUser(db::Database& company, const SettingsFile& settings);

} // namespace velto::common
