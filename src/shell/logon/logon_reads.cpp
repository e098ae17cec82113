#include "shell/logon/logon_reads.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFileInfo>

namespace velto::shell {

std::optional<QString> YearToInitialise(db::Database& company, const QString& period)
{
    const QString year = period.left(4);
    if (!db::Query::scalar(company, QStringLiteral("SELECT YEAR FROM PAYPARA1 WHERE YEAR = :Y"),
                           {{QStringLiteral("Y"), year}})
             .isNull())
        return std::nullopt;
    return db::Query::scalar(company, QStringLiteral("SELECT MAX(YEAR) FROM PAYPARA1")).asString();
}

QString CompanyNameOfYear(db::Database& company, const QString& year)
{
    return db::Query::scalar(company, QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE YEAR = :Y"),
                             {{QStringLiteral("Y"), year}})
        .asString();
}

bool BackupRestoreRunning(db::Database& db)
{
    return db::Query::scalar(db, QStringLiteral("SELECT BACKUP_RESTORE FROM PAYPARA")).asString() == QLatin1String("T");
}

QString SessionWorkFolder(const common::SettingsFile& settings, const QString& dataFolder)
{
    QString root = settings.tempRootSetting.isEmpty() ? dataFolder : settings.tempRootSetting;
    root.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + QLatin1String("VELTOTMP/");
}

bool MultiCompanyAtLogon(const common::SettingsFile& settings, const QString& programFolder)
{
    return QFileInfo::exists(QDir(programFolder).filePath(QLatin1String(CompanyVersionMarkerFile))) || settings.coVersion;
}

} // namespace velto::shell
