#include "reports/report_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velto::reports {

void LogFailedSql(const ReportSession& session, const QString& message, const QString& sql)
{
    if (session.userLogPath.isEmpty()) return;
    QDir().mkpath(QFileInfo(session.userLogPath).absolutePath());
    QFile f(session.userLogPath);
    // The log is the user's: readable and writable by its owner alone.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString text = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + session.user.userId
                   + QStringLiteral(" : ") + message + QLatin1Char('\n');
    if (!sql.isEmpty()) text += QStringLiteral("SQL : ") + sql + QLatin1Char('\n');
    f.write(text.toUtf8());
}

} // namespace velto::reports
